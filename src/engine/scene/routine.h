#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/base/operation.h"

namespace qx {

// What a routine can wait for. Every wait lasts at least until the next frame, or this frame's end.
struct NextFrame {};
struct WaitFrames {
  int count;
};
struct WaitSeconds {
  float seconds;
};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

// Work spread over frames, run by Component::StartRoutine:
//
//   Routine Door::Swing() {
//     co_await WaitSeconds{0.5f};
//     co_await Catalogue::LoadAsync<Template>(address);   // any shared Operation
//     co_await Creak();                                   // another routine, to its end
//   }
//
// Take parameters by value, and never write one as a capturing lambda: both would dangle after the first
// wait.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Frame = std::coroutine_handle<promise_type>;

  // What the innermost routine of a chain is waiting for.
  struct Wait {
    int frame = 0;
    double time = 0;
    bool end_of_frame = false;
    std::shared_ptr<Operation> operation;
    std::function<bool()> condition;
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) { return await_transform(WaitFrames{1}); }
    std::suspend_always await_transform(WaitFrames frames);
    std::suspend_always await_transform(WaitSeconds span);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(const WaitUntil& until);
    std::suspend_always await_transform(std::shared_ptr<Operation> operation);

    // An error in the inner routine is thrown again in the outer one.
    struct Nested : std::suspend_always {
      void await_resume() const;
      promise_type& outer;
    };
    Nested await_transform(Routine routine);

    Wait wait;
    std::unique_ptr<Routine> inner;
    std::exception_ptr error;
  };

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    std::swap(frame_, other.frame_);
    return *this;
  }
  ~Routine() {
    if (frame_) frame_.destroy();
  }

  bool IsDone() const { return frame_.done(); }
  bool IsDue(bool end_of_frame) const;
  // Runs to the next wait. An error that ends the routine is thrown from here.
  void Resume();

 private:
  explicit Routine(Frame frame) : frame_(frame) {}
  void Advance();

  Frame frame_;
};

}  // namespace qx
