#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/math/quaternion.h"

namespace qx {

// One clip being played, until it ends or this is destroyed. It keeps time by the frames, so it behaves the
// same with a sound device and without.
class Voice {
 public:
  // `range` is the distance at which it has faded to nothing; with 0 it has no position.
  Voice(Ref<AudioClip> clip, bool loop, float pitch = 1, float range = 0);
  // Silent and over until it is started.
  Voice() = default;
  Voice(const Voice&) = delete;
  ~Voice();

  // Starts it over on another clip, keeping its place on the device. It is silent until the next Advance.
  void Restart(Ref<AudioClip> clip, bool loop, float pitch = 1, float range = 0);
  // Silences it until it is started over.
  void Stop();

  // It is silent until the first call. False once the clip is over.
  bool Advance(float seconds, float gain, const Vector3& position);
  void SetLoop(bool loop);

 private:
  struct Buffer;
  static std::shared_ptr<Buffer> BufferOf(const Ref<AudioClip>& clip);

  std::shared_ptr<Buffer> buffer_;
  unsigned source_ = 0;  // 0 without a device, and when the device has no more.
  float length_ = 0, played_ = 0, range_ = 0;
  bool loop_ = false, started_ = false;
};

// The sound device, opened on first use. Headless, or if there is none, the client runs silently.
class Mixer {
 public:
  static constexpr int kCaptureRate = 22050;

  static void SetListener(const Vector3& position, const Quaternion& rotation);

  // Mixes into memory instead of a device; call it before the first sound. `Capture` then gives the next
  // stretch of the mix as interleaved stereo.
  static void OpenForCapture();
  static std::vector<float> Capture(float seconds);

  // All voices must be gone.
  static void Close();
};

}  // namespace qx
