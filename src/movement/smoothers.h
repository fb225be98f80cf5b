#pragma once

#include "engine/math/vector.h"

// Each turns the distance from a unit's visual to its logic position into the step of one rendered frame, in
// metres. Logic frames and rendered frames do not keep time with each other, and without these it would show.
namespace qx {

class MoveXZSmoother {
 public:
  // Under way, a step differs from the last by about a tenth at most. Heights are ignored.
  float CalcSmoothMoveDist(const Vector3& target, const Vector3& origin, float max_step, bool sync_finished);
  float LastDeltaDist() const { return m_fLastDeltaDist; }
  void Reset() { m_fLastDeltaDist = 0; }

 private:
  float m_fLastDeltaDist = 0;
};

class MoveYSmoother {
 public:
  // `max_jump_step` is what the jump rises in this frame; negative on the way down.
  float CalcSmoothMoveDist(const Vector3& target, const Vector3& origin, bool jumping, float max_jump_step);
  float LastDeltaDist() const { return m_fLastDeltaDist; }
  void Reset() { m_fLastDeltaDist = 0; }

 private:
  float m_fLastDeltaDist = 0;
};

}  // namespace qx
