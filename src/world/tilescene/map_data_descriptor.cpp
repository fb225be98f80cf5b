/*
 * Reports a marked object to MapTemplateEventMonitor under its id and takes the report back when
 * the object goes, with Appeared pairing the two so that repeated calls report nothing twice.
 */
#include "world/tilescene/map_data_descriptor.h"

#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/map_template_event_monitor.h"

namespace qx {

QX_TYPE(MapDataDescriptor, Component) {
  type.Field("m_sMapEditorStam", &MapDataDescriptor::m_sMapEditorStam);
  type.Field("m_DefaultIsShow", &MapDataDescriptor::m_DefaultIsShow);
}

void MapDataDescriptor::AnnounceAll(SceneObject& object) {
  for (const auto& descriptor : object.GetComponentsInChildren<MapDataDescriptor>()) {
    if (descriptor) descriptor->Appear();
  }
}

void MapDataDescriptor::WithdrawAll(SceneObject& object) {
  // Descriptors that were switched off after they appeared must be withdrawn too.
  for (const auto& descriptor : object.GetComponentsInChildren<MapDataDescriptor>(Inactive::Include)) {
    if (descriptor) descriptor->Withdraw();
  }
}

void MapDataDescriptor::AppearAs(std::string id, bool shown) {
  // Withdraws under the old id before it is overwritten.
  Withdraw();
  m_sMapEditorStam = std::move(id);
  m_DefaultIsShow = shown;
  id_is_borrowed_ = true;
  Appear();
}

void MapDataDescriptor::Appear() {
  if (m_sMapEditorStam.empty() || std::exchange(Appeared, true)) return;
  MapTemplateEventMonitor::MapTemplateAppear(m_sMapEditorStam, this);
}

void MapDataDescriptor::Withdraw() {
  // The id is cleared only after this call, since the monitor is told which id disappears.
  if (std::exchange(Appeared, false)) MapTemplateEventMonitor::MapTemplateDisappear(m_sMapEditorStam);
  if (std::exchange(id_is_borrowed_, false)) m_sMapEditorStam.clear();
}

}  // namespace qx
