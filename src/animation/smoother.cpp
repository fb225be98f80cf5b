/*
 * Moves a value to its target in a straight line over time. The start methods set the target, the
 * duration and the callback; Update works the value out from the elapsed time, and Reset puts it
 * on the target and reports the end. A run counts as over when value and target are equal, not
 * when its time is up.
 */
#include "animation/smoother.h"

#include "engine/base/text.h"
#include "engine/base/time.h"

namespace qx {

float Smoother::CurSlerpPart() const {
  if (m_fCurLerpTime < 0 || LerpTime < 0) return 0;
  return Clamp01(m_fCurLerpTime / (LerpTime == 0 ? 1 : LerpTime));
}

bool Smoother::Update() {
  if (IsOver()) return false;
  // The target was changed without a start, so the run begins here from the present value, with
  // whatever LerpTime holds.
  if (m_fCurLerpTime < 0) {
    m_fCurLerpTime = 0;
    m_fTotalDeltaValue = m_fPredictValue - CurValue;
  }
  m_fCurLerpTime += Time::Delta();
  if (LerpTime <= m_fCurLerpTime) {
    Reset();
  } else {
    const float value = m_fPredictValue - m_fTotalDeltaValue + m_fTotalDeltaValue * CurSlerpPart();
    CurValue = Clamp(value, m_fMinPreValue, m_fMaxPreValue);
  }
  return true;
}

void Smoother::Reset() {
  m_fCurLerpTime = LerpTime = m_fTotalDeltaValue = kIdle;
  CurValue = m_fPredictValue;
  // The callback is taken out before it is called, so it can start a new run with a callback of
  // its own.
  std::exchange(m_rCallback, nullptr)(m_fPredictValue);
}

void Smoother::Start(float target, float time, Done done) {
  Reset();
  SetPredictValue(target);
  LerpTime = time;
  m_rCallback = std::move(done);
  // Update returns early for a value already at its target, so the callback has to be called here.
  if (IsOver()) Reset();
}

void Smoother::StartToTargetValue(float target, float full_range_time, Done done) {
  SetPredictValue(target);
  StartWith(target - CurValue, full_range_time, std::move(done));
}

void Smoother::StartWith(float delta, float full_range_time, Done done) {
  // Infinite for the unbounded range, which therefore takes no time.
  const float width = m_fMaxPreValue - m_fMinPreValue;
  m_fTotalDeltaValue = std::abs(delta) >= width ? Sign(width * delta) : delta;
  m_fCurLerpTime = 0;
  // In a range of 0 to 2 with a full time of 1 second, going from 0.5 to 2 takes 0.75 seconds.
  LerpTime = std::abs(m_fTotalDeltaValue) / width * full_range_time;
  m_rCallback = std::move(done);
}

void Smoother::ImmidSet(float target, Done done) {
  SetPredictValue(target);
  m_rCallback = std::move(done);
  Reset();
}

void Smoother::SyncFromOther(const Smoother& other) {
  Smoother copy = other;
  copy.m_rCallback = m_rCallback;
  copy.m_IsAutoRemove = m_IsAutoRemove;
  *this = std::move(copy);
}

std::string Smoother::ToString() const {
  return fmt::format("Cur {} Predict {}", FloatText(CurValue), FloatText(m_fPredictValue));
}

}  // namespace qx
