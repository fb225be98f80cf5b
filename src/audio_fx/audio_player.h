#pragma once

#include "core/scenes/scene_events.h"
#include "engine/audio/sound.h"
#include "engine/scene/scene_object.h"

namespace qx {

class UnitBase;

// The game's one way to the sound engine. An event's bank is loaded when the event is first played. Where
// nothing can be played, the handler is never called.
class AudioPlayer {
 public:
  using AudioOnPlayedEventHandler = Callback<void(const std::string& eventName)>;
  using Name = const std::string&;

  // Once for the process: makes the listener and starts the music.
  static void Init();
  static void Update() {}
  // Destroys the idle positional emitters.
  static void Clear();
  static bool GetAudioMasterMuteState() { return false; }
  // Puts a second listener, apart from AudioPlayerListener, on the object.
  static void SetAudioListener(SceneObject& sceneObj);

  // An event's first mapping wins over the bank that any later call names.
  static void AddEventBankMapping(Name eventName, Name bankName);
  static uint32_t GetIDFromString(Name name) { return Sound::IdOf(name); }
  static bool BankIsLoaded(Name bankName);
  static void LoadBank(Name bankName, bool decodeBank = false, bool saveDecodeBank = false);
  static void SetCurrentLanguage(Name language) { Sound::SetLanguage(language); }

  static SoundResult SetRTPCValue(Name parameterName, float value) {
    return Sound::SetParameter(parameterName, value);
  }
  static SoundResult SetState(Name stateGroup, Name state) { return Sound::SetState(stateGroup, state); }
  // Without an object, here and below, the global emitter is meant.
  static SoundResult SetSwitchValue(Name switchGroup, Name switchState, Handle<SceneObject> sceneObj = {});
  static void SetUnitSwitchValue(Name switchGroup, Name switchState, UnitBase* unit);
  // After the unit's pending loads.
  static void AsyncSetUnitSwitchValue(Name switchGroup, Name switchState, UnitBase* unit);

  static void PlayLoadingBGM();
  static void PlaySceneBGM(TargetSceneType sceneType);

  static void Play(Name eventName, Name bankName, Handle<SceneObject> sceneObj = {},
                   AudioOnPlayedEventHandler onPlayed = {});
  // On a pooled emitter, in client and in server coordinates.
  static void Play(Name eventName, Name bankName, const Vector3& position,
                   AudioOnPlayedEventHandler onPlayed = {});
  static void PlayByWorldPosition(Name eventName, Name bankName, const Vector3& position,
                                  AudioOnPlayedEventHandler onPlayed = {});
  static void PlayUnitAudio(Name eventName, Name bankName, UnitBase* unit,
                            AudioOnPlayedEventHandler onPlayed = {});
  // Waits for the unit's model if that is still loading.
  static void AsyncPlayUnitAudio(Name eventName, Name bankName, UnitBase* unit,
                                 AudioOnPlayedEventHandler onPlayed = {});
  // On that object alone, or without one on the global emitter. The duration is in milliseconds.
  static void Stop(Name eventName, Handle<SceneObject> sceneObj, int transitionDuration = 0,
                   FadeCurve curveInterpolation = FadeCurve::Linear);

  static inline std::string BackgroundMusicEventName = "Music_Background", BackgroundMusicBankName = "Music";
  static constexpr const char* BGM_STATE_GROUP_NAME = "BGMGroup";
};

// The listener, which hangs under the local player's model.
class AudioPlayerListener : public Component {
 public:
  static AudioPlayerListener& Instance();

  // Lets go of its object, if there is a listener at all.
  static void Unbind();

  void Init();
  void BindSceneObj(Handle<SceneObject> obj);
  // Lets go, and outlasts scene loads again.
  void Reset();

  void OnStart() override;
  void Update() override;

 private:
  Handle<SceneObject> BindedSceneObj;
};

// Starts the sound in a scene that is run on its own.
class AudioLoader : public Component {
 public:
  void OnStart() override { AudioPlayer::Init(); }
};

}  // namespace qx
