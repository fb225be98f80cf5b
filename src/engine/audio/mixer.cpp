#include "engine/audio/mixer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include "engine/base/log.h"
#include "engine/device/device.h"

namespace qx {
namespace {

// The share of a voice's range within which it is at full volume.
constexpr float kFullVolumeShare = 0.1f;

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
bool tried = false;

void Open(ALCdevice* opened, const ALCint* attributes) {
  tried = true;
  device = opened;
  context = device ? alcCreateContext(device, attributes) : nullptr;
  if (!context || !alcMakeContextCurrent(context))
    return Log::Info("there is no sound device, so the game is silent");
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

// The sound library reaches the sound card through ALSA where there is one, and ALSA prints its complaints
// straight to standard error when there is not. Its errors are the library's to report, which it does in one
// line of its own, so ALSA's are dropped. Without ALSA on the machine there is nothing to quiet.
void IgnoreAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                const char* /*format*/, ...) {}

void QuietAlsa() {
  using Handler = decltype(&IgnoreAlsa);
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // Left open: the sound library uses it.
  if (!alsa) return;
  const auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(&IgnoreAlsa);
}

bool HasDevice() {
  if (!tried && !Device::IsHeadless()) {
    QuietAlsa();
    Open(alcOpenDevice(nullptr), nullptr);
  }
  return context != nullptr;
}

// The library's space is right-handed.
Vector3 Mirrored(const Vector3& v) { return {v.x, v.y, -v.z}; }

}  // namespace

struct Voice::Buffer {
  ~Buffer() { alDeleteBuffers(1, &name); }
  Ref<AudioClip> clip;
  ALuint name = 0;
};

// The voices of one clip share its samples on the device.
std::shared_ptr<Voice::Buffer> Voice::BufferOf(const Ref<AudioClip>& clip) {
  static auto& in_use = *new std::vector<std::weak_ptr<Buffer>>;
  std::erase_if(in_use, [](const auto& buffer) { return buffer.expired(); });
  for (const auto& weak : in_use) {
    if (auto buffer = weak.lock(); buffer->clip == clip) return buffer;
  }
  auto buffer = std::make_shared<Buffer>();
  buffer->clip = clip;
  alGenBuffers(1, &buffer->name);
  alBufferData(buffer->name, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
               clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
               clip->rate);
  in_use.push_back(buffer);
  return buffer;
}

Voice::Voice(Ref<AudioClip> clip, bool loop, float pitch, float range) {
  Restart(std::move(clip), loop, pitch, range);
}

void Voice::Restart(Ref<AudioClip> clip, bool loop, float pitch, float range) {
  length_ = clip->Seconds() / pitch;
  played_ = 0;
  range_ = range;
  loop_ = loop;
  started_ = false;
  if (!source_ && HasDevice()) alGenSources(1, &source_);
  if (!source_) return;
  alSourceStop(source_);
  // The new buffer goes on before the old one is let go: a buffer that a source still holds cannot be
  // deleted.
  std::shared_ptr<Buffer> buffer = BufferOf(clip);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer->name));
  buffer_ = std::move(buffer);
  alSourcei(source_, AL_LOOPING, loop);
  alSourcef(source_, AL_PITCH, pitch);
  alSourcei(source_, AL_SOURCE_RELATIVE, range <= 0);
  if (range <= 0) {
    // At the listener, wherever an earlier clip left it.
    const Vector3 here = kZero;
    return alSourcefv(source_, AL_POSITION, &here.x);
  }
  alSourcef(source_, AL_REFERENCE_DISTANCE, range * kFullVolumeShare);
  alSourcef(source_, AL_MAX_DISTANCE, range);
}

void Voice::Stop() {
  if (source_) alSourceStop(source_);
}

Voice::~Voice() {
  if (source_) alDeleteSources(1, &source_);
}

bool Voice::Advance(float seconds, float gain, const Vector3& position) {
  const bool is_first = !std::exchange(started_, true);
  if (!is_first) played_ += seconds;
  if (loop_ && length_ > 0) played_ = Repeat(played_, length_);
  if (source_) {
    alSourcef(source_, AL_GAIN, std::max(gain, 0.0f));
    if (const Vector3 at = Mirrored(position); range_ > 0) alSourcefv(source_, AL_POSITION, &at.x);
    if (is_first) alSourcePlay(source_);
  }
  return loop_ || played_ < length_;
}

void Voice::SetLoop(bool loop) {
  if (std::exchange(loop_, loop) != loop && source_) alSourcei(source_, AL_LOOPING, loop);
}

void Mixer::SetListener(const Vector3& position, const Quaternion& rotation) {
  if (!context) return;
  const Vector3 at = Mirrored(position), axes[] = {Mirrored(rotation * kForward), Mirrored(rotation * kUp)};
  alListenerfv(AL_POSITION, &at.x);
  alListenerfv(AL_ORIENTATION, &axes[0].x);
}

void Mixer::OpenForCapture() {
  const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                           ALC_STEREO_SOFT,
                           ALC_FORMAT_TYPE_SOFT,
                           ALC_FLOAT_SOFT,
                           ALC_FREQUENCY,
                           kCaptureRate,
                           0};
  Open(alcLoopbackOpenDeviceSOFT(nullptr), format);
}

std::vector<float> Mixer::Capture(float seconds) {
  const int frames = RoundToInt(seconds * kCaptureRate);
  std::vector<float> mix(2 * static_cast<size_t>(frames));
  alcRenderSamplesSOFT(device, mix.data(), frames);
  return mix;
}

void Mixer::Close() {
  if (context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(std::exchange(context, nullptr));
  }
  if (device) alcCloseDevice(std::exchange(device, nullptr));
}

}  // namespace qx
