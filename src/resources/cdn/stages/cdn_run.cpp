#include "resources/cdn/stages/cdn_run.h"

#include <deque>

#include "engine/base/thread_pool.h"

namespace qx {

CDNResManifestModel* CDNRun::FindLocalRow(const CDNResManifestModel& row) const {
  const auto* block = FindValue(mMergeLocalResManifest, row.PatchVersion);
  const auto* found = block ? FindValue(*block, row.HashValueStr) : nullptr;
  return found ? *found : nullptr;
}

bool CDNRun::ShouldStop() const { return is_abandoned || ThreadPool::IsStopping(); }

namespace {

// Things with their room, kept from one update for the next.
template <class T>
class Kept {
 public:
  T Take() {
    const std::lock_guard lock(mutex_);
    if (items_.empty()) return {};
    T item = std::move(items_.back());
    items_.pop_back();
    return item;
  }
  void Keep(T item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }

 private:
  std::mutex mutex_;
  std::vector<T> items_;
};
Kept<PackageList>& kept_lists = *new Kept<PackageList>;
Kept<Path>& kept_paths = *new Kept<Path>;

}  // namespace

PackageList TakePackageList() { return kept_lists.Take(); }

void KeepPackageList(PackageList list) {
  list.clear();
  kept_lists.Keep(std::move(list));
}

Path TakePath() { return kept_paths.Take(); }
void KeepPath(Path path) { kept_paths.Keep(std::move(path)); }

namespace {

// What one stage task needs on both threads. Slots are kept for the next task once its end has run, so that a
// stage allocates nothing to be handed over, and the thread pool's calls hold only the slot.
struct StageSlot {
  std::shared_ptr<CDNRun> run;
  std::function<CDNError(CDNRun&)> work;
  Callback<void(const CDNError&)> then;
  std::shared_ptr<void> keep;
  CDNError error;
  bool is_taken = false;  // Main thread.
};

StageSlot& IdleSlot() {
  static std::deque<StageSlot>& slots = *new std::deque<StageSlot>;
  for (StageSlot& slot : slots) {
    if (!slot.is_taken) return slot;
  }
  return slots.emplace_back();
}

}  // namespace

void RunStageTask(std::shared_ptr<CDNRun> run, std::function<CDNError(CDNRun&)> work,
                  Callback<void(const CDNError&)> then, std::shared_ptr<void> keep) {
  StageSlot* slot = &IdleSlot();
  slot->is_taken = true;
  slot->run = std::move(run);
  slot->work = std::move(work);
  slot->then = std::move(then);
  slot->keep = std::move(keep);
  slot->error = {};
  const auto task = [slot] {
    static std::mutex one_at_a_time;
    const std::lock_guard lock(one_at_a_time);
    try {
      if (!slot->run->ShouldStop()) slot->error = slot->work(*slot->run);
    } catch (const std::exception& failure) {
      slot->error = {E_CDNErrorLogCode::Unknown, failure.what()};
    }
  };
  ThreadPool::Run(task, [slot] {
    const std::shared_ptr<CDNRun> run = std::move(slot->run);
    const auto then = std::move(slot->then);
    const auto keep = std::move(slot->keep);
    const CDNError error = std::move(slot->error);
    slot->work = nullptr;
    slot->is_taken = false;
    if (!run->ShouldStop()) then(error);
  });
}

}  // namespace qx
