#pragma once

#include <string>

#include "engine/base/event.h"

namespace qx {

// Work that finishes in a later frame: a load, a request. It is shared, belongs to the main thread, and can
// be polled, given a completion, or awaited in a routine.
class Operation {
 public:
  virtual ~Operation() = default;

  bool IsDone() const { return done_; }
  bool Succeeded() const { return done_ && error_.empty(); }
  // Empty unless it failed.
  const std::string& ErrorText() const { return error_; }
  // From 0 to 1.
  virtual float Progress() const { return done_ ? 1.0f : 0.0f; }

  // Called once when it is done, or at once if it already is.
  void OnDone(Callback<void()> completion) {
    if (done_) return completion();
    // Most operations get one completion, which is kept here rather than in a list of its own.
    if (!first_completion_ && !completions_) {
      if (completion) first_completion_ = std::move(completion);
      return;
    }
    completions_.Add(std::move(completion));
  }

  // For the side that does the work. Only the first call counts.
  void Finish(std::string error = {}) {
    if (std::exchange(done_, true)) return;
    error_ = std::move(error);
    // Completions often hold the operation, so they are let go of here.
    const Callback<void()> first = std::exchange(first_completion_, nullptr);
    const Event<> rest = std::exchange(completions_, {});
    if (first) Guarded([&] { first(); });
    rest.FireGuarded();
  }

 protected:
  // Makes a finished one new, for a side that uses its operations again once nobody else holds them.
  void Restart() {
    done_ = false;
    error_.clear();
  }

 private:
  bool done_ = false;
  std::string error_;
  // Called before the rest, which came after it.
  Callback<void()> first_completion_;
  Event<> completions_;
};

}  // namespace qx
