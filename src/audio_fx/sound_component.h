#pragma once

#include "engine/audio/clip_source.h"
#include "engine/base/ordered_map.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"

namespace qx {

enum class PlaySoundMode { OrderPlayLoop, OrderPlayOnce, RandomPlayOnce, RandomPlayNoneRepet };

// Plays a list of clips from "Sound/" one after another, through the ClipSource on its object. The ordered
// modes go by the order in which the loads completed.
class SoundComponent : public Component {
 public:
  // Silent until all have loaded. A name given twice counts once.
  void InitSound(const std::vector<std::string>& sounds, PlaySoundMode playMode);
  void ResetSound();
  void LoadSoundResource(const std::string& soundAssetName);
  int AduioClipsCount() const { return static_cast<int>(m_AllSoundName.size()); }

  void PlaySound(const std::string& soundAssetName);
  bool SetSoundAsset(Ref<AudioClip> asset);
  void StopSound();
  bool IsPlaying() const { return source_ && source_->IsPlaying(); }
  void SetAudioLoop(bool isLoop);
  // Its listener is enabled only while there is no other.
  void RefreshAudioListener();

  void OnCreate() override;
  void OnStart() override { source_ = Object().GetComponent<ClipSource>(); }
  void Update() override;

 private:
  void OnLoaded(const std::string& name, Ref<AudioClip> clip);
  void OnSceneLoaded(Scene&, LoadSceneMode) { RefreshAudioListener(); }
  void OnSceneUnloaded(Scene&) { RefreshAudioListener(); }
  // None for a frame of silence.
  std::optional<int> ChooseNext();
  int GetNextRandom() { return m_Random.Range(0, AduioClipsCount()); }
  int GetNoRepetRandom();

  PlaySoundMode m_playSoundMode = PlaySoundMode::OrderPlayLoop;
  Handle<ClipListener> listener_;
  Handle<ClipSource> source_;
  std::vector<std::string> m_SoundNames, m_AllSoundName;
  TextMap<Ref<AudioClip>> clips_;  // A failed load leaves an empty entry.
  int m_CurrentPlayIndex = 0;
  std::vector<int> m_PlayedSoundIndex;
  Random m_Random{0};
  bool m_IsAllowPlay = false;
  int resets_ = 0;  // Tells this list's loads from those of an earlier one.
};

}  // namespace qx
