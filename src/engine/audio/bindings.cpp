/*
 * Ties audio to the rest of the engine: the trigger's stored fields, the loader for .wav files,
 * the calls in each frame and at shutdown, and what Lua sees of clips and their sources.
 */
#include "engine/assets/asset_loader.h"
#include "engine/audio/clip_source.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_trigger.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"

namespace qx {

QX_ENUM(SoundTrigger::On, {"Start", SoundTrigger::On::Start}, {"Enable", SoundTrigger::On::Enable},
        {"Disable", SoundTrigger::On::Disable}, {"TriggerEnter", SoundTrigger::On::TriggerEnter},
        {"TriggerExit", SoundTrigger::On::TriggerExit});
QX_TYPE(SoundTrigger, Component) {
  type.Field("triggers", &SoundTrigger::triggers).Field("useOtherObject", &SoundTrigger::use_other_object);
}

void RegisterAudio() {
  RegisterAssetLoader(".wav", TypeOf<AudioClip>(),
                      [](AssetFile& file) -> Ref<Asset> { return AudioClip::FromWav(file.Read()); });
  // The callbacks of ended sounds run inside Sound::Update, so they too come in this stage.
  FrameLoop::On(Stage::LateUpdate).Add(&Sound::Update);
  // This closes the mixer, so voices held elsewhere, as in a ClipSource, must be gone by then.
  FrameLoop::On(Stage::Shutdown).Add(&Sound::Shutdown);

  lua::Enum<SoundResult>("SoundResult", {{"Success", SoundResult::Success}, {"Fail", SoundResult::Fail}});
  lua::Class<AudioClip>("AudioClip").Property("seconds", &AudioClip::Seconds);
  lua::Class<ClipSource>("ClipSource")
      .Method("Play", &ClipSource::Play)
      .Method("Stop", &ClipSource::Stop)
      .Property("isPlaying", &ClipSource::IsPlaying);
}

}  // namespace qx
