#include "core/game_manager.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/unit_access.h"

// A unit in the air has touched something that it cannot stand on: a ledge, a steep face, or another unit.
namespace qx {
namespace {

// Degrees from which the ground itself shows the way down.
constexpr float kSlidingSlope = 10;

}  // namespace

std::pair<Vector3, float> CommonMoveController::WayOffContact(const Contact& contact) const {
  const StepPlane* highest = HighestStepPlane();
  if (!highest) return {kZero, 0};
  const Vector3 feet = VisualClientPos();
  for (const StepPlane* plane : {highest, GetStepPlane(GroundDesc::StepType::Center)}) {
    if (GameUtil::GetNormalAngleToHori(plane->Normal) > kSlidingSlope)
      return {plane->Normal, feet.y - plane->Position.y};
  }

  const float drop = feet.y - highest->Position.y;
  if (Distance(contact.point, feet) >= 0.001f) {
    const bool bears = !contact.collider || GameUtil::IsObjectCanStayAbove(contact.collider->Object());
    const bool is_on_top = !bears && GameUtil::DistanceWithoutY(feet, contact.point) < 0.001f;
    return {is_on_top ? Running().MoveDirV() : feet - contact.point, bears ? 0 : drop};
  }

  // The contact tells no direction, so look for the scenery that the capsule hangs on.
  const float height = Capsule()->Height();
  const auto hit = Physics::SphereCast({feet + kUp * height, kDown}, Capsule()->Radius() * kProbeRadius,
                                       2 * height, SceneryLayers(), Triggers::Ignore);
  if (!hit) return {Running().MoveDirV(), drop};
  const Vector3 away = feet - hit->point;
  return {GameUtil::Get2DMag(away) < 0.001f ? Running().MoveDirV() : away, away.y};
}

void CommonMoveController::ProcessCollisionFall(VisualStep& step, const Contact& contact) {
  const auto [way, drop] = WayOffContact(contact);
  const bool is_falling = drop > GetFallHeightGate();
  Vector3 direction = GameUtil::Get2DDir(way);
  // A falling unit keeps its own course, and is not thrown back.
  const Vector3 course = GameUtil::Get2DDir(step.planned);
  if (is_falling && course != kZero && Dot(direction, course) <= 0) direction = course;

  const float speed = PropertyF(*Owner(), ActPropDef::FallSpeed, GameManager::GetGravity() * 1000) / 1000;
  const Vector3 fall = kDown * speed * Time::Delta();
  const CollisionFlags flags = DoAdditiveMoveDeltaPos(step, direction * Length(step.planned) + fall);
  if (IsCrossWall(step.origin, VisualPos())) {
    SetVisualPos(step.origin);
    if (s_bUseDebugSlopeFallLog)
      WarnInFrame("AdditiveMove Cross the wall set to orig {} moveDist {} Add Delta {}", step.origin,
                  step.planned, direction);
  } else {
    step.flags |= flags;
  }

  // A unit that makes no way down is forced past what holds it, though never into the scenery.
  Vector3 made = VisualPos() - step.origin;
  const bool is_held = is_falling ? speed > 0 && made.y >= 0 : Length(made) < 0.0001f && IsJumping();
  if (const Vector3 forced = Flattened(made) + fall;
      is_held && !IsBlockedAt(step.origin + forced, SceneryLayers())) {
    made = forced;
    SetVisualPos(step.origin + made);
  }
  // Near the top of a jump it would tremble.
  if (speed < 1 && made.y * m_vLastFinalDelta.y < 0)
    SetVisualHeight(step.origin.y + Sign(m_vLastFinalDelta.y) * 0.01f);

  // Otherwise the next frame would draw the unit back to where it slid from.
  Running().Pos = VisualPos();
}

// A second move within the frame, which together with the first goes no further than was planned.
CollisionFlags CommonMoveController::DoAdditiveMoveDeltaPos(const VisualStep& step, const Vector3& motion) {
  const CollisionFlags flags = Capsule()->Move(motion);
  SetVisualPos(step.origin + ClampLength(VisualPos() - step.origin, Length(step.planned)));
  return flags;
}

}  // namespace qx
