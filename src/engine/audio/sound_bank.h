#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/base/ordered_map.h"

namespace qx {

// What posting an event's name plays.
struct SoundEvent {
  using Clips = std::vector<Ref<AudioClip>>;

  // One is drawn at random: from the case that the emitter's switch or the global state names, or else from
  // `clips`.
  Clips clips;
  std::string switch_group, state_group;
  TextMap<Clips> cases;

  bool loop = false;    // A loop also follows its switch or state, cross-fading to the new case.
  bool single = false;  // Posting it on an emitter that is playing it does nothing.
  float volume = 1;
  std::string volume_parameter;  // A parameter from 0 to 100 that scales the volume once it has been set.
  float pitch_variation = 0;     // A share. Above about 0.2, repeats no longer sound like the same thing.
  float range = 0;               // Metres at which it has faded to nothing; 0 is heard everywhere alike.
  float cross_fade = 1;          // Seconds.
};

class SoundBank : public DataAsset {
 public:
  TextMap<SoundEvent> events;
};

}  // namespace qx
