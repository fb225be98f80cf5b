#include "engine/physics/character_controller.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/bullet/capsule_mover.h"
#include "engine/physics/bullet/collider_tree.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(CharacterController, CapsuleShaped) {
  type.Field("skinWidth", &CharacterController::skin_width)
      .Field("stepOffset", &CharacterController::step_offset)
      .Field("slopeLimit", &CharacterController::slope_limit);
}

float CharacterController::LeastFloorNormal() const {
  if (!(slope_limit == measured_slope_limit_)) {
    measured_slope_limit_ = slope_limit;
    least_floor_normal_ = std::cos(Clamp(slope_limit, 0, 89) * kDegreesToRadians) - 1e-4f;
  }
  return least_floor_normal_;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  if (!IsRunning() || !std::isfinite(SqrLength(motion) + skin_width + step_offset + slope_limit)) return 0;
  // The move's neighbourhood lies about where the last one did. The trail arrives while the proxy's pose is
  // found, and its nodes while the move sets out.
  Prefetch(&trail_, sizeof trail_);
  physics::Proxy& proxy = GetProxy();
  // The move begins by measuring the capsule's shape, which lies apart on the heap: it arrives while the
  // pose is found. The proxy's line that holds the pointer is the one that finding the pose reads first.
  Prefetch(proxy.latest_shape, sizeof(btCapsuleShape));
  btMatrix3x3 turn;
  const physics::Placed start = proxy.Present(&turn);
  if (!start.shape) return 0;
  physics::ColliderTree::Instance().PrefetchTrail(trail_);
  // Placing it afterwards reads its leaf first, which the move gives time to arrive.
  if (proxy.IsPlaced()) proxy.tree->PrefetchLeaf(proxy.leaf);

  const physics::MoveResult result = physics::MoveCapsule(*this, start, physics::ToBullet(motion));
  Object().SetPosition(physics::FromBullet(physics::ToBullet(Object().Position()) + result.offset));
  // Moving turned and scaled nothing, so the pose is made from the rotation read at the start.
  physics::ColliderTree::Instance().Place(
      proxy, proxy.PresentAt(btTransform(turn, physics::ToBullet(Object().Position()))));
  return last_flags_ = result.flags;
}

}  // namespace qx
