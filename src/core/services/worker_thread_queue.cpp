/*
 * Runs tasks on a single background thread that the first DoTask starts. The two sides meet in a
 * mailbox for one task, guarded by a mutex: HandOver fills it, Take empties it, and Change wakes
 * whoever waits after an edit.
 */
#include "core/services/worker_thread_queue.h"

#include <condition_variable>
#include <thread>

#include "engine/base/error.h"

namespace qx {
namespace {

class Worker {
 public:
  // Take gives null once running_ is false, even if a task is waiting, so the join lasts no longer
  // than a task already begun.
  ~Worker() {
    Change([&] { running_ = false; });
    thread_.join();
  }

  void HandOver(GameThreadTask& task) {
    Change([&] { waiting_ = &task; });
  }
  void WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !HasWork(); });
  }
  bool IsBusy() {
    const std::lock_guard lock(mutex_);
    return HasWork();
  }

 private:
  // A stopped worker counts as idle; otherwise WaitUntilIdle would hang on a task handed over
  // after a failure.
  bool HasWork() const { return running_ && (waiting_ || in_task_); }

  template <class Edit>
  void Change(Edit edit) {
    const std::lock_guard lock(mutex_);
    edit();
    changed_.notify_all();
  }

  GameThreadTask* Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !running_ || waiting_; });
    // Set under the same lock that empties waiting_, so the worker never looks idle in between.
    in_task_ = running_;
    return running_ ? std::exchange(waiting_, nullptr) : nullptr;
  }

  void Run() {
    while (GameThreadTask* task = Take()) {
      const bool succeeded = Guarded([&] { task->RunThreadTask(); });
      Change([&] {
        in_task_ = false;
        running_ &= succeeded;
      });
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  GameThreadTask* waiting_ = nullptr;
  bool running_ = true, in_task_ = false;
  // Declared last, because Run starts at once and uses the members above.
  std::thread thread_{&Worker::Run, this};
};

std::optional<Worker> instance;

}  // namespace

void WorkerThreadQueue::DoTask(GameThreadTask& task) {
  (instance ? *instance : instance.emplace()).HandOver(task);
}

void WorkerThreadQueue::WaitForFinish() {
  if (instance) instance->WaitUntilIdle();
}

bool WorkerThreadQueue::TaskRunning() { return instance && instance->IsBusy(); }

void WorkerThreadQueue::Shotdown() { instance.reset(); }

}  // namespace qx
