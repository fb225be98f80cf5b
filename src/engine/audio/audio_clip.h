#pragma once

#include "engine/assets/asset.h"

namespace qx {

// Sound as 16-bit samples, from a WAV file.
class AudioClip : public Asset {
 public:
  // Throws unless it is uncompressed 16-bit mono or stereo.
  static Ref<AudioClip> FromWav(ByteView file);
  Bytes ToWav() const;

  float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(channels * rate); }

  std::vector<int16_t> samples;  // Stereo is interleaved, and has no position.
  int channels = 1;
  int rate = 22050;
};

}  // namespace qx
