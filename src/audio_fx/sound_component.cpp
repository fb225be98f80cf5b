/*
 * Loads a list of clips and plays them one at a time. InitSound drops the old list and starts the
 * loads, OnLoaded gathers the results, and Update picks the next clip whenever the source is
 * quiet. Picks are indexes into m_AllSoundName, which grows as loads complete, while clips_ finds
 * the clip by name.
 */
#include "audio_fx/sound_component.h"

#include "engine/base/crypto.h"
#include "engine/reflection/declare.h"
#include "resources/resource_loader.h"

namespace qx {

QX_TYPE(SoundComponent, Component) {}

namespace {

// How many random picks in a row are all different.
constexpr int kRunWithoutRepeats = 3;

uint32_t GetRandomSeed() {
  uint32_t seed;
  std::memcpy(&seed, SecureRandomBytes(sizeof seed).data(), sizeof seed);
  return seed;
}

}  // namespace

void SoundComponent::OnCreate() {
  listener_ = Object().GetOrAddComponent<ClipListener>();
  m_Random = Random(GetRandomSeed());
  Scenes::Loaded().Add({this, &SoundComponent::OnSceneLoaded});
  Scenes::Unloaded().Add({this, &SoundComponent::OnSceneUnloaded});
  Object().MakePersistent();
}

void SoundComponent::InitSound(const std::vector<std::string>& sounds, PlaySoundMode playMode) {
  // Also raises resets_, so that loads still under way for the old list are ignored when they
  // arrive.
  ResetSound();
  // A new list plays from its start, even after a list that played once has ended.
  m_CurrentPlayIndex = 0;
  m_PlayedSoundIndex.clear();
  m_playSoundMode = playMode;
  // The run of picks that may not repeat has its room from the start, so that playing allocates nothing.
  m_PlayedSoundIndex.reserve(kRunWithoutRepeats);
  m_SoundNames.clear();
  for (const std::string& name : sounds) {
    // clips_ holds each name once, so a repeated name here would keep the two sizes from matching.
    // From a, b, a two names remain, and two loads allow playing.
    if (std::ranges::count(m_SoundNames, name) == 0) m_SoundNames.push_back(name);
  }
  // Starts only when the list is complete: a load that finished at once would otherwise match a
  // count that is still growing.
  for (const std::string& name : m_SoundNames) LoadSoundResource(name);
}

void SoundComponent::ResetSound() {
  m_IsAllowPlay = false;
  StopSound();
  m_AllSoundName.clear();
  clips_.clear();
  ++resets_;
}

void SoundComponent::LoadSoundResource(const std::string& name) {
  if (clips_.contains(name)) return;
  ResourceLoader::LoadResource<AudioClip>(
      "Sound/" + name, false,
      [self = Handle(this), name, resets = resets_](const std::string&, const AnyRef& clip) {
        if (self && self->resets_ == resets) self->OnLoaded(name, clip.Share<AudioClip>());
      });
}

void SoundComponent::OnLoaded(const std::string& name, Ref<AudioClip> clip) {
  // A failed load is stored and counted too, so one missing clip does not keep the whole list
  // silent. When it is picked, PlaySound plays nothing and the next update picks again.
  if (!clips_.try_emplace(name, std::move(clip)).second) return;
  m_AllSoundName.push_back(name);
  m_IsAllowPlay |= clips_.size() == m_SoundNames.size();
}

void SoundComponent::Update() {
  // The flag is set only after a clip has been added, so the random picks never draw from an empty
  // range.
  if (IsPlaying() || !m_IsAllowPlay) return;
  if (const std::optional<int> next = ChooseNext()) PlaySound(m_AllSoundName[*next]);
}

std::optional<int> SoundComponent::ChooseNext() {
  if (m_playSoundMode == PlaySoundMode::RandomPlayOnce) return GetNextRandom();
  if (m_playSoundMode == PlaySoundMode::RandomPlayNoneRepet) return GetNoRepetRandom();
  if (m_CurrentPlayIndex < AduioClipsCount()) return m_CurrentPlayIndex++;
  // Three clips give 0, 1, 2, one frame without a pick, then 0 again. In OrderPlayOnce the index
  // stays at the end, and so does the silence.
  if (m_playSoundMode == PlaySoundMode::OrderPlayLoop) m_CurrentPlayIndex = 0;
  return std::nullopt;
}

int SoundComponent::GetNoRepetRandom() {
  // Clearing in time lets the loop below end: with two clips the run is cleared after two picks,
  // when no unused index would be left. With five it is cleared after three, so the fourth pick
  // may equal the third.
  if (std::ssize(m_PlayedSoundIndex) >= std::min(kRunWithoutRepeats, AduioClipsCount()))
    m_PlayedSoundIndex.clear();
  int pick;
  do {
    pick = GetNextRandom();
  } while (std::ranges::count(m_PlayedSoundIndex, pick) > 0);
  return m_PlayedSoundIndex.emplace_back(pick);
}

void SoundComponent::PlaySound(const std::string& name) {
  if (const auto* clip = FindValue(clips_, name); clip && SetSoundAsset(*clip)) source_->Play();
}

bool SoundComponent::SetSoundAsset(Ref<AudioClip> asset) {
  // source_ is found in OnStart; until then nothing can be played.
  if (!source_ || !asset) return false;
  source_->clip = std::move(asset);
  return true;
}

void SoundComponent::StopSound() {
  if (source_) source_->Stop();
}

void SoundComponent::SetAudioLoop(bool isLoop) {
  if (source_) source_->loop = isLoop;
}

void SoundComponent::RefreshAudioListener() {
  if (listener_) listener_->SetEnabled(Scenes::FindComponents<ClipListener>().size() < 2);
}

}  // namespace qx
