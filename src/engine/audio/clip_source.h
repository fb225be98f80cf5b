#pragma once

#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace qx {

// Plays one clip as it is, with no bank and no position.
class ClipSource : public Component {
 public:
  // From the start. Without a clip, or unless it is running, it stops instead.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }

  void LateUpdate() override;
  void OnDisable() override { Stop(); }

  Ref<AudioClip> clip;
  bool loop = false;
  float volume = 1;

 private:
  // Kept from one clip to the next, so that a playlist allocates nothing once each clip has played.
  Voice voice_;
  bool playing_ = false;
};

// Marks where clip sources are heard. They have no position, so all that matters is how many of these there
// are.
class ClipListener : public Component {};

}  // namespace qx
