#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/ground/sloper.h"
#include "movement/unit_access.h"

// What a move of the capsule means: that the unit walks, lands, slides off something, or starts to fall.
namespace qx {
namespace {

using StepType = GroundDesc::StepType;

// Metres above the ground within which a walking unit is simply put down on it.
constexpr float kSettleHeight = 0.05f;
constexpr size_t kMostContactHits = 8;

float SlopeOf(const StepPlane* plane) { return plane ? GameUtil::GetNormalAngleToHori(plane->Normal) : 0; }

}  // namespace

Vector3 CommonMoveController::CollisionProcess(VisualStep& step) {
  if (!Capsule() || !Owner()->GetActorProperty()) return step.planned;
  const bool grounded = Capsule()->IsGrounded();
  Set(MoveStateType::OnGround, grounded);
  if (!grounded) Set(MoveStateType::PreJump, false);

  const bool has_footing = grounded || step.flags & kCollidedBelow;
  const Vector3 drift =
      has_footing ? ProcessHasCollisionBelowOrOnGround(step) : ProcessNoCollisionBelow(step);
  if (step.flags & kCollidedSides) {
    Running().Pos = VisualPos();
    if (Running().IsOrderMotionless()) return Running().Pos - m_rCurSimulateRunningData.Pos;
  }
  return step.planned + drift;
}

Vector3 CommonMoveController::ProcessHasCollisionBelowOrOnGround(VisualStep& step) {
  if (!m_rSloper) {
    // The logic would sink ever faster, and the visual be flung about whenever a record brought it back.
    if (!IsJumping()) RestAtVisualHeight();
    return kZero;
  }
  const bool below = step.flags & kCollidedBelow;
  const bool is_taking_off = Running().FallSpeed < 0 && step.planned.y <= 0 && !(step.flags & kCollidedAbove);
  bool may_stand = true;
  if (IsJumping() && is_taking_off) {
    may_stand = false;
    if (step.flags & kCollidedSides) SetVisualPos(step.origin + kUp * step.planned.y);
  } else if (IsJumping()) {
    may_stand = SettleAirborneContact(step);
  } else if (!is_taking_off && IsAboveGroundAhead()) {
    // The capsule rolls down edges and rests on slopes by itself. Placing it would push it into them.
    may_stand = false;
    if (Has(MoveStateType::OnGround)) RestAtVisualHeight();
  }

  const Vector3 drift = ProcessInWaterFall(may_stand);
  if (may_stand) ProcessCollisionOnGround({step.origin, step.planned + drift, step.flags}, below);
  if (s_bUseDebugSlopeFallLog && GameUtil::Get2DMag(step.planned) > 0.001f)
    WarnInFrame("444444444444444444444444 ProcessHasCollisionBelowOrOnGround \n {} t_bNeedProcess {}",
                step.planned, may_stand);
  return drift;
}

void CommonMoveController::RestAtVisualHeight() {
  Running().FallSpeed = 0;
  Running().Pos.y = VisualPos().y;
}

bool CommonMoveController::IsAboveGroundAhead() const {
  const StepPlane *ahead = GetStepPlane(), *center = GetStepPlane(StepType::Center);
  return ahead && center && VisualPos().y - std::min(ahead->Position.y, center->Position.y) >= kSettleHeight;
}

// True if the unit may land where it is. Otherwise it has been moved on.
bool CommonMoveController::SettleAirborneContact(VisualStep& step) {
  const StepPlane* highest = HighestStepPlane();
  unsafe_footing_ = nullptr;
  if (CanStayOn(highest, step) || (m_bFixingNextProtoData && !Owner()->IsLocalPlayer())) return true;
  if (highest) unsafe_footing_ = highest->StepBasedSceneObject;

  std::optional<Contact> contact = GetCollideInfo();
  if (contact) {
    const float slope = std::max(SlopeOf(highest), GameUtil::GetNormalAngleToHori(contact->normal));
    const bool bears = !contact->collider || GameUtil::IsObjectCanStayAbove(contact->collider->Object());
    if (slope < Capsule()->slope_limit && bears) return true;
  } else if (s_bUseDebugSlopeFallLog) {
    WarnInFrame("*****************************================> Y {}", VisualPos().y);
  }
  ProcessCollisionFall(step, contact.value_or(Contact{VisualClientPos()}));
  return false;
}

const StepPlane* CommonMoveController::HighestStepPlane() const {
  if (!m_rSloper) return nullptr;
  const std::span<const StepPlane> planes = m_rSloper->OwnerGroundDesc().GetUniqueStepPlanes();
  if (planes.empty()) return nullptr;
  return &*std::ranges::max_element(planes, {}, [](const StepPlane& plane) { return plane.Position.y; });
}

bool CommonMoveController::CanStayOn(const StepPlane* highest, const VisualStep& step) const {
  if (!highest) return true;
  const CharacterController& capsule = *Capsule();
  const StepPlane& center = *GetStepPlane(StepType::Center);
  const float radius = capsule.Radius(), slope = SlopeOf(highest);

  // On a slope the capsule touches with its side, and its foot hangs above the ground.
  const bool is_one_surface = highest->StepBasedSceneObject == center.StepBasedSceneObject;
  const float hang = is_one_surface ? radius / std::cos(slope * kDegreesToRadians) - radius : 0;
  const float gate = GetOwnerPosToStepPosDistGate(step.flags & kCollidedBelow, VisualPos() - step.origin);
  const float clearance = VisualPos().y - highest->Position.y;
  if (clearance - capsule.skin_width > std::max(gate, hang) || clearance < -0.0001f) return false;

  // The more of the unit is over a drop, the more level its foothold must be.
  const float overhang = highest->Position.y - center.Position.y;
  float tolerance = overhang > radius ? 1 - GameUtil::SinInterSlerp(2 * radius, overhang, true) : 1;
  if (tolerance < 0.01f) tolerance = 0.1f;
  return slope < tolerance * (capsule.slope_limit - 0.1f);
}

float CommonMoveController::GetOwnerPosToStepPosDistGate(bool below, const Vector3& move) const {
  if (below && !Capsule()->IsGrounded()) return kSettleHeight;
  if (GameUtil::Get2DMag(move) > 0.01f) return std::max(Capsule()->step_offset, move.y);
  return m_rSloper->OwnerPosToStepPlanePosDistGate;
}

// Sums up what a small sphere meets on its way down from the unit's feet.
std::optional<CommonMoveController::Contact> CommonMoveController::GetCollideInfo() const {
  const Vector3 feet = VisualClientPos();
  const float radius = Capsule()->Radius() * kProbeRadius;
  const Vector3 start = feet + kUp * radius;
  std::array<RaycastHit, kMostContactHits> buffer;
  const std::span hits = std::span(buffer).first(
      Physics::SphereCastAll({start, kDown}, radius, buffer, m_rSloper->OwnerSphereCastDist,
                             Owner()->GetDetectLayer(), Triggers::Ignore));
  if (hits.empty()) return std::nullopt;
  std::ranges::sort(
      hits, [](const auto& a, const auto& b) { return GameUtil::CompareCollideResultByDistance(a, b) < 0; });

  std::optional<Vector3> nearest, on_triangle;
  Vector3 blended;
  for (const RaycastHit& hit : hits) {
    // What the sphere met must be something that a unit may stand on or be held by.
    if (!hit.collider) continue;
    Vector3 normal = hit.normal;
    if (hit.distance > 0 && Length(hit.point) > 0.001f) {
      if (!nearest || Distance(hit.point, feet) < Distance(*nearest, feet)) nearest = hit.point;
    } else {
      // The sphere began inside, so the hit itself tells nothing.
      nearest = feet;
      if (Vector3 a, b, c; GameUtil::GetTriangleVertsFromCollideHitResult(hit, a, b, c)) {
        normal = GameUtil::GetTriangleNormal(a, b, c);
        if (const auto depth = Plane::Through(a, normal).Raycast({start, -normal}))
          on_triangle = start - normal * *depth;
      }
      const int layer = hit.collider->Object().Layer();
      if (layer == GameLayer::LAYER_ACTOR || layer == GameLayer::LAYER_PLAYER) normal = -Running().MoveDirV();
    }
    blended = blended == kZero ? normal : Slerp(blended, normal, 0.5f);
  }

  if (!nearest) return std::nullopt;
  const Contact contact{on_triangle.value_or(*nearest), blended, hits[0].collider};
  if (GameUtil::GetNormalAngleToHori(blended) < 1 && Distance(contact.point, feet) < 0.01f)
    return std::nullopt;
  return contact;
}

Vector3 CommonMoveController::ProcessNoCollisionBelow(const VisualStep& step) {
  unsafe_footing_ = nullptr;
  if (IsSwimming()) {
    bool may_stand = false;
    const Vector3 drift = ProcessInWaterFall(may_stand);
    if (!GetCurrentWaterFall() && IsJumping()) LandOnGround();
    return drift;
  }

  const float height = VisualPos().y;
  if (!IsJumping()) {
    FallOrSettle(step);
  } else if (step.flags & kCollidedAbove) {
    Running().Pos = VisualPos();
  } else if (Running().FallSpeed == kApexHoldSpeed && Running().Pos.y - height > kSettleHeight) {
    SetVisualHeight(Lerp(height, Running().Pos.y + 0.01f, 0.3f));
  }
  return kZero;
}

// A walking unit has lost touch with the ground. Between the two outcomes, the next frames decide.
void CommonMoveController::FallOrSettle(const VisualStep& step) {
  const StepPlane* center = GetStepPlane(StepType::Center);
  if (!center) return;
  const Vector3 feet = VisualClientPos();
  const float gate = GetFallHeightGate();
  const auto is_far_below = [&](const StepPlane* plane) {
    const Vector3 rise = feet - plane->Position;
    return Normalized(rise).y > 0.98f && Length(rise) > gate;
  };
  if (std::ranges::all_of(m_rSloper->OwnerGroundDesc().GetStepPlanes(), is_far_below)) return Fall();
  if (feet.y - std::min(center->Position.y, GetStepPlane()->Position.y) > kSettleHeight) return;

  ProcessCollisionOnGround(step, true);
  m_rCurSimulateRunningData.FallSpeed = 0;
  Running().Pos.y = VisualPos().y;
  SetFallSpeed(0);
}

}  // namespace qx
