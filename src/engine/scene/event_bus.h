#pragma once

#include <any>

#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"

namespace qx {

// Named events of one scene object, for components that must not know each other. They go with the object.
//
//   EventBus::Of<int>(object, "OnFootstep").Add({this, &Feet::Step});
//   EventBus::Fire<int>(object, "OnFootstep", foot);
class EventBus : public Component {
 public:
  template <class... Args>
  static Event<Args...>& Of(SceneObject& object, std::string_view name) {
    Signatures& events = object.GetOrAddComponent<EventBus>().events_[std::string(name)];
    if (Event<Args...>* event = Find<Args...>(events)) return *event;
    return events.emplace_back().emplace<Event<Args...>>();
  }

  // Reaches only those who listen with these arguments.
  template <class... Args>
  static void Fire(const SceneObject& object, std::string_view name, std::type_identity_t<Args>... args) {
    const Handle<EventBus> bus = object.GetComponent<EventBus>();
    Signatures* events = bus ? FindValue(bus->events_, name) : nullptr;
    if (Event<Args...>* event = events ? Find<Args...>(*events) : nullptr) (*event)(args...);
  }

 private:
  using Signatures = std::deque<std::any>;  // One name may have events with different arguments.

  template <class... Args>
  static Event<Args...>* Find(Signatures& events) {
    for (std::any& event : events) {
      if (auto* typed = std::any_cast<Event<Args...>>(&event)) return typed;
    }
    return nullptr;
  }

  TextMap<Signatures> events_;
};

}  // namespace qx
