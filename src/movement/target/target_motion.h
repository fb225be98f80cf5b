#pragma once

#include "engine/math/vector.h"

// Where a server-driven unit is at a given time. The server works it out in the same way, so the phases,
// their order and every truncation are fixed. Times are milliseconds, distances millimetres, and angles
// thousandths of a degree.
namespace qx {

// It speeds up from its start speed, then brakes from that start speed, and then goes at top speed. Without
// `use_acc` it keeps its start speed throughout.
struct TargetMotion {
  int GetSpeedToMaxTime() const;
  int GetSpeedToZeroTime() const;
  int GetDistWithAcc(int time) const;
  int GetDistWithDesc(int time) const;
  int CalcDestSpeed(int time) const;
  int GetMoveTime(const Vector3& start, const Vector3& target) const;
  // Under way it is never lower than `current`; the caller puts it on the ground.
  Vector3 CalcDestPos(int time, const Vector3& current, const Vector3& start, const Vector3& target) const;

  int start_speed = 0, max_speed = 0, acc = 0, desc = 0;
  bool use_acc = false;
};

// A turn on the spot, the shorter way. There is none without a speed, or to a negative angle.
struct TargetTurn {
  int GetFitRotTime() const;
  // -1 if there is no turn, or it has no start.
  int GetDestAngle(int time) const;

  int speed = 0, from = -1, to = -1;
};

}  // namespace qx
