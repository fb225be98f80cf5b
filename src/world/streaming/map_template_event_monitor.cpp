/*
 * Keeps two lists under the same ids, one of objects now present and one of receivers, and calls
 * the receiver once both sides are known. Whichever side arrives second triggers HandOver, which
 * does nothing while its partner is absent.
 */
#include "world/streaming/map_template_event_monitor.h"

#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"
#include "world/tilescene/map_data_descriptor.h"

namespace qx {
namespace {

// Both lists are never destroyed, so late calls during shutdown still find them.
auto& AppearMapTemplateList = *new TextMap<Handle<MapDataDescriptor>>;
auto& MapTemplateReceiverList = *new TextMap<Handle<MapTemplateEventReceiver>>;

template <class T>
Handle<T> Find(const TextMap<Handle<T>>& list, const std::string& id) {
  const Handle<T>* found = FindValue(list, id);
  return found ? *found : nullptr;
}

void ShowByDefault(const std::string& id) {
  if (const auto descriptor = Find(AppearMapTemplateList, id))
    descriptor->Object().SetActive(descriptor->m_DefaultIsShow);
}

void HandOver(const std::string& id) {
  const auto descriptor = Find(AppearMapTemplateList, id);
  const auto receiver = Find(MapTemplateReceiverList, id);
  if (descriptor && receiver) receiver->TemplateObjAppear(descriptor->Object());
}

}  // namespace

void MapTemplateEventMonitor::MapTemplateAppear(const std::string& id, Handle<MapDataDescriptor> descriptor) {
  if (id.empty() || !descriptor) return;
  AppearMapTemplateList[id] = descriptor;
  // The default comes before the handover, so that the receiver has the last word on whether the
  // object shows.
  ShowByDefault(id);
  HandOver(id);
}

void MapTemplateEventMonitor::MapTemplateDisappear(const std::string& id) {
  AppearMapTemplateList.erase(id);
  if (const auto receiver = Find(MapTemplateReceiverList, id)) receiver->TemplateObjDisappear();
}

void MapTemplateEventMonitor::AddMapTemplateEventReceiver(const std::string& id,
                                                          Handle<MapTemplateEventReceiver> receiver) {
  if (id.empty() || !receiver) return;
  MapTemplateReceiverList[id] = receiver;
  HandOver(id);
}

void MapTemplateEventMonitor::RemoveMapTemplateEventReceiver(const std::string& id) {
  // The receiver is told before it is forgotten, even if no object had appeared. The object then
  // falls back to its default visibility.
  if (const auto receiver = Find(MapTemplateReceiverList, id)) receiver->TemplateObjDisappear();
  MapTemplateReceiverList.erase(id);
  ShowByDefault(id);
}

}  // namespace qx
