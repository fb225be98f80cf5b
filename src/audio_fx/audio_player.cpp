/*
 * Plays named sound events and loads the bank behind an event when it is first needed. A play call
 * resolves the bank, picks an emitter (a given object, the shared global one or one from a pool)
 * and posts the event there. A pooled emitter goes back when its sound ends. Unit calls use the
 * unit's model as the emitter, and the async ones can wait in the unit's resource loader. All of
 * it shares the one state object below.
 */
#include "audio_fx/audio_player.h"

#include <deque>

#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "resources/ordinal_resource_loader.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(AudioLoader, Component) {}

namespace {

using Name = AudioPlayer::Name;
using OnPlayed = AudioPlayer::AudioOnPlayedEventHandler;

struct State {
  // Event name to bank name, the other way round from what the field's name suggests.
  TextMap<std::string> BankEventMapping;
  TextMap<bool> LoadedBankList;  // Every bank that has been asked for, and whether it loaded.
  std::deque<Handle<SceneObject>> CachedAudioSceneObjList;
  Handle<SceneObject> GlobalAudioObj, PositionAudioRootObj, AudioListenerObj;
  Handle<AudioPlayerListener> listener;
  bool IsInited = false;
};

State& state = *new State;

SceneObject& Persistent(Handle<SceneObject>& object, const char* name) {
  if (!object) object = SceneObject::Create(name, Scenes::Persistent().Holder());
  return *object;
}

SceneObject& OrGlobal(Handle<SceneObject> object) {
  return object ? *object : Persistent(state.GlobalAudioObj, "_GlobalAudioObj_");
}

// False if nobody has said which bank holds the event.
bool CheckBank(Name eventName, Name bankName) {
  // An event already mapped to A stays with A even if this call names B, and the lookup below then
  // yields A.
  if (!bankName.empty()) AudioPlayer::AddEventBankMapping(eventName, bankName);
  const std::string* bank = FindValue(state.BankEventMapping, eventName);
  // A bank whose load failed is in the list too, so it is not tried again on every play. The event
  // is still posted then, since the result tells only whether a bank is known.
  if (bank && !state.LoadedBankList.contains(*bank)) AudioPlayer::LoadBank(*bank);
  return bank != nullptr;
}

SceneObject& TakePositionalEmitter() {
  Handle<SceneObject> emitter;
  if (!state.CachedAudioSceneObjList.empty()) {
    emitter = state.CachedAudioSceneObjList.front();
    state.CachedAudioSceneObjList.pop_front();
  }
  // A pooled emitter may have been destroyed while idle. Its handle is dropped and a new emitter
  // made, without trying the rest of the pool.
  if (!emitter)
    return SceneObject::Create("_PositionAudioObject_",
                               Persistent(state.PositionAudioRootObj, "_PositionAudioRootObj_"));
  emitter->SetActive(true);
  return *emitter;
}

void Post(Name eventName, SceneObject& emitter, OnPlayed onPlayed, bool autoCache) {
  if (!emitter.IsActiveInHierarchy()) return;
  // With no handler and no emitter to give back, nothing needs to know when the sound ends.
  if (!onPlayed && !autoCache) return Sound::Post(eventName, emitter);
  // The lambda holds its own copy of the event name, since the caller's string may be gone when
  // the sound ends.
  Sound::Post(eventName, emitter, [eventName, onPlayed, pooled = Handle(autoCache ? &emitter : nullptr)] {
    if (pooled) {
      pooled->SetActive(false);
      // Pooled before the handler runs, so a handler that plays at a position can already reuse
      // this emitter.
      state.CachedAudioSceneObjList.push_back(pooled);
    }
    onPlayed(eventName);
  });
}

bool HasUnit(std::string_view operation, const UnitBase* unit) {
  if (!unit) LogSubsystem::LogError("{} error, unit == null", operation);
  return unit != nullptr;
}

bool HasVisual(std::string_view operation, const UnitBase* unit) {
  if (!HasUnit(operation, unit)) return false;
  if (!unit->GetUnitVisual())
    LogSubsystem::LogError("{} error, uint={}, unitVisual == null", operation, unit->Guid());
  return unit->GetUnitVisual() != nullptr;
}

Handle<SceneObject> ModelOf(const UnitBase& unit) {
  return unit.GetUnitVisual() ? unit.GetUnitVisual()->MainObj() : nullptr;
}

void AfterLoads(UnitBase& unit, Callback<void(UnitBase&)> step) {
  // An empty action in the unit's loader carries the step behind the loads already asked for. The
  // weak pointer does not keep the unit alive, and the step is dropped if the unit has gone.
  unit.GetResourceLoader().NewEmptyAction([weak = std::weak_ptr(AnyRef::To(&unit).Share<UnitBase>()), step] {
    if (const auto loaded = weak.lock()) step(*loaded);
  });
}

}  // namespace

void AudioPlayer::Init() {
  if (std::exchange(state.IsInited, true)) return;
  AudioPlayerListener::Instance().Init();
  AddEventBankMapping(BackgroundMusicEventName, BackgroundMusicBankName);
  Play(BackgroundMusicEventName, BackgroundMusicBankName);
}

void AudioPlayer::Clear() {
  // Emitters that are still sounding are not in the list. They outlive this call and join the
  // emptied pool when they end.
  for (const Handle<SceneObject>& emitter : std::exchange(state.CachedAudioSceneObjList, {}))
    SceneObjectHelper::Destroy(emitter);
}

void AudioPlayer::SetAudioListener(SceneObject& sceneObj) {
  if (!state.AudioListenerObj)
    state.AudioListenerObj = SceneObject::Create("_AudioListener_").AddComponent<SoundListener>().Object();
  state.AudioListenerObj->SetParent(sceneObj);
  state.AudioListenerObj->SetLocalPosition(kZero);
  state.AudioListenerObj->SetRotation(kIdentity);
}

void AudioPlayer::AddEventBankMapping(Name eventName, Name bankName) {
  state.BankEventMapping.try_emplace(eventName, bankName);
}

bool AudioPlayer::BankIsLoaded(Name bankName) {
  const bool* loaded = FindValue(state.LoadedBankList, bankName);
  return loaded && *loaded;
}

// Banks hold plain samples, so there is nothing to decode.
void AudioPlayer::LoadBank(Name bankName, bool /*decodeBank*/, bool /*saveDecodeBank*/) {
  // A direct call loads again even if the bank is listed, which gives a failed one another try.
  if (!bankName.empty()) state.LoadedBankList[bankName] = Sound::LoadBank(bankName) == SoundResult::Success;
}

SoundResult AudioPlayer::SetSwitchValue(Name switchGroup, Name switchState, Handle<SceneObject> sceneObj) {
  return Sound::SetSwitch(switchGroup, switchState, OrGlobal(sceneObj));
}

void AudioPlayer::SetUnitSwitchValue(Name switchGroup, Name switchState, UnitBase* unit) {
  // A visual that has no model yet gives an empty handle, and the switch is then set on the global
  // emitter.
  if (HasVisual("SetUnitSwitchValue", unit)) SetSwitchValue(switchGroup, switchState, ModelOf(*unit));
}

void AudioPlayer::AsyncSetUnitSwitchValue(Name switchGroup, Name switchState, UnitBase* unit) {
  if (!HasUnit("AsyncSetUnitSwitchValue", unit)) return;
  AfterLoads(*unit, [=](UnitBase& loaded) {
    if (HasVisual("AsyncSetUnitSwitchValue", &loaded))
      SetSwitchValue(switchGroup, switchState, ModelOf(loaded));
  });
}

void AudioPlayer::PlayLoadingBGM() {
  // Sets the state first, so that the music starts in it: LoginScene gives DepotBGM.
  PlaySceneBGM(TargetSceneType::LoginScene);
  Play(BackgroundMusicEventName, BackgroundMusicBankName);
}

void AudioPlayer::PlaySceneBGM(TargetSceneType sceneType) {
  if (sceneType < TargetSceneType::LoginScene || sceneType > TargetSceneType::ArenaScene) return;
  SetState(BGM_STATE_GROUP_NAME, sceneType == TargetSceneType::ArenaScene ? "ArenaBGM" : "DepotBGM");
}

void AudioPlayer::Play(Name eventName, Name bankName, Handle<SceneObject> sceneObj, OnPlayed onPlayed) {
  if (CheckBank(eventName, bankName)) Post(eventName, OrGlobal(sceneObj), std::move(onPlayed), false);
}

void AudioPlayer::Play(Name eventName, Name bankName, const Vector3& position, OnPlayed onPlayed) {
  // Checked before an emitter is taken, because one taken for a sound that is never posted would
  // not return to the pool.
  if (!CheckBank(eventName, bankName)) return;
  SceneObject& emitter = TakePositionalEmitter();
  emitter.SetPosition(position);
  emitter.SetRotation(kIdentity);
  Post(eventName, emitter, std::move(onPlayed), true);
}

void AudioPlayer::PlayByWorldPosition(Name eventName, Name bankName, const Vector3& position,
                                      OnPlayed onPlayed) {
  Play(eventName, bankName, SubSceneManager::ServerToClientPosition(position), std::move(onPlayed));
}

void AudioPlayer::PlayUnitAudio(Name eventName, Name bankName, UnitBase* unit, OnPlayed onPlayed) {
  if (HasVisual("PlayUnitAudio", unit)) Play(eventName, bankName, ModelOf(*unit), std::move(onPlayed));
}

void AudioPlayer::AsyncPlayUnitAudio(Name eventName, Name bankName, UnitBase* unit, OnPlayed onPlayed) {
  if (!HasUnit("AsyncPlayUnitAudio", unit)) return;
  const auto play = [=](UnitBase& loaded) {
    if (ModelOf(loaded)) Play(eventName, bankName, ModelOf(loaded), onPlayed);
  };
  // A model that is there plays now. Otherwise the model is looked up again after the loads, and a
  // unit still without one stays silent.
  ModelOf(*unit) ? play(*unit) : AfterLoads(*unit, play);
}

void AudioPlayer::Stop(Name eventName, Handle<SceneObject> sceneObj, int transitionDuration,
                       FadeCurve curveInterpolation) {
  // An object that has gone is taken for none here as in Play, so that a stop reaches what its play started.
  if (!sceneObj && !state.GlobalAudioObj) return;  // Nothing has played there yet.
  // OrGlobal would make the global emitter just to stop nothing on it, hence the check above.
  Sound::Stop(eventName, OrGlobal(sceneObj), transitionDuration, curveInterpolation);
}

AudioPlayerListener& AudioPlayerListener::Instance() {
  if (!state.listener) {
    state.listener = CreatePersistent<AudioPlayerListener>("_AudioListener_");
    state.listener->Object().AddComponent<SoundEmitter>();
  }
  return *state.listener;
}

void AudioPlayerListener::Unbind() {
  if (state.listener) state.listener->BindSceneObj(nullptr);
}

void AudioPlayerListener::Init() {
  SceneObjectHelper::ObjRecyclable(Object(), nullptr);
  BindSceneObj(nullptr);
}

void AudioPlayerListener::BindSceneObj(Handle<SceneObject> obj) {
  BindedSceneObj = obj;
  // Keeping the local pose and then clearing it puts the listener exactly on its new parent.
  Object().SetParent(obj, Keep::Local);
  Object().ResetLocalPose();
  Object().SetActive(true);
}

void AudioPlayerListener::Reset() {
  BindSceneObj(nullptr);
  Object().MakePersistent();
}

void AudioPlayerListener::OnStart() { Object().AddComponent<SoundListener>(); }

void AudioPlayerListener::Update() {
  if (!BindedSceneObj) return;
  Object().SetLocalPosition(kZero);
  Object().SetLocalRotation(kIdentity);
}

}  // namespace qx
