#include "resources/cdn/stages/cdn_run.h"

#include "engine/base/thread_pool.h"

namespace qx {

CDNResManifestModel* CDNRun::FindLocalRow(const CDNResManifestModel& row) const {
  const auto* block = FindValue(mMergeLocalResManifest, row.PatchVersion);
  const auto* found = block ? FindValue(*block, row.HashValueStr) : nullptr;
  return found ? *found : nullptr;
}

bool CDNRun::ShouldStop() const { return is_abandoned || ThreadPool::IsStopping(); }

void RunStageTask(std::shared_ptr<CDNRun> run, std::function<CDNError(CDNRun&)> work,
                  Callback<void(const CDNError&)> then) {
  const auto error = std::make_shared<CDNError>();
  auto task = [run, work = std::move(work), error] {
    static std::mutex one_at_a_time;
    const std::lock_guard lock(one_at_a_time);
    try {
      if (!run->ShouldStop()) *error = work(*run);
    } catch (const std::exception& failure) {
      *error = {E_CDNErrorLogCode::Unknown, failure.what()};
    }
  };
  ThreadPool::Run(std::move(task), [run = std::move(run), then = std::move(then), error] {
    if (!run->ShouldStop()) then(*error);
  });
}

}  // namespace qx
