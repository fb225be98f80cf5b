#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/scene_object.h"

namespace qx {

// Base of the components that make a sound when something happens to their object.
class SoundTrigger : public Component, public ContactListener {
 public:
  enum class On { Start, Enable, Disable, TriggerEnter, TriggerExit };

  // `other` is whoever entered or left.
  virtual void HandleEvent(Handle<SceneObject> other) = 0;

  void OnStart() override { Fire(On::Start); }
  void OnEnable() override { Fire(On::Enable); }
  void OnDisable() override { Fire(On::Disable); }
  void OnTriggerEnter(Collider& other) override { Fire(On::TriggerEnter, other.Object()); }
  void OnTriggerExit(Collider& other) override { Fire(On::TriggerExit, other.Object()); }

  std::vector<On> triggers{On::Start};
  bool use_other_object = false;

 private:
  void Fire(On trigger, Handle<SceneObject> other = {}) {
    if (std::find(triggers.begin(), triggers.end(), trigger) != triggers.end()) HandleEvent(other);
  }
};

}  // namespace qx
