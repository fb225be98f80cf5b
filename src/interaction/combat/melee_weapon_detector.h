#pragma once

#include <array>

#include "animation/state_machine/state_machine_behaviour.h"
#include "engine/base/callback.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace qx {

class BoxCollider;
class UnitBase;

// Sweeps a weapon's box through the scene while a swing's window is open, from where its centre was at the
// last step to where it is now, and hands what it meets to its owner, who reports each target once a cast.
// It decides nothing about damage. Clip events of the attack open the windows.
class MeleeWeaponDetector : public Component, public ContactListener {
 public:
  // Each hit that counts and does not end the window: the object hit, where, and the way the weapon moved.
  using OnHitCallback = Callback<void(Handle<SceneObject>, Vector3, Vector3)>;

  // Also checks the box: only the local player's weapons keep theirs on, as a trigger.
  void BindOwner(UnitBase* owner, int index);
  void BindSkillInfo(int skillID, int castIndex, int maxHitCount, float rand);
  void RegistHitCallback(OnHitCallback callback) { m_rOnHitCallback = std::move(callback); }
  void ClearHitCalback() { m_rOnHitCallback = nullptr; }
  // The centre of the box in world space; zero without a box.
  static Vector3 GetWeaponCenterPosition(const BoxCollider* boxCollider);
  // Opens a window of that many seconds, with no hits counted yet, and takes the first step at once.
  void StartDetect(float duration);
  // One step, which sweeps only while a window is open.
  void UpdateDetect() { DetectStep(DetectorIsEnabled); }
  // Closes the window. The centre of the last step stays.
  void ResetDetector();
  // Windows follow clip events, not the times of animation states, so these take what states tell and do
  // nothing with it.
  void InitDetector(int /*nameHash*/, float /*enableDetectNormalizedTime*/,
                    float /*disableDetectNormalizedTime*/) {}
  void DetectorUpdate(float /*normalizedTime*/, float /*enableDetectNormalizedTime*/,
                      float /*disableDetectNormalizedTime*/, int /*nameHash*/) {}

  void Update() override;
  void OnDisable() override { ResetDetector(); }
  void OnTriggerEnter(Collider& /*other*/) override { DetectStep(DetectorIsEnabled); }

  Handle<UnitBase> DetectorOwner;
  Handle<BoxCollider> DetectCollider;
  std::array<RaycastHit, 10> HittedColliderResult;
  Vector3 LastBoxCenterPosition;  // World space.
  OnHitCallback m_rOnHitCallback;
  int Index = 0;
  int SkillID = -1, CastIndex = -1;
  int MaxHitCount = 1;  // Hits counted in one window. Water and terrain are never counted.
  float Rand = 0;       // Passed on with every report.
  bool DetectorIsEnabled = false;
  float Duration = 0, Timer = 0;  // Seconds.
  int HittedCounter = 0;

 private:
  // Finds the box once, and switches it on as a trigger for the local player or off for anyone else.
  BoxCollider* CheckCollider();
  void DetectStep(bool enabled);
  void CheckByBox(UnitBase& unit, BoxCollider& box, int detectLayer);
  // Whether the owner took the hit as one that counts. A hit on a body part moves `point` onto the part.
  bool Report(UnitBase& unit, BoxCollider& box, const RaycastHit& hit, SceneObject& hit_object, int layer,
              Vector3& point, const Vector3& direction);
};

// Marks a weapon model for the content that expects it. It does nothing.
class MeleeWeaponDetectorInfo : public Component {};

// On the states of an attack: tells the unit's detector where the state has got to. Detection follows clip
// events, so the detector takes no action on it.
class MeleeWeaponAnimationEventBehaviour : public QXStateMachineBehaviour {
 public:
  void QXOnStateEnter(Animator& animator, int layer) override;
  void QXOnStateExit(Animator& /*animator*/, int /*layer*/) override { UpdateDetector(); }
  void QXOnStateUpdate(Animator& /*animator*/, int /*layer*/) override { UpdateDetector(); }

  float EnableDetectNormalizedTime = 0, DisableDetectNormalizedTime = 1;
  int DetectorIndex = 1;
  Handle<UnitBase> CurrentUnit;

 private:
  void UpdateDetector();
};

}  // namespace qx
