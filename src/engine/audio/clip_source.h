#pragma once

#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace qx {

// Plays one clip as it is, with no bank and no position.
class ClipSource : public Component {
 public:
  // From the start. It does nothing without a clip, or unless it is running.
  void Play();
  void Stop() { voice_.reset(); }
  bool IsPlaying() const { return voice_ != nullptr; }

  void LateUpdate() override;
  void OnDisable() override { Stop(); }

  Ref<AudioClip> clip;
  bool loop = false;
  float volume = 1;

 private:
  std::unique_ptr<Voice> voice_;
};

// Marks where clip sources are heard. They have no position, so all that matters is how many of these there
// are.
class ClipListener : public Component {};

}  // namespace qx
