#pragma once

#include "animation/anim_interfaces.h"
#include "animation/ik/ik_handlers.h"

namespace qx {

// What a character aims with, in certain states and actions of his upper body.
struct AimIKInfo {
  bool IsValid() const { return static_cast<bool>(AimTransform); }
  float SwitchSpeed() const;
  bool Select(int32_t state, int action_id) const;

  Handle<SceneObject> AimTransform;
  bool IsBone = false;  // If not, selecting it turns the node to the angles below.
  Vector3 AimTransformEuler;
  float SwitchDuration = 1;  // Seconds.
  std::vector<std::string> AnimationStateNameList;
  std::vector<int> AnimationIDList;
};

// Runs a character's aim and limb solvers after his animation. The limbs rest until somebody fades them in.
class RoleIKManager : public Component, public IIkInterface {
 public:
  void Init();
  bool IsReady() const { return m_bInited; }
  // Null until it is ready.
  AimHandler* Aim() { return m_bInited ? &m_rIKAimHandler : nullptr; }
  LimbHandler* LeftFoot() { return m_bInited ? &m_rIKLeftFootHandler : nullptr; }
  LimbHandler* RightFoot() { return m_bInited ? &m_rIKRightFootHandler : nullptr; }
  LimbHandler* LeftArm() { return m_bInited ? &m_rIKLeftArmHandler : nullptr; }
  LimbHandler* RightArm() { return m_bInited ? &m_rIKRightArmHandler : nullptr; }

  void SetAimIKTargetPos(const Vector3& target) override;
  void SetAimIKLimitAngle(float max, float min) override { AimIKAngleMax = max, AimIKAngleMin = min; }
  void ResetIKInterface() override {}
  // The aim node blends over to the first setting that fits, or to the default.
  void SelectAimIKInfo(int32_t state, int action_id);
  // Starts fetching the settings that SelectAimIKInfo reads, for a call that comes a while later.
  void PrefetchSelection() const;
  // Pulls the aim target back within the limit angles. It runs only on request.
  void UpdateAimIKLimit();

  void LateUpdate() override;
  void OnDisable() override;

  Handle<AimSolver> m_rAimIK;
  Handle<LimbSolver> m_rLeftFootIK, m_rRightFootIK, m_rLeftArmIK, m_rRightArmIK;
  float AimIKAngleMax = 45, AimIKAngleMin = -45;
  Handle<SceneObject> AimTransform;  // What the solver aims; it follows the selected setting's node.
  AimIKInfo DefaultAimIKInfo;
  std::vector<AimIKInfo> PoseAimIKInfo;
  Vector3 AnimatedSwingDirection = kForward;  // Where the animation aims by itself, in the model's space.

 private:
  static constexpr int kDefaultInfo = -1;

  std::array<IKHandler*, 5> Handlers();
  const AimIKInfo& Info(int index) const;
  void UpdateAimSwing();
  void UpdateAimIKInfo();

  AimHandler m_rIKAimHandler;
  LimbHandler m_rIKLeftFootHandler, m_rIKRightFootHandler, m_rIKLeftArmHandler, m_rIKRightArmHandler;
  bool m_bInited = false;
  int CurrentAimIKInfo = kDefaultInfo, PreviousAimIKInfo = kDefaultInfo;
  float CurrentAimIKLerpTimer = 1;
};

}  // namespace qx
