#pragma once

#include "core/services/update_manager.h"
#include "engine/audio/sound_trigger.h"

// Components with which content plays the sounds of the Audio table, without any script.
namespace qx {

class AudioEventTrigger : public SoundTrigger {
 public:
  void HandleEvent(Handle<SceneObject> other) override;

  int AudioId = 0;
};

// Keeps its sound playing while the time of day lies within a window, which may wrap midnight.
class AudioTimeTask : public Component, public IUpdateInterface {
 public:
  void StartAudio();
  void StopAudio();

  void OnEnable() override;
  void OnDisable() override;
  bool Validate() override { return Object().Life().IsAlive(); }
  void OnUpdate(float delta_time) override;
  void OnLateUpdate(float) override {}

  float StartTime = 0, StopTime = 0;  // Hours. If they are equal, nothing ever changes.
  int AudioId = 0;

 private:
  bool IsStart = false;
};

}  // namespace qx
