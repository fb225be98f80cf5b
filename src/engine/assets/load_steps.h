#pragma once

#include <atomic>
#include <cstddef>

namespace qx {

// How a loader tells how far it has come. It divides its share of the load into equal steps, and whatever it
// loads within a step divides that step in turn. Where nobody watches the load, this does nothing.
class LoadSteps {
 public:
  explicit LoadSteps(size_t count) : whole_(current_), count_(count) {}
  // All of the work that this thread does meanwhile, as one step that takes `progress` from 0 towards 1.
  explicit LoadSteps(std::atomic<float>& progress) : LoadSteps(size_t{1}) { current_ = {&progress, 0, 1}; }
  LoadSteps(const LoadSteps&) = delete;
  ~LoadSteps() { current_ = whole_; }

  // Call it as each step begins.
  void Next() {
    current_.width = whole_.width / static_cast<float>(count_);
    current_.start = whole_.start + current_.width * static_cast<float>(begun_++);
    // Two files within one step both divide all of it.
    if (current_.progress && *current_.progress < current_.start) *current_.progress = current_.start;
  }

 private:
  struct Share {
    std::atomic<float>* progress;
    float start, width;
  };
  static inline thread_local Share current_{};

  Share whole_;
  size_t count_, begun_ = 0;
};

}  // namespace qx
