#pragma once

#include <array>

#include "engine/base/callback.h"
#include "engine/physics/physics.h"

namespace qx {

// Ties a hit that the client learns of from outside to a collider of its own scene: a short ray on one layer
// that comes from behind the hit position along the hit's direction. The unit that queues it runs it once the
// physics scene has taken the frame's moves.
class AsyncHitSceneColliderCalculater {
 public:
  using OnCompleteCallback = Callback<void(Handle<Collider>)>;

  AsyncHitSceneColliderCalculater(uint64_t clientObjectId, const Vector3& position, const Vector3& dir,
                                  int layer, float offset, OnCompleteCallback calculateOnComplete)
      : HittedClientObjectId(clientObjectId),
        HitPosition(position),
        HitDir(dir),
        Layer(layer),
        Offset(offset),
        CalculateOnComplete(std::move(calculateOnComplete)) {}

  // The ray starts `Offset` times the direction's length behind the hit, and is `Offset` metres long. It
  // hands on the nearest collider that is solid or a tree's trigger; none if there is none, or the layer lies
  // outside 0 to 31.
  void StartCalculate() const;
  void OnComplete(Handle<Collider> collider) const {
    if (CalculateOnComplete) CalculateOnComplete(collider);
  }

  uint64_t HittedClientObjectId = 0;  // For the caller.
  Vector3 HitPosition;                // In server coordinates.
  Vector3 HitDir;
  int Layer = 0;
  float Offset = 0;  // Metres.
  OnCompleteCallback CalculateOnComplete;

 private:
  static inline std::array<RaycastHit, 8> HittedColliderResult;
};

}  // namespace qx
