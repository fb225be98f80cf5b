#pragma once

#include <array>

#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "interaction/combat/delay_bind_object_mapping.h"

namespace qx {

class Trail;
class UnitBase;

enum class BowArrowState {
  Firing,     // In flight.
  Recycling,  // Stuck in or lying on something, for a while.
  Recycle,    // Going back to the resource cache; passes on to Stop at once.
  Stop,       // Idle in the cache.
};

// A pooled arrow. Once fired it flies by itself on a ballistic path, tests each frame's stretch of it with a
// ray, and on the first hit that counts sticks or breaks, reporting the hit through its shooter. A stuck
// arrow stays for a while, and falls when what it stuck in goes. Positions are in client coordinates.
class BowArrowBase : public Component, public IDelayBindObject {
 public:
  // The offset from the launch after `timer` seconds, for a launch speed and a downward acceleration.
  static Vector3 GetPostion(float timer, const Vector3& dir, float power, float gravity);

  void Fire(UnitBase* unit, int skillID, int arrowID, int castIndex, float firePower,
            const Vector3& originPos, const Vector3& targetPos, float g, float recycleDuration,
            float maxLifeCycle, float arrowSize, float rand, float brokenPrecent, uint64_t uniqueID);
  // A trail from "Particles/Particles_Common/", which fades where the arrow stops.
  void AttachTrail(const std::string& trailName);
  void DestroyArrow() { SwitchArrowState(BowArrowState::Recycle); }
  // Goes back to the cache, and gives the path of the arrow's template.
  std::string Prebind() override;

  void Update() override;

  Handle<UnitBase> Owner;
  int SkillID = 0, ArrowID = 0, CastIndex = 0;
  BowArrowState ArrowState = BowArrowState::Stop;
  float G = 9.8f;   // Metres a second squared.
  float Timer = 0;  // Of the flight, or of the fall.
  bool IsEnableGravity = false;
  float FirePower = 0;  // Metres a second.
  float Rand = 0;
  // The arrow breaks when its random value is no more than this.
  float BrokenPercent = -1;
  Vector3 OriginPos, TargetPos, FireDir;
  float MaxLifeCycle = 30, LifeCycleTimer = 0;   // Seconds in flight.
  float RecycleTimer = 0, RecycleDuration = 10;  // Seconds that a stopped arrow stays.
  std::array<RaycastHit, 8> HitInfos;
  RaycastHit HitInfo;
  float ArrowSize = 0.5f;  // From its origin to its tip, in metres.
  Handle<Trail> CurrentTrailRenderer;
  // It stuck in something other than a unit, and watches whether that is still there.
  bool EnabledHoldHittedPoint = false;
  uint64_t UniqueID = 0;  // 0 for none.

  void SwitchArrowState(BowArrowState newState);

 private:
  // What a hit comes to: nothing, so that the next one is looked at, or the state to switch to.
  struct Outcome {
    BowArrowState state;
    Vector3 rest;  // Where a stuck arrow comes to rest.
    Handle<SceneObject> holder;
  };

  void FlightStep(float dt);
  void LifeCycleStep(float dt);
  void RecyclingStep(float dt);
  std::optional<Outcome> Judge(UnitBase& owner, const RaycastHit& hit, const Vector3& direction);
  void CheckTrail();
};

}  // namespace qx
