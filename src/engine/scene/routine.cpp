/*
 * Runs coroutines across frames: a co_await stores a Wait or an inner routine and suspends, IsDue
 * tests the wait, and Resume runs to the next one. A routine that awaits another owns it as
 * `inner`, and IsDue and Advance go down to the innermost first.
 */
#include "engine/scene/routine.h"

#include "engine/base/time.h"

namespace qx {
namespace {

// Seconds. Keeps a wait of exactly n frames' length from taking one more through rounding.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitFrames frames) {
  // From frame 10, a count of 3 gives 13, and 0 or less gives 11.
  wait = {.frame = Time::FrameCount() + std::max(frames.count, 1)};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds span) {
  wait = {.frame = Time::FrameCount() + 1,
          .time = Time::Now() + static_cast<double>(span.seconds) - kRoundingSlack};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  // The frame stays 0, so this can be due within the present frame.
  wait = {.end_of_frame = true};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& until) {
  wait = {.frame = Time::FrameCount() + 1, .condition = until.condition};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<Operation> operation) {
  wait = {.frame = Time::FrameCount() + 1, .operation = std::move(operation)};
  return {};
}

Routine::promise_type::Nested Routine::promise_type::await_transform(Routine routine) {
  inner = std::make_unique<Routine>(std::move(routine));
  return {{}, *this};
}

void Routine::promise_type::Nested::await_resume() const {
  // Leaves `inner` null, so that IsDue and Advance turn to the outer routine again.
  const std::unique_ptr<Routine> finished = std::move(outer.inner);
  if (const std::exception_ptr error = finished->frame_.promise().error) std::rethrow_exception(error);
}

bool Routine::IsDue(bool end_of_frame) const {
  const promise_type& promise = frame_.promise();
  if (promise.inner) return promise.inner->IsDue(end_of_frame);
  const Wait& wait = promise.wait;
  if (wait.end_of_frame != end_of_frame || Time::FrameCount() < wait.frame) return false;
  if (Time::Now() < wait.time) return false;
  return (!wait.operation || wait.operation->IsDone()) && (!wait.condition || wait.condition());
}

void Routine::Advance() {
  // A reference, since resuming may set or clear `inner`. An inner routine that ends at once lets
  // the outer one run on in the same call.
  const std::unique_ptr<Routine>& inner = frame_.promise().inner;
  do {
    if (inner) {
      inner->Advance();
      if (!inner->IsDone()) return;
    }
    frame_.resume();
  } while (!IsDone() && inner);
}

void Routine::Resume() {
  Advance();
  if (const std::exception_ptr error = frame_.promise().error) std::rethrow_exception(error);
}

}  // namespace qx
