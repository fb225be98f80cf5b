/*
 * Draws a climbing unit after its running climb record and turns changes of climbing phase into
 * animation calls. The record is only read here: position and heading close part of the gap to it,
 * so the drawn unit trails behind. The animation code compares the record's phase with
 * m_eLastOrder to find where a climb starts or ends, and the recovery code sets the state and pose
 * of a climb already under way.
 */
#include "animation/anim_controller.h"
#include "movement/climb/climb_controller.h"
#include "movement/move_data.h"
#include "movement/unit_access.h"
#include "units/state/actor_property.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using enum ControlEvent;

// The share of the remaining way that the visual goes in a frame.
constexpr float kFollowBlend = 0.2f;
// The animator's Pose_Status while the climbing pose plays.
constexpr float kClimbingStatus = 2;

// The smoother ignores heights, so it is shown the ladder lying down.
Vector3 LaidFlat(const Vector3& v) { return {v.x, v.z, v.y}; }

}  // namespace

void ClimbController::UpdateDetailSimTask(int delta) {
  UnitBase& unit = *Owner();
  UnitVisualBase* visual = unit.GetUnitVisual();
  if (!visual) return;
  const ClimbData& running = Running();
  if (!CapsuleOf(unit)) {
    visual->SetVisualPos(running.Pos);
    return visual->SetVisualDir(running.Dir());
  }

  const Vector3 from = visual->GetVisualPos(false);
  Vector3 position;
  if (unit.IsLocalPlayer()) {
    // With s_bUseDirectlySet the two finishing phases put the player exactly on the record.
    // Otherwise 0.2 of the gap is closed: 1 m behind becomes 0.8 m, then 0.64 m.
    const bool snaps = s_bUseDirectlySet &&
                       (running.ClimbOrder == ClimbTakeOnOver || running.ClimbOrder == ClimbTakeOffOver);
    position = snaps ? running.Pos : Lerp(from, running.Pos, kFollowBlend);
  } else {
    const float max_step = static_cast<float>(delta * PropertyI(unit, ActPropDef::ClimbSpeed)) / 1e6f;
    // Only a length comes back, which is the same lying or standing, so nothing has to be swapped
    // back before it scales the real direction.
    const float step =
        m_rYSmoother.CalcSmoothMoveDist(LaidFlat(running.Pos), LaidFlat(from), max_step, false);
    position = from + Normalized(running.Pos - from) * (step * kFollowBlend);
  }

  const Vector3 direction = Slerp(visual->GetVisualDirection(), running.Dir(), kFollowBlend);
  PlaceUnit(unit, position);
  TurnUnit(unit, direction);
  unit.SetFaceYaw(HeadingOf(direction));
  // Levels the look while climbing: 1000 becomes 200, 40, 8, 1 and, by truncation, exactly 0.
  unit.SetFacePitch(TruncateToInt(kFollowBlend * unit.FacePitch()));
}

void ClimbController::UpdateClimbAnim() {
  const ControlEvent phase = Running().ClimbOrder;
  // Stores the phase even if there is no animator, so a change is reported as new just once.
  const bool is_new = std::exchange(m_eLastOrder, phase) != phase;
  IAnimControlInterface* animation = AnimationOf(*Owner());
  if (!animation) return;

  const bool directly = s_bUseDirectlySet;
  const bool starts = phase == (directly ? ClimbTakeOnOver : ClimbPrepareTakeOn);
  // In direct mode the local player's climb ends at ClimbTakeOffOver, not at ClimbPrepareTakeOff.
  // A break ends it in either mode.
  const bool ends = phase == ClimbBreakProcess || phase == ClimbBreakOver ||
                    (phase == ClimbTakeOffOver && directly) ||
                    (phase == ClimbPrepareTakeOff && !(directly && Owner()->IsLocalPlayer()));
  if (is_new && starts) animation->StartClimb(Running().MarkType, directly);
  if (is_new && ends) animation->EndClimb(Running().MarkType, directly);
  animation->Climbing(phase);
}

// A player may come into view half way up a ladder.
void ClimbController::RecoverClimbState() {
  const auto* animation = Owner()->GetController<AnimController>();
  if (!animation || !animation->AnimModifier()) return;
  Owner()->SetState(MoveStateType::Climb, true);
  const float status = animation->AnimModifier()->GetAnimParamValue(AnimUtil::Pose_Status);
  // A pose already playing is not started again. The tolerance is for the float: 2.0005 still
  // counts as climbing.
  if (animation->AnimControlInterface() && std::abs(status - kClimbingStatus) > 0.001f)
    animation->AnimControlInterface()->StartClimb(Running().MarkType, true);
}

}  // namespace qx
