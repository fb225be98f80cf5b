#pragma once

#include "engine/base/callback.h"
#include "engine/math/scalar.h"

namespace qx {

// Moves one value to a target at an even rate, by the engine's frame time. Times are seconds.
class Smoother {
 public:
  // Called once, with the final value, when a run ends.
  using Done = Callback<void(float)>;

  Smoother() = default;
  Smoother(float min, float max) { LimitValue(min, max); }

  float PredictValue() const { return m_fPredictValue; }
  void SetPredictValue(float target) { m_fPredictValue = Clamp(target, m_fMinPreValue, m_fMaxPreValue); }
  float MinPreValue() const { return m_fMinPreValue; }
  float MaxPreValue() const { return m_fMaxPreValue; }
  void LimitValue(float min, float max) { m_fMinPreValue = min, m_fMaxPreValue = max; }
  bool IsOver() const { return CurValue == m_fPredictValue; }
  // The progress of the run, from 0 to 1.
  float CurSlerpPart() const;
  bool IsAutoRemove() const { return m_IsAutoRemove; }
  void SetAutoRemove(bool remove) { m_IsAutoRemove = remove; }

  // Advances by one frame. False if it was at its target already.
  bool Update();
  // Finishes at once.
  void Reset();

  // Takes `time` whatever the distance. A run in progress first jumps to its own target.
  void Start(float target, float time, Done done = {});
  // These take `full_range_time` to cross the whole range, and less for less.
  void StartToTargetValue(float target, float full_range_time, Done done = {});
  void StartToMax(float full_range_time, Done done = {}) {
    StartToTargetValue(m_fMaxPreValue, full_range_time, done);
  }
  void StartToMin(float full_range_time, Done done = {}) {
    StartToTargetValue(m_fMinPreValue, full_range_time, done);
  }
  // Covers the last `delta` before the present target. A delta of the whole range or more counts as 1.
  void StartWith(float delta, float full_range_time, Done done = {});
  void ImmidSet(float target, Done done = {});

  // Everything but the callback and the auto-remove flag.
  void SyncFromOther(const Smoother& other);
  std::string ToString() const;

  float CurValue = 0;
  float LerpTime = 0.1f;

 private:
  static constexpr float kIdle = -1;

  Done m_rCallback;
  float m_fPredictValue = 0;
  float m_fCurLerpTime = kIdle, m_fTotalDeltaValue = kIdle;
  float m_fMinPreValue = std::numeric_limits<float>::lowest(),
        m_fMaxPreValue = std::numeric_limits<float>::max();
  bool m_IsAutoRemove = false;
};

}  // namespace qx
