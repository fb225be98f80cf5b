#include "engine/assets/background_loading.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/thread_pool.h"
#include "engine/base/time.h"

namespace qx {
namespace {

// Queues keep their room from load to load, since loads come by the hundred as the player crosses into new
// ground.
using Queue = std::vector<std::shared_ptr<BackgroundLoad>>;

std::shared_ptr<BackgroundLoad> TakeFirst(Queue& queue) {
  auto first = std::move(queue.front());
  queue.erase(queue.begin());
  return first;
}

struct State {
  std::mutex mutex;
  Queue waiting, finished;
  int decoding = 0;
  // Of those decoding, the threads that have not yet taken their first load.
  size_t starting = 0;
  ThreadPriority priority = ThreadPriority::Normal;
  float slice_milliseconds = 2;
};

State& state = *new State;

int RoomFor(ThreadPriority priority) { return std::max(static_cast<int>(priority), 1); }

// A loading thread takes the next waiting load itself, so that it need not wait for a frame. One that finds
// none waiting leaves: a thread that was already decoding took its load, or the loads were dropped.
void DecodeWaiting() {
  std::shared_ptr<BackgroundLoad> load;
  {
    const std::lock_guard lock(state.mutex);
    --state.starting;
    if (state.waiting.empty()) {
      --state.decoding;
      return;
    }
    load = TakeFirst(state.waiting);
  }
  while (true) {
    Guarded([&] { load->Decode(); });
    const std::lock_guard lock(state.mutex);
    state.finished.push_back(std::move(load));
    if (state.waiting.empty() || state.decoding > RoomFor(state.priority) || ThreadPool::IsStopping()) {
      --state.decoding;
      return;
    }
    load = TakeFirst(state.waiting);
  }
}

// With the lock held. Each thread started takes a waiting load when it starts.
void StartWhileThereIsRoom() {
  while (state.starting < state.waiting.size() && state.decoding < RoomFor(state.priority)) {
    ++state.decoding;
    ++state.starting;
    ThreadPool::Run([] { DecodeWaiting(); });
  }
}

}  // namespace

void BackgroundLoading::SetPriority(ThreadPriority priority) {
  const std::lock_guard lock(state.mutex);
  state.priority = priority;
  StartWhileThereIsRoom();
}

ThreadPriority BackgroundLoading::Priority() {
  const std::lock_guard lock(state.mutex);
  return state.priority;
}

void BackgroundLoading::SetUploadTimeSlice(float milliseconds) { state.slice_milliseconds = milliseconds; }
float BackgroundLoading::UploadTimeSlice() { return state.slice_milliseconds; }

void BackgroundLoading::Run(std::shared_ptr<BackgroundLoad> load) {
  const std::lock_guard lock(state.mutex);
  state.waiting.push_back(std::move(load));
  StartWhileThereIsRoom();
}

size_t BackgroundLoading::Waiting() {
  const std::lock_guard lock(state.mutex);
  return state.waiting.size() + state.finished.size();
}

void BackgroundLoading::HandOver() {
  const double start = Time::Real();
  while (true) {
    std::shared_ptr<BackgroundLoad> next;
    {
      const std::lock_guard lock(state.mutex);
      if (state.finished.empty()) return;
      next = TakeFirst(state.finished);
    }
    Guarded([&] { next->HandOver(); });
    if ((Time::Real() - start) * 1000 >= static_cast<double>(state.slice_milliseconds)) return;
  }
}

void BackgroundLoading::Shutdown() {
  const std::lock_guard lock(state.mutex);
  state.waiting.clear();
  state.finished.clear();
}

}  // namespace qx
