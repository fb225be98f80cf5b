#include "engine/assets/background_loading.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/thread_pool.h"
#include "engine/base/time.h"

namespace qx {
namespace {

struct Load {
  std::function<void()> decode, hand_over;
};

struct State {
  std::mutex mutex;
  std::deque<Load> waiting;
  std::deque<std::function<void()>> finished;
  int decoding = 0;
  ThreadPriority priority = ThreadPriority::Normal;
  float slice_milliseconds = 2;
};

State& state = *new State;

int RoomFor(ThreadPriority priority) { return std::max(static_cast<int>(priority), 1); }

// A loading thread takes the next waiting load itself, so that it need not wait for a frame.
void Decode(Load load) {
  while (true) {
    Guarded(load.decode);
    load.decode = nullptr;
    const std::lock_guard lock(state.mutex);
    state.finished.push_back(std::move(load.hand_over));
    if (state.waiting.empty() || state.decoding > RoomFor(state.priority) || ThreadPool::IsStopping()) {
      --state.decoding;
      return;
    }
    load = std::move(state.waiting.front());
    state.waiting.pop_front();
  }
}

// With the lock held.
void StartWhileThereIsRoom() {
  while (!state.waiting.empty() && state.decoding < RoomFor(state.priority)) {
    ++state.decoding;
    ThreadPool::Run([load = std::move(state.waiting.front())]() mutable { Decode(std::move(load)); });
    state.waiting.pop_front();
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

void BackgroundLoading::Run(std::function<void()> decode, std::function<void()> hand_over) {
  const std::lock_guard lock(state.mutex);
  state.waiting.push_back({std::move(decode), std::move(hand_over)});
  StartWhileThereIsRoom();
}

size_t BackgroundLoading::Waiting() {
  const std::lock_guard lock(state.mutex);
  return state.waiting.size() + state.finished.size();
}

void BackgroundLoading::HandOver() {
  const double start = Time::Real();
  while (true) {
    std::function<void()> next;
    {
      const std::lock_guard lock(state.mutex);
      if (state.finished.empty()) return;
      next = std::move(state.finished.front());
      state.finished.pop_front();
    }
    Guarded(next);
    if ((Time::Real() - start) * 1000 >= static_cast<double>(state.slice_milliseconds)) return;
  }
}

void BackgroundLoading::Shutdown() {
  const std::lock_guard lock(state.mutex);
  state.waiting.clear();
  state.finished.clear();
}

}  // namespace qx
