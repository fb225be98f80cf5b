/*
 * Plays sounds chosen by their id in the audio table. One component plays when its trigger fires,
 * the other for as long as the sky's time of day lies between two hours. The latter is registered
 * for updates only while enabled, and compares the hours in each update; a flag turns the repeated
 * start and stop calls into single ones.
 */
#include "audio_fx/table_sounds.h"

#include "audio_fx/audio_player.h"
#include "core/log_subsystem.h"
#include "core/util/float_compare.h"
#include "engine/graphics/sky.h"
#include "engine/reflection/declare.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/map_records.h"

namespace qx {

QX_TYPE(AudioEventTrigger, SoundTrigger) { type.Field("AudioId", &AudioEventTrigger::AudioId); }

QX_TYPE(AudioTimeTask, Component) {
  type.Field("StartTime", &AudioTimeTask::StartTime).Field("StopTime", &AudioTimeTask::StopTime);
  type.Field("AudioId", &AudioTimeTask::AudioId);
}

namespace {

constexpr float kHoursADay = 24;

std::shared_ptr<const Data::Audio> RowOf(int id) { return Data::GameTableManager::GetData<Data::Audio>(id); }

}  // namespace

void AudioEventTrigger::HandleEvent(Handle<SceneObject> other) {
  const auto row = RowOf(AudioId);
  if (!row) return LogSubsystem::LogWarning("play audio event error {} audio data is null", AudioId);
  AudioPlayer::Play(row->_AudioEventName, row->_AudioBank,
                    use_other_object && other ? other : Handle(Object()));
}

void AudioTimeTask::OnEnable() { UpdateManager::RegistUpdater(*this); }

void AudioTimeTask::OnDisable() {
  UpdateManager::UnregistUpdater(*this);
  // No further update will come to end the sound, so it is ended here.
  StopAudio();
}

void AudioTimeTask::OnUpdate(float) {
  using Compare = FloatCompareExtend;
  // Brings hours past the end of the day back into it: 25.5 becomes 1.5.
  StartTime = std::fmod(StartTime, kHoursADay);
  StopTime = std::fmod(StopTime, kHoursADay);
  const Handle<Sky> sky = Sky::Current();
  if (!IsRunning() || !sky || Compare::EQ(StartTime, StopTime)) return;

  const bool has_started = Compare::GE(sky->time_of_day, StartTime),
             not_over = Compare::LE(sky->time_of_day, StopTime);
  // A span from 22 to 6 passes midnight, so either condition is enough: 23 is after the start, 3
  // is before the stop, and 12 is neither. From 6 to 22 both must hold.
  const bool wraps = StartTime > StopTime;
  (wraps ? has_started || not_over : has_started && not_over) ? StartAudio() : StopAudio();
}

void AudioTimeTask::StartAudio() {
  // The flag is set even if the row is missing, so the lookup is not repeated in every update of
  // the span.
  if (std::exchange(IsStart, true)) return;
  if (const auto row = RowOf(AudioId)) AudioPlayer::Play(row->_AudioEventName, row->_AudioBank, Object());
}

void AudioTimeTask::StopAudio() {
  if (!std::exchange(IsStart, false)) return;
  if (const auto row = RowOf(AudioId)) AudioPlayer::Stop(row->_AudioEventName, Object());
}

}  // namespace qx
