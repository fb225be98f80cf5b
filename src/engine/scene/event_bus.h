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
    std::any& event = object.GetOrAddComponent<EventBus>().events_[std::string(name)];
    if (!event.has_value()) event = Event<Args...>();
    return Typed<Args...>(event, name);
  }

  template <class... Args>
  static void Fire(const SceneObject& object, std::string_view name, std::type_identity_t<Args>... args) {
    const Handle<EventBus> bus = object.GetComponent<EventBus>();
    if (std::any* event = bus ? FindValue(bus->events_, name) : nullptr)
      Typed<Args...>(*event, name)(args...);
  }

 private:
  template <class... Args>
  static Event<Args...>& Typed(std::any& event, std::string_view name) {
    if (auto* typed = std::any_cast<Event<Args...>>(&event)) return *typed;
    throw Error("the event \"{}\" takes other arguments", name);
  }

  TextMap<std::any> events_;
};

}  // namespace qx
