/*
 * Drives a unit's vertical motion through jumps, falls and landings. Fall speed is counted
 * downward in thousandths of a metre per second, so a jump starts with a negative one and gravity
 * turns it round. CheckJump takes a waiting jump order through TrigJumpOrder to RealJump; Fall
 * enters the same Jump state without a launch, and LandOnGround ends both. A local player's move
 * and shift orders are kept in m_rJumpLockMoveInfo from take-off until OnLandLockOver gives them
 * again.
 */
#include "animation/anim_interfaces.h"
#include "core/game_manager.h"
#include "engine/base/text.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/player/local_player_controller.h"
#include "movement/unit_access.h"
#include "units/sync/frame_clock.h"
#include "units/sync/pose_sync.h"
#include "units/visual/model_components.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using enum ControlEvent;

// A walking unit is pulled down as if each logic frame lasted this long, so that it keeps to slopes and
// stairs.
constexpr float kGroundHugMilliseconds = 200;
constexpr float kUsualHeight = 1.8f;

}  // namespace

void CommonMoveController::CalcVerMove() {
  if (IsSwimming() || IsIdleNewcomer()) return;
  MoveData& running = Running();
  const bool has_visual = Owner()->GetUnitVisual();
  // A unit that has a visual but no capsule yet is not pulled down, while one without a visual is.
  if ((!has_visual || Capsule()) && Owner()->UseGravity()) {
    const int length = EventSyncFrameCounter::Instance().FrameLength();
    const int before = running.FallSpeed;
    // Whole-number arithmetic: a gravity of 9.8 and a frame of 33 ms add 323.
    running.FallSpeed += length * TruncateToInt(GameManager::GetGravity() * 1000) / 1000;
    // The logic waits at the top of a jump until the visual has come up to it.
    if (int64_t{before} * running.FallSpeed < 0 && IsJumping() && has_visual && VisualPos().y < running.Pos.y)
      running.FallSpeed = kApexHoldSpeed;

    // A speed of 3000 over 50 ms gives 0.15 m. A walking unit has that multiplied by 200 / 50,
    // which makes 0.6 m; frames longer than 200 ms are not scaled down.
    float drop = static_cast<float>(running.FallSpeed) / 1000 * length / 1000;
    if (!IsJumping() && length >= 1) drop *= std::max(1.0f, kGroundHugMilliseconds / length);
    running.Pos.y -= drop;
  }
  SetFallSpeed(running.FallSpeed);
}

// Writes the running data and the unit's property together. Setting Running().FallSpeed alone
// leaves the property behind until the next call of this.
void CommonMoveController::SetFallSpeed(int speed) {
  Running().FallSpeed = speed;
  SetProperty(*Owner(), ActPropDef::FallSpeed, speed);
}

void CommonMoveController::Jump() {
  if (Owner() && Actived() && !IsSwimming()) Move(JumpBegin, 100, true);
}

void CommonMoveController::CheckJump() {
  if (Running().GetJumpOrder() == JumpOver) Running().ResetJumpOrder();
  // If the trigger refuses, the order stays JumpPre and is tried again at the next check.
  if (Running().GetJumpOrder() == JumpPre && TrigJumpOrder()) Running().AddOrder(JumpDuring);
}

bool CommonMoveController::TrigJumpOrder() {
  if (Has(MoveStateType::PreJump) || IsJumping()) {
    WarnInFrame("MOveController Jump Failed is already in jumping  state Prejump {} state Jump {}",
                BoolText(Has(MoveStateType::PreJump)), BoolText(IsJumping()));
    return false;
  }
  // Raised before RealJump, whose SetJump clears it again. Without a capsule there is no take-off,
  // and the flag stays up.
  Set(MoveStateType::PreJump, true);
  ClearInputInfo();
  if (!Capsule()) return true;
  if (IAnimControlInterface* animation = AnimationOf(*Owner())) animation->Jump();
  RealJump();
  return true;
}

void CommonMoveController::RealJump() {
  if (IsJumping()) {
    return LogSubsystem::LogWarning("%%%%%%%%%%%%%%%%%%%%%%%%% GF {} RealJump but Jumping is true so return",
                                    Time::FrameCount());
  }
  // The logic takes off from the height that is seen, so both start the jump level.
  Running().Pos.y = VisualPos().y;
  SetJump(true);
  Running().GameFrame = ExcuteFrame();
  if (Owner()->IsLocalPlayer()) {
    m_rJumpLockMoveInfo.CopyFrom(Running());
    m_rJumpLockMoveInfo.ResetJumpOrder();
  }
  // Negative is upward: 6000 launches the unit at 6 m/s.
  SetFallSpeed(GameManager::s_bIsOnlineGame ? -PropertyI(*Owner(), ActPropDef::JumpInitSpeed, 6000)
                                            : -LocalPlayerController::s_iJumpSpeed);
}

void CommonMoveController::SetJump(bool jumping) {
  if (jumping) m_rVerSmoother.Reset();
  Set(MoveStateType::Jump, jumping);
  Set(MoveStateType::PreJump, false);
  if (jumping) ForceChangePoseToStand();
}

void CommonMoveController::ForceChangePoseToStand() {
  if (auto* poses = Owner()->GetController<SyncPoseController>())
    poses->ChangePose(PoseStateType::Stand, true);
}

void CommonMoveController::Fall() {
  if (!Owner()) return;
  Set(MoveStateType::OnGround, false);
  if (IAnimControlInterface* animation = AnimationOf(*Owner())) animation->Jump();
  // Dropping onto the ground after appearing is nothing to tell the server of.
  if (IsProcessingFirstDataPack()) Set(MoveStateType::IgnoreSendJumpMsg, true);
  // The Jump state must be set before CalcVerMove, or the first drop would be enlarged as for a
  // walking unit. That call applies one frame of gravity at once, from a speed of 0.
  SetJump(true);
  Running().Pos = VisualPos();
  SetFallSpeed(0);
  CalcVerMove();
  if (!Owner()->IsLocalPlayer()) return;

  const auto record = CopyOf(Running());
  record->AddOrder(FallBegin);
  record->GameFrame = ExcuteFrame();
  ProcessDataPerspect(record);
}

void CommonMoveController::PrefetchSizes() const {
  if (const UnitVisualColliderSwitcher* sizes = sizes_.Get()) Prefetch(&sizes->StandSize.y);
}

// The sizes are looked up again when the model changes, and on each call while it has none.
// Without a visual the gate is 1.8 * 0.5 * 1.5 = 1.35.
float CommonMoveController::GetFallHeightGate() const {
  const UnitVisualBase* visual = Owner() ? Owner()->GetUnitVisual() : nullptr;
  if (!visual) return kUsualHeight * 0.5f * 1.5f;
  const Handle<SceneObject> model = visual->MainObj();
  if (model && (model != sized_model_ || !sizes_)) {
    sizes_ = model->GetComponent<UnitVisualColliderSwitcher>();
    sized_model_ = model;
  }
  const UnitVisualColliderSwitcher* sizes = model ? sizes_.Get() : nullptr;
  return (sizes ? sizes->StandSize.y : kUsualHeight) * visual->GetFallHeightGate() * 1.5f;
}

void CommonMoveController::LandOnGround() {
  if (!Owner()) return;
  SetJump(false);
  // Before the held-back orders, whose records would otherwise bring the jump's order back for good.
  Running().AddOrder(JumpOver);
  ProcessBufferedInputOrders();
  if (Owner()->IsLocalPlayer()) Stop();
  if (IAnimControlInterface* animation = AnimationOf(*Owner()))
    animation->LandOnGround({this, &CommonMoveController::OnLandLockOver});
  Set(MoveStateType::IgnoreSendJumpMsg, false);
}

void CommonMoveController::OnLandLockOver() {
  // The store is emptied before anything else, so the held orders are given at most once and are
  // dropped if the controller is no longer active.
  const MoveData held = std::exchange(m_rJumpLockMoveInfo, {});
  if (!Actived()) return;
  if (held.GetMoveOrder() != None) Move(held.GetMoveOrder(), held.MoveGear());
  if (held.GetShiftOrder() != None) Move(held.GetShiftOrder(), held.ShiftGear());
}

}  // namespace qx
