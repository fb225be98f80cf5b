/*
 * Keeps one shared record of an update's progress, written by the reporting threads under one
 * mutex and handed to the game by OnUpdate. The shown progress is fed in two ways: general steps
 * stack a weighted portion on a base, while download and unzip each keep their highest value and
 * show the sum. Weights are percentages of the bar and shrink when resource types share it, so the
 * count and the reset mode belong before the reports that depend on them. A reset clears the base
 * and both sums but keeps the weights, the stage and the values last sent.
 */
#include "resources/cdn/cdn_progress_manager.h"

#include "resources/cdn/cdn_event_manager.h"

namespace qx {
namespace {

using enum E_ProgressType;
using Weights = std::array<int, 11>;
constexpr Weights kFullWeights = {20, 20, 60, 40, 60, 70, 30, 20, 20, 30, 30};

struct State {
  void Reset() { UseProgress = shown.Progress = DownloadProgress = UnzipProgress = 0; }
  float PartOf(E_ProgressType type) const {
    return static_cast<float>(weights[static_cast<size_t>(type)]) / 100;
  }
  // Divides the full weights, not the present ones, so repeated calls do not compound. Integer
  // division drops the remainder: 30 / 4 gives 7.
  void Divide(std::initializer_list<E_ProgressType> types, int divisor) {
    for (const E_ProgressType type : types)
      weights[static_cast<size_t>(type)] = kFullWeights[static_cast<size_t>(type)] / divisor;
  }
  void SetCount(int count) {
    // At least 1, since the count becomes a divisor here and in SetResOptimizeProgress.
    UpdateCount = std::max(count, 1);
    // A count of 2 makes the divisor 4, so each type gets 5 + 5 + 15 = 25 percent and both
    // together fill half the bar.
    Divide({Profile, Manifest, ResCheck}, 2 * UpdateCount);
  }

  Weights weights = kFullWeights;
  int UpdateCount = 1;
  CDNProgress shown;
  float LastProgress = 0;
  std::string LastDownloadSpeed;
  float UseProgress = 0, DownloadProgress = 0, UnzipProgress = 0;
  int StageProp = 0;
  E_ProgressType ProgressType = Profile;
  bool mIsResetStageProgress = true;
};

std::mutex mutex;
// Never deleted, so a thread that still reports while the program exits finds it alive.
State& state = *new State;

}  // namespace

void CDNProgressManager::SetUpdateCount(int count) {
  const std::lock_guard lock(mutex);
  state.SetCount(count);
}

void CDNProgressManager::RemoveUpdateCount(int count) {
  const std::lock_guard lock(mutex);
  state.SetCount(state.UpdateCount - count);
}

// Uses the reset mode and the count of this moment, so a later change of either needs another
// call. The four weights add up to 100 undivided, or to 50 without resets and with a count of 1.
void CDNProgressManager::SetResOptimizeProgress() {
  const std::lock_guard lock(mutex);
  state.Divide({FailCheck, SaveManifest, DelRes, DelDeprecatedRes},
               state.mIsResetStageProgress ? 1 : 2 * state.UpdateCount);
}

void CDNProgressManager::InitProgress() {
  const std::lock_guard lock(mutex);
  state.Reset();
}

float CDNProgressManager::GetNodeProgress(E_ProgressType type) {
  const std::lock_guard lock(mutex);
  return static_cast<float>(state.weights.at(static_cast<size_t>(type)));
}

void CDNProgressManager::CurStageResetPrgress(bool reset) {
  const std::lock_guard lock(mutex);
  state.mIsResetStageProgress = reset;
}

void CDNProgressManager::ChangeProgress(E_CDNUpdateStage stage) {
  const std::lock_guard lock(mutex);
  state.shown.UpdateStage = stage;
}

void CDNProgressManager::UpdateProgress(E_CDNUpdateStage stage, E_ProgressType type, float progress,
                                        int share, std::string_view name) {
  const std::lock_guard lock(mutex);
  if (stage != state.shown.UpdateStage && state.mIsResetStageProgress) {
    state.Reset();
  } else if (type != state.ProgressType || share != state.StageProp) {
    // What is shown becomes the base of the new step. If Profile, at a weight of 10, has left 0.1,
    // then Manifest at 10 and half done shows 0.1 + 0.1 * 0.5 = 0.15.
    state.UseProgress = state.shown.Progress;
  }
  state.shown.Progress =
      std::min(1.0f, state.UseProgress + state.PartOf(type) * progress * static_cast<float>(share) / 100);
  state.shown.Name = name;
  state.shown.UpdateStage = stage;
  state.ProgressType = type;
  state.StageProp = share;
}

void CDNProgressManager::UpdateDownloadProgress(float progress, std::string downloadedSize,
                                                std::string totalSize, int remainTime,
                                                std::string downloadSpeed) {
  const std::lock_guard lock(mutex);
  // The sizes shown never go back, although a failed download's bytes do.
  if (const float part = state.PartOf(Downing) * progress; state.DownloadProgress <= part) {
    state.DownloadProgress = part;
    state.shown.DownloadedSize = std::move(downloadedSize);
    state.shown.TotalSize = std::move(totalSize);
  }
  // Time and speed are taken even when the bytes fell back, as they describe the present attempt.
  state.shown.RemainTime = remainTime;
  state.shown.DownloadSpeed = std::move(downloadSpeed);
  state.shown.Progress = state.DownloadProgress + state.UnzipProgress;
}

void CDNProgressManager::UpdateUnzipProgress(float progress) {
  const std::lock_guard lock(mutex);
  state.UnzipProgress = std::max(state.UnzipProgress, state.PartOf(Unzip) * progress);
  state.shown.Progress = state.DownloadProgress + state.UnzipProgress;
}

void CDNProgressManager::OnUpdate() {
  std::unique_lock lock(mutex);
  if (state.shown.Progress == state.LastProgress && state.shown.DownloadSpeed == state.LastDownloadSpeed)
    return;
  const CDNProgress shown = state.shown;
  state.LastProgress = shown.Progress;
  state.LastDownloadSpeed = shown.DownloadSpeed;
  // Unlocked before the call, because the mutex is not recursive and a handler that reports
  // progress would otherwise block on it.
  lock.unlock();
  CDNEventManager::Sink()->UpdateProgress(shown);
}

}  // namespace qx
