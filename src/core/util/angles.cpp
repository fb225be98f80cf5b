/*
 * Implements the angle, direction and interpolation helpers of GameUtil, and the packing of
 * positions into two integers. Headings are in degrees, with 0 along +z and 90 along +x, and
 * GetVectorAngle and GetAngleVector convert between them and directions. The functions keep no
 * state, except for SlerpAngleMemo, which remembers its last question and answer.
 */
#include <bit>

#include "core/game_util.h"
#include "core/util/float_compare.h"
#include "engine/base/numbers.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// Rounding can take the dot product of two unit vectors past 1.
float DegreesOfCosine(float cosine) { return std::acos(Clamp(cosine, -1, 1)) * kRadiansToDegrees; }

float TileOrigin(int tile) { return static_cast<float>(GameUtil::kTileSize * tile); }

}  // namespace

// Rounding down keeps the offset within a tile from being negative, also left of the origin. Each
// tile index gets 8 bits and so must lie in -128 to 127; the height gets 16 bits and counts steps
// up from 0.
void GameUtil::GetCompressedPosition(const Vector3& position, uint32_t& cell_xz, uint32_t& tile_and_height) {
  const int tile_x = FloorToInt(position.x / kTileSize), tile_z = FloorToInt(position.z / kTileSize);
  const uint32_t cell_x = FloorToInt((position.x - TileOrigin(tile_x)) / kCellSize);
  const uint32_t cell_z = FloorToInt((position.z - TileOrigin(tile_z)) / kCellSize);
  const uint32_t steps = CeilToInt(position.y / kCellHeight);
  cell_xz = cell_x << 16 | (cell_z & 0xFFFF);
  tile_and_height = (tile_x & 0xFFu) << 24 | (tile_z & 0xFFu) << 16 | (steps & 0xFFFF);
}

// Gives the low corner of the cell, not the exact point, and a height rounded up to a step. The
// casts to int8_t restore the sign: a byte of 0xFF is tile -1.
Vector3 GameUtil::GetDeCompressedPosition(uint32_t cell_xz, uint32_t tile_and_height) {
  return {
      kCellSize * static_cast<float>(cell_xz >> 16) + TileOrigin(static_cast<int8_t>(tile_and_height >> 24)),
      kCellHeight * static_cast<float>(tile_and_height & 0xFFFF),
      kCellSize * static_cast<float>(cell_xz & 0xFFFF) +
          TileOrigin(static_cast<int8_t>(tile_and_height >> 16))};
}

float GameUtil::GetVectorAngle(Vector3 direction, bool use_y) {
  direction = use_y ? Normalized(direction) : Get2DDir(direction);
  // The cosine alone can't tell left from right, so the sign of x decides: (1, 0, 0) gives 90 and
  // (-1, 0, 0) gives 360 - 90 = 270. Straight ahead comes out as 360 and is folded to 0 below.
  const float from_forward = DegreesOfCosine(direction.z);
  const float heading = direction.x > 0 ? from_forward : 360 - from_forward;
  return heading >= 360 ? heading - 360 : heading;
}

Vector3 GameUtil::GetAngleVector(float heading) {
  return {std::sin(heading * kDegreesToRadians), 0, std::cos(heading * kDegreesToRadians)};
}

// Going through vectors takes the short way round: halfway from 350 to 10 lies 0, not 180.
float GameUtil::GetSlerpAngle(float from, float to, float t) {
  return GetVectorAngle(Slerp(GetAngleVector(from), GetAngleVector(to), t));
}

float SlerpAngleMemo::operator()(float from, float to, float t) {
  // Comparing bits lets a NaN match itself, which comparing floats would not, and keeps 0 and -0
  // apart.
  const std::array asked{std::bit_cast<uint32_t>(from), std::bit_cast<uint32_t>(to),
                         std::bit_cast<uint32_t>(t)};
  if (!has_answer_ || asked != asked_) {
    answer_ = GameUtil::GetSlerpAngle(from, to, t);
    asked_ = asked;
    has_answer_ = true;
  }
  return answer_;
}

// Angles are whole numbers scaled by CALC_MUL and less than a full turn apart. From 350 to 10
// degrees the difference of -340 becomes 20.
int GameUtil::GetDeltaAngle(int start, int end) {
  constexpr int kHalfTurn = 180 * CALC_MUL;
  const int turn = end - start;
  return turn >= kHalfTurn ? turn - 2 * kHalfTurn : turn <= -kHalfTurn ? turn + 2 * kHalfTurn : turn;
}

// Expects unit vectors. Turns of less than about 8 degrees count as none.
float GameUtil::GetDeltaAngle(const Vector2& current, const Vector2& last) {
  const float cosine = Dot(current, last);
  return cosine > 0.99f ? 0 : DegreesOfCosine(cosine);
}

float GameUtil::Angle(const Vector3& from, const Vector3& to, const Vector3& normal, bool fix_angle) {
  const float angle = SignedAngle(from, to, normal);
  return fix_angle && angle < 0 ? angle + 360 : angle;
}

// Corrects by a single turn, so it suits angles from -360 to 720; 360 itself stays as it is.
float GameUtil::Angle0To360(float angle) {
  if (angle > 360) angle -= 360;
  return angle < 0 ? angle + 360 : angle;
}

// Limits are signed, while the angle goes in and comes out as 0 to 360. With limits of -30 and 30,
// 300 becomes -60, is held at -30 and returns as 330.
float GameUtil::ClampAngle(float angle, float min, float max) {
  angle = Clamp(angle > 180 ? angle - 360 : angle, min, max);
  return angle < 0 ? angle + 360 : angle;
}

Vector3 GameUtil::RotateAroundAxis(const Vector3& v, float degrees, const Vector3& axis) {
  return AngleAxis(degrees, axis) * v;
}

void GameUtil::SetTransformRot(Handle<SceneObject> node, float yaw) {
  if (!node) return;
  const Vector3 angles = node->LocalEulerAngles();
  node->SetLocalEulerAngles({angles.x, yaw > 180 ? yaw - 360 : yaw, angles.z});
}

// Expects a unit normal. Slopes under about 2.6 degrees count as level.
float GameUtil::GetNormalAngleToHori(const Vector3& normal) {
  return normal.y > 0.999f ? 0 : DegreesOfCosine(normal.y);
}

float GameUtil::GetNormalAngleToDestFoward(const Vector3& normal, const Vector3& forward) {
  return DegreesOfCosine(Dot(Get2DDir(normal), forward));
}

float GameUtil::GetNormalAngleToDestRight(const Vector3& normal, const Vector3& forward) {
  return GetNormalAngleToDestFoward(normal, Cross(kUp, forward));
}

Vector3 GameUtil::GetProjectVecToPlane(const Vector3& direction, const Vector3& unit_normal) {
  return Normalized(direction - Dot(direction, unit_normal) * unit_normal);
}

// Yields the downhill direction along the surface, not normalised: the normal (0.6, 0.8, 0) gives
// (0.64, -0.48, 0).
Vector3 GameUtil::GetFowardFromNormal(const Vector3& normal) {
  const Vector3 unit = Normalized(normal);
  return Cross(unit, Cross(Get2DDir(unit), unit));
}

bool GameUtil::Vector3Equals(const Vector3& a, const Vector3& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-4f)));
}

Vector3 GameUtil::LerpVector3(const Vector3& start, const Vector3& middle, const Vector3& end, float t,
                              float middle_t) {
  if (t < middle_t) return Lerp(start, middle, t / middle_t);
  // The lower bound avoids dividing by zero when middle_t is 1. With middle_t = 0.25, t = 0.625
  // lies halfway from middle to end.
  return Lerp(middle, end, (t - middle_t) / std::max(0.01f, 1 - middle_t));
}

// Rises quickly and flattens towards max: for max 10, a value of 5 gives 7.07, or 0.707 when
// normalised. Values above max are held there.
float GameUtil::SinInterSlerp(float max, float value, bool normalize) {
  if (max < 1e-6f) return value;
  return (normalize ? 1 : max) * std::sin(std::min(value, max) / max * (kPi / 2));
}

float GameUtil::GetLerpTime(const Vector3& point, const Vector3& start, const Vector3& end) {
  // Each axis yields its own t, and the point is on the line if they agree. From the origin to (2,
  // 4, 6), the point (1, 2, 3) gives 0.5; a point off the segment gives -1.
  const Vector3 t = (point - start) / (end - start);
  const bool on_line = FloatCompareExtend::EQ(t.x, t.y) && FloatCompareExtend::EQ(t.x, t.z);
  return on_line && t.x >= 0 && t.x <= 1 ? t.x : -1;
}

}  // namespace qx
