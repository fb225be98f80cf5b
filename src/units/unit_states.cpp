// A unit's flag sets, the behaviour that is derived from them, and its life and death.

#include "animation/anim_controller.h"
#include "movement/climb/climb_controller.h"
#include "movement/common/common_move_controller.h"
#include "units/recycling.h"
#include "units/state/actor_property.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// Shorter steps, and smaller sideways shares of a step, count as none.
constexpr float kLeastStep = 0.001f;
// The forward share from which a sideways step also counts as forward or back.
constexpr float kDiagonalShare = 0.15f;

// The lowest nibble of an order word holds the move order, and the next the shift order.
constexpr uint32_t kForwardOrder = 1, kBackwardOrder = 3, kLeftOrder = 1, kRightOrder = 3;

// The order of the tests is the priority: climbing beats jumping, jumping beats swimming, and
// swimming beats the pose. Run counts only for jumps and for upright movement, so Run with Jump
// gives FastJump, while Run with Crouch on a moving unit gives SquatWalk.
MoveBehaviorType BehaviorOf(const ActorState& move, const ActorState& pose) {
  using enum MoveBehaviorType;
  const bool running = move.IsActorHaveState(MoveStateType::Run);
  if (move.IsActorHaveState(MoveStateType::Climb)) return Climb;
  if (move.HasAny(MoveStateType::PreJump, MoveStateType::Jump)) return running ? FastJump : Jump;

  const bool moving = UnitStateDefine::IsUnitMoving(&move);
  if (move.IsActorHaveState(MoveStateType::Swiming)) return moving ? Swimming : InWaterIdle;
  if (pose.IsActorHaveState(PoseStateType::Crouch)) return moving ? SquatWalk : SquatIdle;
  if (pose.IsActorHaveState(PoseStateType::Prone)) return moving ? GrovelWalk : GrovelIDle;
  if (!moving) return StandIdle;
  return running ? StandQuickRun : StandWalk;
}

}  // namespace

void UnitBase::InitStateMap() {
  // The move record comes last, so that its announcement finds the others ready.
  for (const StateType type :
       {StateType::PoseState, StateType::BodyState, StateType::MoveBehaviorState, StateType::MoveState}) {
    ActorState* record = GetUnitState(type);
    if (!record) continue;
    // Handlers go first, so that calling InitStateMap again on a kept record does not pile up
    // callbacks.
    record->ClearEventCallbackHandler();
    // On a first call the pose record is set up before the behaviour and move records exist. Its
    // changes reach UpdateMoveBehavior, which returns until all three are there.
    if (type == StateType::MoveState || type == StateType::PoseState)
      record->AddStateStateOnChangedCallback({this, &UnitBase::OnMoveOrPoseChanged});
    OnInitState(type, *record);
    record->Init(GetMaxStateCount(type));
  }
  // A model that was already in memory has brought its controller ahead of this call.
  if (auto* animation = GetController<AnimController>()) animation->WatchMoveState();
  AddController(ControllerType::CT_SyncPose);
  AddController(ControllerType::CT_SyncClimb);
}

// Flag 0 of these is Idel, Visible and Stand.
void UnitBase::OnInitState(StateType type, ActorState& record) {
  // The behaviour record gets no starting flag, since UpdateMoveBehavior works it out from move
  // and pose.
  if (type != StateType::MoveBehaviorState) record.SetActorState(0, true);
}

// Makes the record on first use. Null means that the type lies outside the map or that this kind
// of unit does not allow it, so callers have to test for it. FindUnitState is the lookup to use
// where nothing should be created.
ActorState* UnitBase::GetUnitState(StateType type) {
  if (ActorState* record = FindUnitState(type)) return record;
  if (!HasIndex(m_arUnitStateMap, static_cast<int>(type)) || !IsAllowActorState(type)) return nullptr;
  auto& slot = m_arUnitStateMap[static_cast<size_t>(type)];
  slot = GameUtil::GetValidPoolObject<ActorState>();
  slot->ClearActorState();
  // The record keeps a pointer to this unit's own member from here on. ReleaseStateRecords has to
  // cut that link before the record returns to the pool.
  if (type == StateType::BodyState) slot->MirrorInto(&body_flags_);
  if (type == StateType::MoveState) slot->MirrorInto(&move_flags_);
  return slot.get();
}

void UnitBase::ResetActorState(ActorState& record, int count) {
  // A count above MAX_ASD_VALUE is cut to it, so no flag beyond the record's range is written.
  for (int flag = 0; flag < std::min(count, ActorState::MAX_ASD_VALUE); ++flag)
    record.SetActorState(flag, false);
}

// Switches the flags off one at a time through SetActorState before the records are emptied and
// released. Types without a record are passed over rather than created just to be cleared.
void UnitBase::ClearStateMap() {
  for (int type = 0; HasIndex(m_arUnitStateMap, type); ++type) {
    ActorState* record = FindUnitState(StateType(type));
    if (!record) continue;
    ResetActorState(*record, GetMaxStateCount(StateType(type)));
    record->ClearActorState();
  }
  ReleaseStateRecords();
}

void UnitBase::ReleaseStateRecords() {
  for (auto& record : m_arUnitStateMap) {
    if (record) record->ClearActorState();
    // Without this, a later write to the record would change the flags of a unit that no longer
    // owns it.
    if (record) record->MirrorInto(nullptr);  // A script may keep the record.
    Recycle(record);
  }
}

void UnitBase::OnMoveOrPoseChanged(ActorState&, int, bool) { UpdateMoveBehavior(); }

void UnitBase::UpdateMoveBehavior() {
  ActorState* behavior = FindUnitState(StateType::MoveBehaviorState);
  const ActorState* move = FindUnitState(StateType::MoveState);
  const ActorState* pose = FindUnitState(StateType::PoseState);
  // The behaviour depends on both other records, so nothing is derived until all three exist.
  if (!behavior || !move || !pose) return;

  // The old one goes off first, so that listeners hear of the new one last.
  const int wanted = static_cast<int>(BehaviorOf(*move, *pose));
  // InitStateMap hooks OnMoveOrPoseChanged to the move and pose records only, so these writes to
  // the behaviour record do not lead back here through it.
  for (int flag = 0; flag < static_cast<int>(MoveBehaviorType::Max); ++flag) {
    if (flag != wanted) behavior->SetActorState(flag, false);
  }
  behavior->SetActorState(wanted, true);
}

// Sets the four direction flags from the step actually made, measured against the facing, or from
// the order word. An order of 0x31 has move order 1 and shift order 3, so it turns on Foward and
// ShiftRight whatever the heading.
void UnitBase::UpdateMoveState(const Vector3& delta, uint32_t order) {
  // Height is ignored, so a purely vertical step counts as standing still. The order is then
  // ignored too, and no near-zero vector reaches Normalized.
  if (Length(Flattened(delta)) < kLeastStep) return ClearUnitMoveState();

  const Vector3 heading = Normalized(Flattened(delta));
  const float side = Dot(heading, Cross(kUp, m_vDirection)), front = Dot(heading, m_vDirection);
  // A mostly sideways step should not count as forward. With side 0.99 and front 0.1, the front
  // share stays under 0.15 and only the side flag is set; with side 0.8 and front 0.6 both are.
  // Without a sideways share, any front share is enough.
  const float least_front = std::abs(side) > kLeastStep ? kDiagonalShare : 0;
  const uint32_t move_order = order & 0xF, shift_order = order >> 4 & 0xF;
  SetState(MoveStateType::Foward, front > least_front || move_order == kForwardOrder);
  SetState(MoveStateType::Back, front < -least_front || move_order == kBackwardOrder);
  SetState(MoveStateType::ShiftRight, side > kLeastStep || shift_order == kRightOrder);
  SetState(MoveStateType::ShiftLeft, side < -kLeastStep || shift_order == kLeftOrder);
}

void UnitBase::ClearUnitMoveState() {
  using enum MoveStateType;
  // Units that stand still clear them in every frame, and the record lies apart.
  if (!(HasState(Foward) || HasState(Back) || HasState(ShiftLeft) || HasState(ShiftRight))) return;
  ActorState* move = FindUnitState(StateType::MoveState);
  if (!move) return;
  for (const MoveStateType flag : {Foward, Back, ShiftLeft, ShiftRight}) move->SetActorState(flag, false);
}

// Gives the way covered in `delta` milliseconds by the current direction flags, or zero if none is
// set or the unit lacks a move record or properties. A negative delta asks for the direction
// alone, as a vector of length 1.
Vector3 UnitBase::GetMoveDist(int delta) {
  using enum MoveStateType;
  const ActorState* move = FindUnitState(StateType::MoveState);
  const ActorProperty* properties = GetActorProperty();
  if (!move || !properties || !move->HasAny(Foward, Back, ShiftLeft, ShiftRight)) return kZero;

  const auto metres_a_second = [&](ActPropDef speed) {
    // Properties hold thousandths: a speed of 3500 becomes 3.5 metres a second, which over 20 ms
    // makes 0.07 metres. Negative values count as 0.
    return static_cast<float>(std::max(properties->GetActorPropertyI(speed), 0)) / 1000;
  };
  // This is the opposite of the cross product in UpdateMoveState, where a positive side means
  // right. The two must keep opposite signs.
  const Vector3 left = Cross(m_vDirection, kUp);
  const Vector3 velocity =
      (HasState(Foward) ? m_vDirection : -m_vDirection) * metres_a_second(ActPropDef::CurMoveSpeed) +
      (HasState(ShiftLeft) ? left : -left) * metres_a_second(ActPropDef::CurShiftSpeed);
  return delta < 0 ? Normalized(velocity) : velocity * (static_cast<float>(delta) / 1000);
}

void UnitBase::StopMove() {
  if (auto* mover = GetController<CommonMoveController>()) mover->StopMove();
  if (auto* climber = GetController<ClimbController>()) climber->ClimbStop();
}

void UnitBase::SetSign(uint32_t& signs, int sign, bool on) {
  // The mask keeps the shift within 32 bits, so signs wrap: 33 shares its bit with 1.
  const uint32_t bit = 1u << (sign & 31);
  signs = on ? signs | bit : signs & ~bit;
}

// Each sign is a separate reason to hide, and the unit shows only when none is left. Hiding with
// signs 1 and 3 gives 10; clearing sign 1 leaves 8, still hidden, and clearing sign 3 gives 0.
void UnitBase::SetHideState(int sign, bool hide) {
  SetSign(HideSignValue, sign, hide);
  SetVisible(HideSignValue == 0);
}

void UnitBase::Die([[maybe_unused]] bool ignore_transition_animation) {
  Defer([=, this] {
    AnimController::ControlOf(*this).Die({}, ignore_transition_animation);
    // Death goes on before PreDeath goes off, so a dying unit has no moment with neither flag.
    SetState(BodyStateType::Death, true);
    SetState(BodyStateType::PreDeath, false);
    StopMove();
    if (ControllerBase* walking = GetController(ControllerType::CT_SyncCommonMove)) walking->SetActive(false);
    if (UnitVisualBase* visual = GetUnitVisual()) visual->Die();
    OnDie();
  });
}

// Undoes Die, and also a PreDeath that never reached Die, by clearing both flags. The walking
// controller is switched on again, but movement that StopMove ended is not resumed here.
void UnitBase::Revive() {
  Defer([this] {
    AnimController::ControlOf(*this).Realive({});
    SetState(BodyStateType::Death, false);
    SetState(BodyStateType::PreDeath, false);
    if (ControllerBase* walking = GetController(ControllerType::CT_SyncCommonMove)) walking->SetActive(true);
    if (UnitVisualBase* visual = GetUnitVisual()) visual->Revive();
    OnRevive();
  });
}

// Sets only the animation and the flag. Movement, the walking controller and the visual are left
// as they are until Die.
void UnitBase::PreDeath() {
  Defer([this] {
    AnimController::ControlOf(*this).Predeath({});
    SetState(BodyStateType::PreDeath, true);
  });
}

}  // namespace qx
