/*
 * Limits how much a visual's step may change from one frame to the next. The horizontal and the
 * vertical smoother each remember the step they last returned and bound the new one by it, so call
 * them once per frame and Reset them when a move ends.
 */
#include "movement/smoothers.h"

namespace qx {
namespace {

// Metres up or down, for a step that has no earlier one to follow.
constexpr float kFirstStepLimit = 0.3f;

// Divides by `last`, so it must not be zero. After a step of 0.1, a rise of 0.2 gives 0.11 and a
// rise of 0.05 gives 0.08.
float WalkingStep(float rise, float last) {
  const float ratio = rise / last;
  if (ratio < 0) return (last + rise) / 2;
  if (ratio >= 1.1f) return 1.1f * last;
  if (ratio > 0.8f) return rise;
  return (ratio > 0 ? 0.8f : -0.8f) * last;
}

float JumpingStep(float rise, float last, float limit) {
  const bool has_turned = limit / last < 0;
  if (has_turned && rise / last < 0) return (last + limit) / 2;

  const float wanted = has_turned ? limit : rise;
  const float step = last > 0 ? 0.6f * last + 0.4f * wanted : 0.4f * last + 0.6f * wanted;
  // Gravity only ever takes away.
  if (step > last) return last;
  if (last <= 0) return std::max(step, limit);
  if (step > limit) return 0.7f * last > limit ? step : limit;
  return std::max(step, 0.5f * last);
}

}  // namespace

float MoveXZSmoother::CalcSmoothMoveDist(const Vector3& target, const Vector3& origin, float max_step,
                                         bool sync_finished) {
  const float distance = Length(Flattened(target - origin)), last = m_fLastDeltaDist;
  float step = std::min(distance, max_step);
  if (last > 0 && step > max_step / 2) {
    if (step / last >= 1.1f) {
      step = std::max({1.1f * last, 0.2f * max_step, 0.2f * distance});
    } else if (step / last < 0.9f && !sync_finished) {
      // May exceed the distance left; `sync_finished` prevents that.
      step = 0.9f * last;
    }
  }
  return m_fLastDeltaDist = step;
}

float MoveYSmoother::CalcSmoothMoveDist(const Vector3& target, const Vector3& origin, bool jumping,
                                        float max_jump_step) {
  const float rise = target.y - origin.y, last = m_fLastDeltaDist;
  if (!jumping && std::abs(last) > 0.01f) return m_fLastDeltaDist = WalkingStep(rise, last);
  if (jumping && std::abs(last) > 0.0001f) return m_fLastDeltaDist = JumpingStep(rise, last, max_jump_step);
  // Reached when the last step is too small to divide by.
  return m_fLastDeltaDist = Clamp(rise, -kFirstStepLimit, kFirstStepLimit);
}

}  // namespace qx
