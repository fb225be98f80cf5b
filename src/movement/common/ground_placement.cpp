/*
 * Settles where a unit's capsule stands once a move has brought it near the ground. The height
 * under the feet is sampled first; it either starts a fall or becomes the target of the step. If
 * the move hit something, or the drop is large, a free place is sought around that target, and the
 * result is steadied against the last accepted step before the visual is moved. Logic position,
 * state flags and fall speed are then brought into line with the visual. The helpers use the
 * capsule unchecked, so they rely on the early return in ProcessCollisionOnGround.
 */
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/unit_access.h"

// Puts a unit down on the ground under it, clear of whatever it would overlap at that height.
namespace qx {
namespace {

// PushOut keeps one direction per collider in an array of this size, so no longer span may be
// handed to it.
constexpr size_t c_iMaxOverlapCount = 8;
using Overlaps = std::array<Handle<Collider>, c_iMaxOverlapCount>;

constexpr int kWalkBackSteps = 5;
// A step whose result points against it by more than this cosine is refused.
constexpr float kTurnedBack = -0.3f;
// Metres. Along a wall, a greater change from one step to the next is halved.
constexpr float kJolt = 0.05f;

// Cosine of the angle between the two as seen from above, so a difference in height does not
// count.
float Agreement(const Vector3& a, const Vector3& b) {
  return Dot(GameUtil::Get2DDir(a), GameUtil::Get2DDir(b));
}

// From 0, a next value of 0.2 gives 0.1, while 0.04 is taken as it is.
float Softened(float last, float next) {
  return std::abs(next - last) > kJolt ? Lerp(last, next, 0.5f) : next;
}

// The unit's capsule with its feet at a place in client coordinates.
Capsule StandingAt(const Vector3& feet, float height, float radius) {
  // With a height below two radii the upper centre would sink under the lower one. The maximum
  // makes both the same, which leaves a sphere.
  return {feet + kUp * radius, feet + kUp * std::max(height - radius, radius), radius};
}

// All that it takes to move a capsule out of some colliders.
struct PushOut {
  PushOut(const Capsule& probe, std::span<const Handle<Collider>> colliders) {
    std::array<Vector3, c_iMaxOverlapCount> directions;
    for (size_t i = 0; i < colliders.size(); ++i) {
      const std::optional<Penetration> penetration = Physics::ComputePenetration(probe, *colliders[i]);
      is_sound = is_sound && penetration;
      if (!penetration) continue;
      directions[i] = penetration->direction;
      sum += penetration->direction * penetration->distance;
    }
    // Pushes that fight each other are no way out. With 0.3 to the right and 0.1 to the left, the
    // sum is 0.2 to the right, which leads deeper into the second collider.
    is_sound =
        is_sound && std::ranges::none_of(directions, [&](const Vector3& out) { return Dot(sum, out) < 0; });
  }

  Vector3 sum;
  bool is_sound = true;  // The sum leads out of every one of them.
};

}  // namespace

// `below` serves only to clear PreJump at the end. A change of height outside the step range on an
// unblocked move leaves the visual where it is, but the state is still settled as standing.
void CommonMoveController::ProcessCollisionOnGround(const VisualStep& step, bool below) {
  if (!Capsule() || !m_rSloper || IsSwimming()) return;
  const Vector3 entry = VisualPos();
  const bool was_jumping = IsJumping();
  // A landing is measured from where the unit is now, so the height it jumped from has no say in
  // the step test below.
  if (was_jumping) m_vLastOnGroundPos = entry;

  const float gate = GetFallHeightGate();
  const std::optional<float> foot = SampleFootHeight();
  // Without ground, a walking unit begins to fall, while a jumping one simply goes on with its
  // jump.
  if (!was_jumping && (!foot || entry.y - *foot >= gate)) return Fall();
  if (!foot) return;

  const Vector3 target(entry.x, *foot + Capsule()->skin_width + 0.001f, entry.z);
  const float drop = std::abs(entry.y - target.y);
  const auto is_step = [gate](float height) { return height > 0.001f && height < gate; };
  const bool blocked = step.flags & (kCollidedSides | kCollidedAbove);
  if (blocked || is_step(drop) || is_step(std::abs(m_vLastOnGroundPos.y - target.y))) {
    // An unblocked unit that shifts by no more than half its radius goes straight to the target,
    // which spares it the overlap queries.
    const bool may_overlap = blocked || (drop > Capsule()->Radius() / 2 && drop < gate);
    const Placement placement = may_overlap ? PlaceAmongObstacles(step, target) : Placement{target};
    SetVisualPos(SteadyPlacement(step, placement));
    // In the other cases the logic keeps its own horizontal position, and only its height is taken
    // over below.
    if (blocked || placement.walked_back) Running().Pos = blocked ? VisualPos() : placement.position;
    if (s_bUseDebugSlopeFallLog) {
      WarnInFrame("t_fBottomY {} origY {} afterGroundPos {} _moveDist {}", *foot, step.origin.y, VisualPos(),
                  step.planned);
    }
  }

  m_vLastOnGroundPos = VisualPos();
  Running().Pos.y = m_vLastOnGroundPos.y;
  const bool grounded = Capsule()->IsGrounded();
  if (was_jumping) LandOnGround();
  Set(MoveStateType::OnGround, true);
  if (grounded && below) Set(MoveStateType::PreJump, false);
  SetFallSpeed(0);
  // Closes a fall only where one is open, so that ordinary steps add no order.
  if (Running().GetFallOrder() == ControlEvent::FallBegin) Running().AddOrder(ControlEvent::FallOver);
}

// Where the bottom of a small sphere comes to rest under the unit.
std::optional<float> CommonMoveController::SampleFootHeight() const {
  const Vector3 feet = VisualClientPos();
  const float radius = Capsule()->Radius(), probe_radius = radius * kProbeRadius;
  const int own_layer = Capsule()->Object().Layer();
  RaycastHit hit;
  if (!GameUtil::GetPlayerSampleStandHitResult(feet, MaskOf(own_layer, GameLayer::LAYER_TREE), probe_radius,
                                               2.5f * radius, 10, hit, true))
    return std::nullopt;
  const bool began_inside = hit.distance == 0;
  // The height of the sphere's lowest point, not of the contact. With a contact at 1.0, a normal
  // whose y is 0.8 and a probe radius of 0.2, the result is 0.96; on level ground it is the
  // contact itself.
  if (!began_inside && hit.collider->Kind() != ColliderKind::Sphere)
    return hit.point.y + (hit.normal.y - 1) * probe_radius;

  // A probe that began inside something, or met a sphere collider, gives way to a plain ray. If
  // that finds nothing either, the feet count as the ground, so nullopt is left for a probe
  // without any hit.
  const LayerMask layers = (SceneryLayers() | MaskOf(GameLayer::LAYER_ACTOR)) & ~MaskOf(own_layer);
  const auto ground = Physics::Raycast({feet + kUp * (2 * radius), kDown}, 100, layers, Triggers::Ignore);
  return ground ? ground->point.y : feet.y;
}

// Tries the target, then a slide to the side, then a walk back towards the origin. The target must
// already have its final height.
CommonMoveController::Placement CommonMoveController::PlaceAmongObstacles(const VisualStep& step,
                                                                          const Vector3& target) const {
  const CharacterController& capsule = *Capsule();
  const float radius = capsule.Radius();
  const LayerMask scenery = SceneryLayers() & ~MaskOf(capsule.Object().Layer());
  // Colliders on this layer do not make the target count as taken, but they do count as ground and
  // as obstacles for the place aside.
  const LayerMask obstacles = scenery & ~MaskOf(GameLayer::LAYER_TREEAIN);
  Overlaps buffer;
  const auto overlaps = std::span(buffer).first(CheckCapsuleOverlap(target, obstacles, buffer));
  if (overlaps.empty()) return {.position = target, .was_free = true};

  // A player must not be trapped by what others build around him.
  const bool only_pieces = std::ranges::all_of(overlaps, [](const Handle<Collider>& collider) {
    return collider->Object().Layer() == GameLayer::LAYER_PIECE;
  });
  const auto give_up = [&](LayerMask layers) -> Placement {
    if (only_pieces) return {target};
    return {.position = WalkBack(step.origin, target, layers), .walked_back = true};
  };

  // The probe is centred on the feet, so that it is pushed round low obstacles and not up onto them.
  const qx::Capsule probe = StandingAt(ToClient(target) + kDown * (capsule.Height() / 2), capsule.Height(),
                                       radius + capsule.skin_width);
  const PushOut push(probe, overlaps);
  const float agreement = Agreement(push.sum, step.planned);
  // Below -0.99 the push points within about 8 degrees of straight back, so there is no side to
  // slide to. Above 0 it leads the way the unit is going, and the target is kept.
  if (!push.is_sound || agreement < -0.99f) return give_up(obstacles);
  if (agreement > 0) return {target};

  // The push is across the step, so the unit slides along the obstacle.
  const float stride = GameUtil::Get2DMag(step.planned);
  // A slide is no longer than the step itself: a push of 0.3 on a stride of 0.1 moves the unit
  // 0.1. Without a stride the clamp would cancel the push, so it is left whole.
  Vector3 aside = target + (stride > 0 ? ClampLength(push.sum, stride) : push.sum);
  const auto ground = Physics::SphereCast({ToClient(aside) + kUp * (2 * radius), kDown}, radius, 5 * radius,
                                          scenery, Triggers::Ignore);
  if (ground && std::abs(ground->point.y - aside.y) <= capsule.step_offset)
    aside.y = ground->point.y + capsule.skin_width;

  // This refills the buffer that `overlaps` looks into, so `overlaps` must not be read from here
  // on. What depends on it, `only_pieces` and `push`, has been worked out before.
  const auto overlaps_aside = std::span(buffer).first(CheckCapsuleOverlap(aside, scenery, buffer));
  if (overlaps_aside.empty()) return {aside};
  if (Dot(Normalized(push.sum), Normalized(PushOut(probe, overlaps_aside).sum)) > 0.99f) return {target};
  return give_up(scenery);
}

// The last free place on the way from `origin`.
Vector3 CommonMoveController::WalkBack(const Vector3& origin, const Vector3& target, int layers) const {
  // Tries 0, 1/5 and so on up to 4/5 of the way and stops at the first blocked place. If 3/5 is
  // blocked the result is 2/5, and if the origin itself is blocked, the origin.
  Vector3 free = origin;
  int steps = 0;
  for (; steps < kWalkBackSteps; ++steps) {
    const Vector3 candidate = origin + (target - origin) * (static_cast<float>(steps) / kWalkBackSteps);
    if (IsBlockedAt(candidate, layers)) break;
    free = candidate;
  }
  if (s_bUseDebugSlopeFallLog)
    WarnInFrame("%%%%%%%%%%%%%%%%%%%%%% Can not seperate so Iterate Pos to seprate iterate Time is {}",
                steps);
  return free;
}

// Keeps a unit that presses into a corner from shaking to and fro.
Vector3 CommonMoveController::SteadyPlacement(const VisualStep& step, const Placement& placement) {
  MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  Vector3 made = placement.position - step.origin;
  const bool blocked = step.flags & (kCollidedSides | kCollidedAbove);
  if (blocked && placement.was_free && Agreement(made, step.planned) < kTurnedBack &&
      !IsBlockedAt(placement.position, MaskOf(GameLayer::LAYER_ACTOR))) {
    if (s_bUseDebugSlopeFallLog) WarnInFrame("set to orig not has overlap and has side or above collide");
    return step.origin;
  }
  // The same wish with a reversed result is the shaking itself. Both refusals return before the
  // step is remembered, so the next one is again compared with the last accepted step.
  if (Agreement(step.planned, axes.LastMoveDistOnGround) > 0.99f &&
      Agreement(made, axes.LastRealDeltaOnGround) < kTurnedBack) {
    if (s_bUseDebugSlopeFallLog) WarnInFrame("set to orig new delta is invalid frome last delta");
    return step.origin;
  }

  const Vector3 last = axes.LastRealDeltaOnGround;
  // The height is softened against 0 and not against the last step, so a rise of 0.2 along a wall
  // is made as 0.1.
  if (step.flags & kCollidedSides)
    made = {Softened(last.x, made.x), Softened(0, made.y), Softened(last.z, made.z)};
  axes.LastRealDeltaOnGround = made;
  axes.LastMoveDistOnGround = step.planned;
  return step.origin + made;
}

int CommonMoveController::CheckCapsuleOverlap(const Vector3& position, int layers,
                                              std::span<Handle<Collider>> found) const {
  return Physics::OverlapCapsule(StandingAt(ToClient(position), Capsule()->Height(), Capsule()->Radius()),
                                 found, layers, Triggers::Ignore);
}

// One slot is enough, since only the presence of an obstacle matters.
bool CommonMoveController::IsBlockedAt(const Vector3& position, int layers) const {
  Handle<Collider> obstacle;
  return CheckCapsuleOverlap(position, layers, {&obstacle, 1}) > 0;
}

}  // namespace qx
