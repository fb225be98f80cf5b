#pragma once

#include "animation/anim_interfaces.h"
#include "animation/smoother.h"
#include "animation/update_order.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace qx {

class ActorProperty;
class AnimController;
class Animator;
class PlayableGraphHandler;
class QXAnimationSet;
class QXAnimatorControllerResource;
class QXAnimatorSimulater;
class RoleIKManager;
enum class ActPropDef;

// The animation of a character's model: it runs the state machine, weights the mix layers, and turns the
// unit's actions into parameters. It is inert until Init.
class AnimManagerNew : public Component,
                       public IAnimParamModifier,
                       public IAnimControlInterface,
                       public ClipEventReceiver {
 public:
  AnimManagerNew();
  ~AnimManagerNew() override;

  // Binds it to a unit, and starts afresh if it has served another.
  void Init(uint64_t dig_guid);
  // Lets go of the unit, of its clips and of any delayed steps: for a model that is put away.
  void Uninit();
  bool IsValid() const { return m_bInited; }
  UnitBase* Owner();
  Handle<Animator> CurrentAnimator() const { return m_rAnimator; }
  IIkInterface* GetIKInterface() const;
  QXAnimatorSimulater* Simulater() const { return m_rQXAnimatorSimulater.get(); }
  bool IsUsingDebugTotalController() const { return false; }
  // -1 if the layer has no state.
  int32_t GetCurrentAnimatorStateNameHash(int layer) const;
  // Degrees from -180 to 180, reached smoothly.
  void SetAimIKOffset(float x, float y);

  void SetAnimParam(std::string_view name, int value) override {
    SetAnimParam(AnimUtil::GetParamHash(name), value);
  }
  void SetAnimParam(std::string_view name, float value) override {
    SetAnimParam(AnimUtil::GetParamHash(name), value);
  }
  void SetAnimParam(std::string_view name, bool value) override {
    SetAnimParam(AnimUtil::GetParamHash(name), value);
  }
  void SetAnimParam(int32_t id, int value) override { SetAnimParam(id, static_cast<float>(value)); }
  void SetAnimParam(int32_t id, float value) override;
  void SetAnimParam(int32_t id, bool value) override { SetAnimParam(id, value ? 1.0f : 0.0f); }
  void SetLayerWeight(AnimUtil::AnimLayer layer, float weight) override;
  float GetLayerWeight(AnimUtil::AnimLayer layer) override;
  // The lowest float for a parameter that was never written.
  float GetAnimParamValue(int32_t id) override;
  void ListHotLines(HotLines& lines) const override;

  // Actions (anim_manager_actions.cpp)
  void ChangePose(PoseStateType pose) override;
  void Attack() override { SetAnimParam(AnimUtil::AttackTrig, true); }
  bool Jump() override;
  void LandOnGround(Done on_lock_over) override;
  void StartSwim() override { SetSwimParam(true); }
  void EndSwim() override { SetSwimParam(false); }
  void StartClimb(LadderOperatorType, bool immediately) override { DoSwitchClimb(true, immediately); }
  void EndClimb(LadderOperatorType, bool immediately) override { DoSwitchClimb(false, immediately); }
  void Climbing(ControlDefine::ControlEvent order) override;
  bool Predeath(Done done) override;
  bool Die(Done done, bool ignore_transition_animation) override;
  bool Realive(Done done) override;
  void ResetAnimControlInterface() override {}

  // Both run the handlers on this object's EventBus under the event's text.
  virtual void ExecuteEvent(const ClipEvent& event);
  virtual void ExecuteAnimEvent(const ClipEvent& event);

  void OnClipEvent(const ClipEvent& event) override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override { Uninit(); }

  // With the id of each parameter that is written.
  Event<int32_t> AnimationValueOnChangedEventHandler;
  Vector2 AimIKOffset;

  // Set on the template

  Ref<QXAnimatorControllerResource> AnimTreeResource;
  Ref<QXAnimationSet> AnimCollectionSet;
  Handle<RoleIKManager> m_rIKMgr;
  Handle<SceneObject> m_rRealCenter, m_rUnrealCenter, m_rDirBone;
  Handle<SceneObject> RushRootTrans;  // Leans into a rush, catching up at the rate below.
  float RushRootTransMul = 1;
  std::vector<std::string> PoseHipActiveStateNameList;
  bool IsPauseAnim = false;
  bool IsUniqueUsing = false;  // Somebody else weights the mix layers.
  float SpeedScale = 1;

  // Defaults for those of the unit's properties that are 0. Gates are degrees or gears.
  float DirXYChangeGate = 135, DirXYLerpSpeed = 360, DirXYReleaseSustain = 1, DirXYNearlySameGate = 10;
  float ForbackAngleGate = 15, ForbackLerpTime = 1;
  bool IsUseAnimAdepterLog = false;
  float FrontJumpAngleGate = 10;
  int JumpLandOverLockTime = 300;  // Milliseconds.
  float RushAngleGate = 10, RushGearGate = 100, PoseSpeedLerpTime = 0.3f;
  float RotFollowCameraLerpMul = 3, PoseStatusLerpTime = 0.3f, PoseClimbDirLerpTime = 0.5f;

  // Seconds.
  float MixLowerSmoothTime = 0.5f, PoseDisplayLerpTime = 0.8f;
  float PredeathDeathCallbackTime = 0.5f, ReviveRecoverIKDelayDurationTime = 2.5f;
  float AimIKOffsetLerpSpeed = 1, PoseHipSmootherDuration = 0.1f;
  float DisableIKDurationTime = 0.1f, RecoverIKDurationTime = 1;

  // Values of "Skill_ID". A negative one refuses its action.
  int PredeathOnStandSkillID = 1501, PredeathOnCrouchSkillID = 1502;
  int PreDeathToAliveSkillID = 1503, PreDeathToDeathSkillID = 1504;
  int DeathOnStandSkillID = 1505, DeathOnCrouchSkillID = 1506;

 private:
  // Starts fetching what the updates of the managers that follow this one will read.
  void FetchAhead();
  void FillPropertyDefaults(UnitBase& owner) const;
  void UpdateMixLayers(const UnitBase& owner);
  void FadeLayer(AnimUtil::AnimLayer layer, Smoother& smoother, bool on);
  void UpdateUpperBody();
  void AlignCenter();
  void RushAngleUpdate();
  void AimAtCameraTarget();

  AnimController* OwnersAnimController();
  Smoother* ParamSmoother(int32_t id, float min, float max);
  float Property(ActPropDef id, float fallback);
  // Runs `step` with the owner after a delay, unless the unit has been reset or the model destroyed by then.
  void After(float seconds, std::function<void(UnitBase&)> step);
  void PlayAction(int skill_id);
  void SetSwimParam(bool swimming);
  void DoSwitchClimb(bool start, bool immediately);
  bool IsMoveSet();
  void CheckMoveState();
  void ResetPoseStatusParamSmoother();
  void SetDeadPose(const Done& done);

  Handle<Animator> m_rAnimator;
  uint64_t m_ulOwnerGuid = 0;
  Handle<UnitBase> m_rOwner;
  bool m_bInited = false, is_ticking_ = false;
  int binding_ = 0;  // Changes whenever it leaves a unit.
  std::unique_ptr<PlayableGraphHandler> m_rPlayableHandler;
  std::unique_ptr<QXAnimatorSimulater> m_rQXAnimatorSimulater;
  // The owner's properties as of the last update, which the update before the next fetches. They are only
  // ever fetched, never followed, so they may have gone stale since.
  const ActorProperty* last_properties_ = nullptr;
  UpdateOrder<AnimManagerNew>::Places order_places_;

  Smoother AimIKXOffsetSmoother, AimIKYOffsetSmoother;
  Smoother m_rMixLowerLayerSmoother, m_rMixArmRLayerSmoother, PoseHipActiveValueSmoother;
  std::vector<int32_t> PoseHipActiveStateNameHashList;
  Quaternion m_qRushRootOrigRot, m_qLastRushRootRot;
  ControlDefine::ControlEvent m_eLastClimbOrder = ControlDefine::ControlEvent::None;
};

}  // namespace qx
