/*
 * Puts the sound, particle, trail, breaking and outline classes of this folder within reach of Lua
 * scripts. RegisterAudioFx runs one helper per topic, and each helper hands names and functions to
 * the binder. Small lambdas stand in where a bare function pointer would not do: to choose among
 * overloads, to fill in arguments that a script leaves out, or to reach a plain member. The
 * strings are the names that scripts use, so changing one breaks the scripts that rely on it.
 */
#include "audio_fx/audio_player.h"
#include "audio_fx/interactive_effect.h"
#include "audio_fx/particle_player.h"
#include "audio_fx/scene_object_broken.h"
#include "audio_fx/sound_component.h"
#include "audio_fx/trail_components.h"
#include "audio_fx/trail_renderer_player.h"
#include "engine/lua/binder.h"
#include "engine/physics/collider.h"
#include "units/unit_base.h"

namespace qx {
namespace {

using Name = AudioPlayer::Name;
using OnPlayed = AudioPlayer::AudioOnPlayedEventHandler;
using Object = Handle<SceneObject>;

// Lets scripts leave the handler out.
template <class Where>
auto Playing(void (*play)(Name, Name, Where, OnPlayed)) {
  // A function pointer carries none of the default arguments, so the handler has to be optional
  // here. Where decides which overload is taken: Playing<const Vector3&> picks the positional
  // Play, and Playing<Object> the one on an object. The lambda holds the pointer by value and can
  // outlive this call.
  return [play](Name event, Name bank, Where where, std::optional<OnPlayed> onPlayed) {
    // A missing handler becomes an empty one, with which a play on an object skips the completion
    // callback altogether.
    play(event, bank, where, onPlayed.value_or(nullptr));
  };
}

void BindSound() {
  using Player = AudioPlayer;
  // Play is registered three times. Event and bank alone go to the global emitter through the C++
  // defaults, while a third argument, a position or an object, leads to the matching overload.
  lua::Module("AudioPlayer")
      .Static("Init", &Player::Init)
      .Static("Update", &Player::Update)
      .Static("Clear", &Player::Clear)
      .Static("GetAudioMasterMuteState", &Player::GetAudioMasterMuteState)
      .Static("SetAudioListener", &Player::SetAudioListener)
      .Static("AddEventBankMapping", &Player::AddEventBankMapping)
      .Static("GetIDFromString", &Player::GetIDFromString)
      .Static("BankIsLoaded", &Player::BankIsLoaded)
      .Static("LoadBank", &Player::LoadBank)
      .Static("SetCurrentLanguage", &Player::SetCurrentLanguage)
      .Static("SetRTPCValue", &Player::SetRTPCValue)
      .Static("SetState", &Player::SetState)
      .Static("SetSwitchValue",
              [](Name group, Name value, std::optional<Object> object) {
                // No object gives a null handle, which SetSwitchValue turns into the global
                // emitter.
                return Player::SetSwitchValue(group, value, object.value_or(nullptr));
              })
      .Static("SetUnitSwitchValue", &Player::SetUnitSwitchValue)
      .Static("AsyncSetUnitSwitchValue", &Player::AsyncSetUnitSwitchValue)
      .Static("PlayLoadingBGM", &Player::PlayLoadingBGM)
      .Static("PlaySceneBGM", &Player::PlaySceneBGM)
      .Static("Play", [](Name event, Name bank) { Player::Play(event, bank); })
      .Static("Play", Playing<const Vector3&>(&Player::Play))
      .Static("Play", Playing<Object>(&Player::Play))
      .Static("PlayByWorldPosition", Playing(&Player::PlayByWorldPosition))
      .Static("PlayUnitAudio", Playing(&Player::PlayUnitAudio))
      .Static("AsyncPlayUnitAudio", Playing(&Player::AsyncPlayUnitAudio))
      .Static("Stop",
              [](Name event, Object object, std::optional<int> milliseconds, std::optional<FadeCurve> curve) {
                // These fallbacks repeat the defaults of AudioPlayer::Stop and have to change with
                // them.
                Player::Stop(event, object, milliseconds.value_or(0), curve.value_or(FadeCurve::Linear));
              });

  // Scripts see the enumerators under their C++ spelling, RandomPlayNoneRepet included.
  lua::Enum<PlaySoundMode>("PlaySoundMode", {{"OrderPlayLoop", PlaySoundMode::OrderPlayLoop},
                                             {"OrderPlayOnce", PlaySoundMode::OrderPlayOnce},
                                             {"RandomPlayOnce", PlaySoundMode::RandomPlayOnce},
                                             {"RandomPlayNoneRepet", PlaySoundMode::RandomPlayNoneRepet}});
  lua::Class<SoundComponent>("SoundComponent")
      .Method("InitSound", &SoundComponent::InitSound)
      .Method("ResetSound", &SoundComponent::ResetSound)
      .Method("StopSound", &SoundComponent::StopSound)
      .Method("IsPlaying", &SoundComponent::IsPlaying)
      .Method("SetAudioLoop", &SoundComponent::SetAudioLoop);
}

void BindParticles() {
  using Parameter = ParticleProcessorParameter;
  using Handler = Parameter::ParticleEventHandler;
  lua::Enum<ParticleType>("ParticleType", {{"NormalParticle", ParticleType::NormalParticle},
                                           {"UIParticle", ParticleType::UIParticle}});
  // SetDirectoryPath takes either a ParticleType or a path, one lambda for each. FillByAttachObj
  // is bound whole and also with four arguments, where C++ defaults supply the rest. A handler
  // setter assigns the same member as the field of that handler, so setting a second handler
  // replaces the first.
  lua::Class<Parameter>("ParticleProcessorParameter")
      .New<>()
      .New<ParticleType>()
      .Static("GetParticleNumber", &Parameter::GetParticleNumber)
      .Method("SetDirectoryPath", [](Parameter& self, ParticleType type) { self.SetDirectoryPath(type); })
      .Method("SetDirectoryPath", [](Parameter& self, std::string path) { self.SetDirectoryPath(path); })
      .Method("FillByAttachObj", &Parameter::FillByAttachObj)
      .Method("FillByAttachObj", [](Parameter& self, Name name, float duration, Object object,
                                    Vector3 dir) { self.FillByAttachObj(name, duration, object, dir); })
      .Method("FillByWorldPosition", &Parameter::FillByWorldPosition)
      .Method("RefreshFullPath", &Parameter::RefreshFullPath)
      .Method("GetParticleFullPath", [](Parameter& self) { return self.ParticleFullPath; })
      .Method("SetParticleTag", [](Parameter& self, Name tag) { self.Tag = tag; })
      .Method("SetParticleTagInt", [](Parameter& self, int tag) { self.TagInt = tag; })
      .Method("SetParticleOnStartEventHanlder",
              [](Parameter& self, Handler handler) { self.OnStartEventHandler = handler; })
      .Method("SetParticleOnCompleteEventHandler",
              [](Parameter& self, Handler handler) { self.OnCompleteEventHandler = handler; })
      .Field("InstanceId", &Parameter::InstanceId)
      .Field("ParticleNumber", &Parameter::ParticleNumber)
      .Field("ParticleName", &Parameter::ParticleName)
      .Field("ParticleDirectoryPath", &Parameter::ParticleDirectoryPath)
      .Field("ParticleFullPath", &Parameter::ParticleFullPath)
      .Field("AttachObj", &Parameter::AttachObj)
      .Field("Offset", &Parameter::Offset)
      .Field("WorldPosition", &Parameter::WorldPosition)
      .Field("UseWorldPosition", &Parameter::UseWorldPosition)
      .Field("Dir", &Parameter::Dir)
      .Field("Duration", &Parameter::Duration)
      .Field("Tag", &Parameter::Tag)
      .Field("TagInt", &Parameter::TagInt)
      .Field("OnStartEventHandler", &Parameter::OnStartEventHandler)
      .Field("OnCompleteEventHandler", &Parameter::OnCompleteEventHandler);

  // Play takes the parameter object bound above, so a script fills one first. The ParticleNumber
  // of that object is what StopByNum expects.
  lua::Module("ParticlePlayer")
      .Constant("PARTICLE_DEFAULT_DIRECTORY_PATH", ParticlePlayer::PARTICLE_DEFAULT_DIRECTORY_PATH)
      .Constant("UI_PARTICLE_DEFAULT_DIRECTORY_PATH", ParticlePlayer::UI_PARTICLE_DEFAULT_DIRECTORY_PATH)
      .Static("Play", &ParticlePlayer::Play)
      .Static("Stop", &ParticlePlayer::Stop)
      .Static("StopByInstanceId", &ParticlePlayer::StopByInstanceId)
      .Static("StopByTag", &ParticlePlayer::StopByTag)
      .Static("StopByNum", &ParticlePlayer::StopByNum)
      .Static("StopByAttach", &ParticlePlayer::StopByAttach)
      .Static("Update", &ParticlePlayer::Update)
      .Static("Clear", &ParticlePlayer::Clear);
}

void BindTrails() {
  // The player has static functions only, while ClearTrail and CurveController below are bound as
  // classes whose methods need an instance.
  lua::Module("TrailRendererPlayer")
      .Constant("TRAIL_DEFAULT_DIRECTORY_PATH", TrailRendererPlayer::TRAIL_DEFAULT_DIRECTORY_PATH)
      .Static("Play", &TrailRendererPlayer::Play)
      .Static("Stop", &TrailRendererPlayer::Stop);
  lua::Class<ClearTrail>("ClearTrail")
      .Method("SetStartColor", &ClearTrail::SetStartColor)
      .Method("SetEndColor", &ClearTrail::SetEndColor);
  lua::Class<CurveController>("CurveController")
      .Method("StartTrail", &CurveController::StartTrail)
      .Method("StopTrail", &CurveController::StopTrail);
}

void BindBreaking() {
  lua::Module("SceneObjectBroken")
      .Static("BrokenObj", &SceneObjectBroken::BrokenObj)
      .Static("ExplodeObj", &SceneObjectBroken::ExplodeObj)
      .Static("BrokenUnit", &SceneObjectBroken::BrokenUnit)
      .Static("ExplodeUnit", &SceneObjectBroken::ExplodeUnit);
}

void BindOutlines() {
  // Reading Instance runs the lambda, which makes the effect if there is none. The three static
  // functions do without it: an id can be outlined or released with no effect in the scene, and
  // CurrentUnitIsExistInstanceID then answers false.
  lua::Class<InteractiveEffect, Component>("InteractiveEffect")
      .StaticProperty("Instance", [] { return Handle(&InteractiveEffect::Instance()); })
      .Method("AddOutLineWithUnit", &InteractiveEffect::AddOutLineWithUnit)
      .Method("RemoveOutLineWithUnit", &InteractiveEffect::RemoveOutLineWithUnit)
      .Static("AddOutlineByInstanceInfoID", &InteractiveEffect::AddOutlineByInstanceInfoID)
      .Static("RemoveOutlineByInstanceInfoID", &InteractiveEffect::RemoveOutlineByInstanceInfoID)
      .Static("CurrentUnitIsExistInstanceID", &InteractiveEffect::CurrentUnitIsExistInstanceID);
}

}  // namespace

// Comes last in the list of RegisterSubsystems, after folders whose types are used here, such as
// Scene, Physics and Units.
void RegisterAudioFx() {
  BindSound();
  BindParticles();
  BindTrails();
  BindBreaking();
  BindOutlines();
}

}  // namespace qx
