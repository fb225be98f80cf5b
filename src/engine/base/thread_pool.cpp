#include "engine/base/thread_pool.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/error.h"

namespace qx {
namespace {

constexpr size_t kMaxThreads = 16;

const std::thread::id kMainThread = std::this_thread::get_id();

struct Posted {
  std::mutex mutex;
  std::vector<std::function<void()>> calls;
};

Posted& ThePosted() {
  static Posted& posted = *new Posted;
  return posted;
}

class Pool {
 public:
  ~Pool() { Stop(); }

  void Add(std::function<void()> work, std::function<void()> then) {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back({std::move(work), std::move(then)});
    if (tasks_.size() > idle_ && threads_.size() < kMaxThreads) threads_.emplace_back([this] { Serve(); });
    wake_.notify_one();
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    tasks_.clear();
  }

  bool IsStopping() const { return stopping_; }

 private:
  struct Task {
    std::function<void()> work, then;
  };

  void Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      --idle_;
      if (stopping_) return;
      Task task = std::move(tasks_.front());
      tasks_.pop_front();

      lock.unlock();
      Guarded(task.work);
      task.work = nullptr;
      if (task.then) MainThread::Post(std::exchange(task.then, nullptr));
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  std::atomic<bool> stopping_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

bool MainThread::IsCurrent() { return std::this_thread::get_id() == kMainThread; }

void MainThread::Post(std::function<void()> call) {
  const std::lock_guard lock(ThePosted().mutex);
  ThePosted().calls.push_back(std::move(call));
}

void MainThread::RunPosted() {
  static std::vector<std::function<void()>>
      spare;  // Lends its capacity, so that a warm frame allocates nothing.
  std::vector<std::function<void()>> calls = std::move(spare);
  {
    const std::lock_guard lock(ThePosted().mutex);
    calls.swap(ThePosted().calls);
  }
  for (const auto& call : calls) Guarded(call);
  calls.clear();
  spare = std::move(calls);
}

void ThreadPool::Run(std::function<void()> work, std::function<void()> then) {
  ThePool().Add(std::move(work), std::move(then));
}

bool ThreadPool::IsStopping() { return ThePool().IsStopping(); }
void ThreadPool::Stop() { ThePool().Stop(); }

}  // namespace qx
