/*
 * Turns what a unit does, from jumping and swimming to dying and coming back, into writes of
 * animator parameters. Immediate values go through SetAnimParam, while gradual ones use smoothers
 * that belong to the owner's AnimController and are skipped when there is none. Later stages of an
 * action are queued with After, which drops them once the manager has left the unit. An action
 * that returns false, or finds no owner, does not run its callback.
 */
#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scheduler.h"
#include "units/kinds/charactor.h"
#include "units/state/actor_property.h"
#include "units/sync/pose_sync.h"

// Each action is a pattern of parameter writes. What they look like is up to the controller asset.
namespace qx {
namespace {

constexpr float kClimbSwitchDelay = 0.2f;        // Seconds.
constexpr int kLandLockWithoutProperties = 100;  // Milliseconds.

}  // namespace

AnimController* AnimManagerNew::OwnersAnimController() {
  return Owner() ? m_rOwner->GetController<AnimController>() : nullptr;
}

Smoother* AnimManagerNew::ParamSmoother(int32_t id, float min, float max) {
  const AnimController* controller = OwnersAnimController();
  AnimParamSmootherManager* smoothers = controller ? controller->AnimParamSmootherMgr() : nullptr;
  return smoothers ? &smoothers->GetParamSmoother(id, min, max) : nullptr;
}

// The fallback serves only a unit without a property object. A property that is present but 0
// comes back as 0; FillPropertyDefaults replaces those during Update.
float AnimManagerNew::Property(ActPropDef id, float fallback) {
  const ActorProperty* properties = Owner() ? m_rOwner->GetActorProperty() : nullptr;
  return properties ? properties->GetActorPropertyF(id) : fallback;
}

// The handle covers a destroyed manager, which is what lets steps capture a raw this. The binding
// number covers reuse: a step queued under binding 3 is dropped once Uninit has made it 4, even if
// the same unit is bound again. The id check covers a unit object that has meanwhile taken another
// id.
void AnimManagerNew::After(float seconds, std::function<void(UnitBase&)> step) {
  Scheduler::After(seconds, [self = Handle(this), binding = binding_, step = std::move(step)] {
    UnitBase* owner = self && self->binding_ == binding ? self->Owner() : nullptr;
    if (owner && owner->IsValid() && owner->GetDigGuid() == self->m_ulOwnerGuid) step(*owner);
  });
}

void AnimManagerNew::PlayAction(int skill_id) {
  SetAnimParam(AnimUtil::AttackTrig, true);
  SetAnimParam(AnimUtil::SkillID, skill_id);
}

bool AnimManagerNew::IsMoveSet() { return std::abs(GetAnimParamValue(AnimUtil::IsMove)) > 0.001f; }

void AnimManagerNew::CheckMoveState() {
  if (IsMoveSet()) SetAnimParam(AnimUtil::MoveTrig, true);
}

// Predeath and Die call this up front because they later write Pose_Status directly, and a swim
// fade still running would write over it.
void AnimManagerNew::ResetPoseStatusParamSmoother() {
  const AnimController* controller = OwnersAnimController();
  if (controller && controller->AnimParamSmootherMgr())
    controller->AnimParamSmootherMgr()->RemoveParamSmoother(AnimUtil::Pose_Status);
}

void AnimManagerNew::ChangePose(PoseStateType pose) {
  // Asking for the current pose again changes nothing, so a fade under way is not restarted.
  // Otherwise Pose_Logic jumps at once and Pose_Display follows over PoseDisplayLerpTime.
  if (static_cast<int>(pose) == TruncateToInt(GetAnimParamValue(AnimUtil::Pose_Logic))) return;
  SetAnimParam(AnimUtil::Pose_Logic, static_cast<int>(pose));
  Smoother* display = ParamSmoother(AnimUtil::Pose_Display, 0, 1);
  if (display && pose == PoseStateType::Crouch) display->StartToMax(PoseDisplayLerpTime);
  if (display && pose == PoseStateType::Stand) display->StartToMin(PoseDisplayLerpTime);
}

bool AnimManagerNew::Jump() {
  const AnimController* controller = OwnersAnimController();
  if (!controller || !m_rOwner->HasState(PoseStateType::Stand)) return false;
  const bool is_under_way =
      !m_rOwner->HasState(MoveStateType::OnGround) || m_rOwner->HasState(MoveStateType::PreJump);
  // A Jump state alone does not refuse: once the unit is on the ground and out of PreJump, a new
  // jump is accepted even if the old state is still set.
  if (m_rOwner->HasState(MoveStateType::Jump) && is_under_way) return false;

  const Vector2 direction = controller->GetAnimMoveDir();
  // A zero direction has no angle, so jumping on the spot gives type 0. With a gate of 10 degrees,
  // moving 8 degrees off straight ahead gives 1 and 25 degrees gives 0.
  const bool ahead =
      Length(direction) > 0 &&
      Angle(direction, Vector2(0, 1)) <= Property(ActPropDef::JumpFrontAngleGate, FrontJumpAngleGate);
  SetAnimParam(AnimUtil::Pose_JumpType, ahead ? 1 : 0);
  SetAnimParam(AnimUtil::IsJump, true);
  SetAnimParam(AnimUtil::JumpTrig, true);
  return true;
}

void AnimManagerNew::LandOnGround(Done on_lock_over) {
  if (!Owner()) return;
  const ActorProperty* properties = m_rOwner->GetActorProperty();
  const int lock = properties ? properties->GetActorPropertyI(ActPropDef::JumpLandOverLockTime)
                              : kLandLockWithoutProperties;
  m_rOwner->SetState(MoveStateType::LandOnGroundLock, true);
  // The cast keeps the fraction: 300 ms becomes 0.3 s, where integer division would give 0. The
  // lock is lifted before the callback, which therefore finds the unit unlocked.
  After(static_cast<float>(lock) / 1000, [on_lock_over](UnitBase& owner) {
    owner.SetState(MoveStateType::LandOnGroundLock, false);
    on_lock_over();
  });
  SetAnimParam(AnimUtil::IsMove, false);
  SetAnimParam(AnimUtil::IsJump, false);
  SetAnimParam(AnimUtil::Pose_Logic, 0);
  if (Smoother* display = ParamSmoother(AnimUtil::Pose_Display, 0, 1)) display->ImmidSet(0);
}

void AnimManagerNew::SetSwimParam(bool swimming) {
  Smoother* status = ParamSmoother(AnimUtil::Pose_Status, PoseStatus::kOnGround, PoseStatus::kSwimming);
  if (!status) return;
  // It leaves once it has arrived, since climbing and death write the same parameter. So a new one takes up
  // the fade from where the parameter stands.
  if (!status->IsAutoRemove()) status->ImmidSet(GetAnimParamValue(AnimUtil::Pose_Status));
  // The flag also tells later calls that this smoother is already in use: reversing halfway finds
  // it set, skips the ImmidSet above and turns round from the smoother's own value.
  status->SetAutoRemove(true);
  const float seconds = Property(ActPropDef::PoseStatusLerpTime, 0.3f);
  if (!swimming) return status->StartToMin(seconds);
  status->StartToMax(seconds);
  SetAnimParam(AnimUtil::PoseReset, true);
  CheckMoveState();
}

// Both directions stop movement at once, but the status follows 0.2 seconds later unless
// immediately is set. Forgetting the last order makes the first one after the switch set the climb
// direction afresh.
void AnimManagerNew::DoSwitchClimb(bool start, bool immediately) {
  const float status = start ? PoseStatus::kClimbing : PoseStatus::kOnGround;
  if (start) SetAnimParam(AnimUtil::PoseReset, true);
  SetAnimParam(AnimUtil::IsMove, false);
  if (immediately) {
    SetAnimParam(AnimUtil::Pose_Status, status);
  } else {
    After(kClimbSwitchDelay, [this, status](UnitBase&) { SetAnimParam(AnimUtil::Pose_Status, status); });
  }
  m_eLastClimbOrder = ControlDefine::ControlEvent::None;
}

void AnimManagerNew::Climbing(ControlDefine::ControlEvent order) {
  using enum ControlDefine::ControlEvent;
  if (order == ClimbPause) return SetAnimParam(AnimUtil::IsMove, false);
  if (order < ClimbUp || order > ClimbRight) return;
  // Has to be read before IsMove is written: MoveTrig fires only on the change from still to
  // moving.
  if (!IsMoveSet()) SetAnimParam(AnimUtil::MoveTrig, true);
  SetAnimParam(AnimUtil::IsMove, true);
  // Up, Up, Down starts a fade to 1, does nothing, then starts one to -1. A pause does not clear
  // the stored order, so resuming the same way leaves the direction alone.
  if (std::exchange(m_eLastClimbOrder, order) == order) return;

  Smoother* direction = ParamSmoother(AnimUtil::Pose_ClimbDir, -1, 1);
  if (!direction) return;
  if (order == ClimbLeft || order == ClimbRight) {
    return Log::Error("GF {} Error pose_ClimbDir lertp error ClimbOrder is invalid order is {}",
                      Time::FrameCount(), order == ClimbLeft ? "ClimbLeft" : "ClimbRight");
  }
  direction->StartToTargetValue(order == ClimbUp ? 1 : -1,
                                Property(ActPropDef::PoseClimbDirLerpTime, PoseClimbDirLerpTime));
}

bool AnimManagerNew::Predeath(Done done) {
  if (!Owner()) return false;
  ResetPoseStatusParamSmoother();
  const bool stands = m_rOwner->HasState(PoseStateType::Stand);
  const bool crouches = !stands && m_rOwner->HasState(PoseStateType::Crouch);
  if (!stands && !crouches) Log::Error("GF {} Predeath Error Pose State is invalid ", Time::FrameCount());
  const int action = crouches ? PredeathOnCrouchSkillID : PredeathOnStandSkillID;
  if (action < 0) return false;

  PlayAction(action);
  // The status changes only after the action has had PredeathDeathCallbackTime to play, and done
  // comes last so that it finds the parameters already written.
  After(PredeathDeathCallbackTime, [this, done](UnitBase&) {
    CheckMoveState();
    SetAnimParam(AnimUtil::Pose_Status, PoseStatus::kPredeath);
    ChangePose(PoseStateType::Stand);
    SetAnimParam(AnimUtil::PoseReset, true);
    done();
  });
  Log::Warning("GF {} Predeath", Time::FrameCount());
  return true;
}

bool AnimManagerNew::Die(Done done, bool ignore_transition_animation) {
  if (!Owner()) return false;
  ResetPoseStatusParamSmoother();
  int action = DeathOnStandSkillID;
  if (m_rOwner->HasState(BodyStateType::PreDeath)) {
    action = PreDeathToDeathSkillID;
    SetAnimParam(AnimUtil::IsMove, false);
  } else if (m_rOwner->HasState(PoseStateType::Crouch)) {
    action = DeathOnCrouchSkillID;
  } else if (!m_rOwner->HasState(PoseStateType::Stand)) {
    Log::Error("GF {} Die by invalid pose ", Time::FrameCount());
  }
  if (action < 0) return false;

  if (ignore_transition_animation) {
    // Here done runs before Die returns, unlike on the delayed path.
    SetDeadPose(done);
  } else {
    PlayAction(action);
    After(PredeathDeathCallbackTime, [this, done](UnitBase&) { SetDeadPose(done); });
  }
  Log::Warning("GF {} Die", Time::FrameCount());
  return true;
}

void AnimManagerNew::SetDeadPose(const Done& done) {
  ChangePose(PoseStateType::Stand);
  SetAnimParam(AnimUtil::PoseReset, true);
  SetAnimParam(AnimUtil::Pose_Status, PoseStatus::kDead);
  done();
}

bool AnimManagerNew::Realive(Done done) {
  if (!Owner()) return false;
  const int action =
      m_rOwner->HasState(BodyStateType::PreDeath) || m_rOwner->IsDead() ? PreDeathToAliveSkillID : -1;
  if (action < 0) {
    Log::Error("GF {} Realive in Invalid body State", Time::FrameCount());
    return false;
  }

  PlayAction(action);
  const auto disable_ik = [action](UnitBase& owner, bool disable) {
    if (auto* character = dynamic_cast<Charactor*>(&owner)) character->DisableIK(disable, action, true);
  };
  disable_ik(*m_rOwner, true);
  After(PredeathDeathCallbackTime, [this, done](UnitBase& owner) {
    SetAnimParam(AnimUtil::Pose_Status, PoseStatus::kOnGround);
    if (auto* pose = owner.GetController<SyncPoseController>()) pose->ChangePose(PoseStateType::Stand, true);
    done();
  });
  // Counted from now, not from the step above: with the defaults the status changes at 0.5 s and
  // IK returns at 2.5 s.
  After(ReviveRecoverIKDelayDurationTime, [disable_ik](UnitBase& owner) { disable_ik(owner, false); });
  Log::Warning("GF {} Realive", Time::FrameCount());
  return true;
}

}  // namespace qx
