#pragma once

#include "world/streaming/map_template_event_receiver.h"

namespace qx {

class MapDataDescriptor;

// Pairs placed objects with the units that wait for them, by the map editor's id and in either order. An id
// has at most one of each, and an empty one is ignored.
struct MapTemplateEventMonitor {
  static void MapTemplateAppear(const std::string& id, Handle<MapDataDescriptor> descriptor);
  // The receiver stays, and gets the object again when its tile returns.
  static void MapTemplateDisappear(const std::string& id);
  static void AddMapTemplateEventReceiver(const std::string& id, Handle<MapTemplateEventReceiver> receiver);
  static void RemoveMapTemplateEventReceiver(const std::string& id);
};

}  // namespace qx
