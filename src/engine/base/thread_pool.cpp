#include "engine/base/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
  std::vector<HandedCall> calls;
};

Posted& ThePosted() {
  static Posted& posted = *new Posted;
  return posted;
}

class Pool {
 public:
  ~Pool() { Stop(); }

  void Add(HandedCall work, HandedCall then) {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back({std::move(work), std::move(then)});
    if (tasks_.size() - next_ > idle_ && threads_.size() < kMaxThreads)
      threads_.emplace_back([this] { Serve(); });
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
    next_ = 0;
  }

  bool IsStopping() const { return stopping_; }

 private:
  struct Task {
    HandedCall work, then;
  };

  void Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || next_ < tasks_.size(); });
      --idle_;
      if (stopping_) return;
      Task task = std::move(tasks_[next_++]);
      // Those taken go once they are all taken, or once they are the most of a long list.
      if (next_ == tasks_.size() || (next_ >= 64 && next_ * 2 >= tasks_.size())) {
        tasks_.erase(tasks_.begin(), tasks_.begin() + static_cast<ptrdiff_t>(next_));
        next_ = 0;
      }

      lock.unlock();
      Guarded(task.work);
      task.work = nullptr;
      // Whether `then` is still alive is asked on the main thread, when it runs: its target may belong there,
      // as a script function does, and so may its end.
      if (task.then.GetTarget()) MainThread::Post(std::exchange(task.then, nullptr));
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  // Taken from `next_` on; the list keeps its room once all are taken, so that adding allocates nothing.
  std::vector<Task> tasks_;
  size_t next_ = 0;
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

void MainThread::PostCall(HandedCall call) {
  const std::lock_guard lock(ThePosted().mutex);
  ThePosted().calls.push_back(std::move(call));
}

void MainThread::RunPosted() {
  static std::vector<HandedCall> spare;  // Lends its capacity, so that a warm frame allocates nothing.
  std::vector<HandedCall> calls = std::move(spare);
  {
    const std::lock_guard lock(ThePosted().mutex);
    calls.swap(ThePosted().calls);
  }
  for (const auto& call : calls) Guarded(call);
  calls.clear();
  spare = std::move(calls);
}

void ThreadPool::Start(HandedCall work, HandedCall then) { ThePool().Add(std::move(work), std::move(then)); }

bool ThreadPool::IsStopping() { return ThePool().IsStopping(); }
void ThreadPool::Stop() { ThePool().Stop(); }

namespace {

// A job is open to helpers until the caller has run out of work to take itself; one that wakes later leaves
// it, so the caller never waits for a thread that is slow to be scheduled, only for those still at work.
class Crew {
 public:
  Crew() {
    const unsigned cores = std::thread::hardware_concurrency();
    const size_t helpers = std::min<size_t>(kMostHelpers, cores > 1 ? cores - 1 : 0);
    for (size_t i = 0; i < helpers; ++i) std::thread([this] { Serve(); }).detach();
  }

  void Run(size_t count, size_t grain, FunctionRef<void(size_t, size_t)> work) {
    std::unique_lock lock(mutex_);
    job_ = {count, std::max<size_t>(grain, 1), &work};
    next_ = 0;
    open_ = true;
    ++round_;
    lock.unlock();
    wake_.notify_all();
    Take(job_);
    lock.lock();
    open_ = false;
    done_.wait(lock, [&] { return active_ == 0; });
  }

 private:
  static constexpr size_t kMostHelpers = 3;

  struct Job {
    size_t count = 0, grain = 1;
    FunctionRef<void(size_t, size_t)>* work = nullptr;
  };

  void Take(const Job& job) {
    for (size_t begin; (begin = next_.fetch_add(job.grain)) < job.count;)
      (*job.work)(begin, std::min(begin + job.grain, job.count));
  }

  void Serve() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      if (!open_) continue;
      ++active_;
      const Job job = job_;
      lock.unlock();
      Take(job);
      lock.lock();
      if (--active_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  Job job_;
  std::atomic<size_t> next_ = 0;
  size_t active_ = 0;
  bool open_ = false;
  uint64_t round_ = 0;
};

}  // namespace

void ParallelFor(size_t count, size_t grain, FunctionRef<void(size_t begin, size_t end)> work) {
  if (count == 0) return;
  static Crew& crew = *new Crew;
  if (count <= grain) return work(0, count);
  crew.Run(count, grain, work);
}

}  // namespace qx
