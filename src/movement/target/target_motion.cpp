/*
 * Computes position, speed and heading from elapsed time alone, so the same inputs give the same
 * answer at any moment. The phase times come first, the distance covered follows from them, and
 * CalcDestPos lays that distance along the line from start to target. GetMoveTime goes the other
 * way, from distance to time.
 */
#include "movement/target/target_motion.h"

#include "core/game_util.h"

namespace qx {
namespace {

// Both terms are truncated separately. Speed 1000 and acceleration 2000 over 500 ms give 500 + 250
// = 750.
int AccFomularDist(int speed, int acceleration, int time) {
  const double half = static_cast<double>(static_cast<float>(acceleration) * 0.5f);
  return TruncateToInt(static_cast<double>(speed) * time / 1000) + TruncateToInt(half * time * time / 1e6);
}

int LevelLength(const Vector3& start, const Vector3& target) {
  return TruncateToInt(GameUtil::DistanceWithoutY(start, target) * 1000);
}

int UniformSpeed(const TargetMotion& motion) {
  return motion.use_acc ? motion.max_speed : motion.start_speed;
}

}  // namespace

int TargetMotion::GetSpeedToMaxTime() const {
  return acc == 0 || !use_acc ? 0 : TruncateToInt(static_cast<float>(max_speed - start_speed) * 1000 / acc);
}

int TargetMotion::GetSpeedToZeroTime() const {
  return desc == 0 || !use_acc ? 0 : TruncateToInt(static_cast<float>(start_speed) * 1000 / desc);
}

// Time beyond the phase adds nothing. Without `use_acc` the phase lasts 0 ms and covers 0.
int TargetMotion::GetDistWithAcc(int time) const {
  return AccFomularDist(start_speed, acc, std::min(GetSpeedToMaxTime(), time));
}

int TargetMotion::GetDistWithDesc(int time) const {
  return AccFomularDist(start_speed, -desc, std::min(GetSpeedToZeroTime(), time));
}

int TargetMotion::CalcDestSpeed(int time) const {
  if (!use_acc) return start_speed;
  return TruncateToInt(
      std::min<double>(max_speed, start_speed + std::trunc(static_cast<double>(acc) * time / 1000)));
}

// At a uniform 2000, a way of 5000 takes 2500 ms. If the target falls within a phase, that phase
// is counted in full.
int TargetMotion::GetMoveTime(const Vector3& start, const Vector3& target) const {
  const int length = LevelLength(start, target), speeding = GetSpeedToMaxTime(),
            braking = GetSpeedToZeroTime();
  if (length < 1) return 0;
  const int after_speeding = length - GetDistWithAcc(speeding),
            rest = after_speeding - GetDistWithDesc(braking);
  if (after_speeding < 0) return speeding;
  if (rest < 0 || UniformSpeed(*this) < 1) return speeding + braking;
  return speeding + braking + TruncateToInt(static_cast<float>(rest) / UniformSpeed(*this) * 1000);
}

Vector3 TargetMotion::CalcDestPos(int time, const Vector3& current, const Vector3& start,
                                  const Vector3& target) const {
  int64_t covered = GetDistWithAcc(time);
  if (const int rest = time - GetSpeedToMaxTime(); rest >= 0) {
    covered += GetDistWithDesc(rest);
    covered += int64_t{std::max(rest - GetSpeedToZeroTime(), 0)} * UniformSpeed(*this) / 1000;
  }
  const int length = LevelLength(start, target);
  if (covered > length) return target;

  Vector3 position = start + GameUtil::Get2DDir(target - start) * static_cast<float>(covered) / 1000.0f;
  // Height follows the share of the way covered; the length test avoids dividing by zero.
  if (length >= 1) position.y = std::max(current.y, start.y + (target.y - start.y) * covered / length);
  return position;
}

int TargetTurn::GetFitRotTime() const {
  if (speed < 1 || to < 0) return 0;
  return TruncateToInt(std::abs(static_cast<float>(GameUtil::GetDeltaAngle(from, to)) / speed) * 1000);
}

int TargetTurn::GetDestAngle(int time) const {
  if (speed < 1 || from < 0 || to < 0) return -1;
  if (time >= GetFitRotTime()) return to;
  // From 0 to 90000 at 180000 takes 500 ms, so at 250 ms the angle is 45000.
  return from + (GameUtil::GetDeltaAngle(from, to) >= 1 ? 1 : -1) * (speed * time / 1000);
}

}  // namespace qx
