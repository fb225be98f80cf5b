/*
 * Carries a unit's pose between the network, its state flags, its animation and its collider. A
 * received or requested pose goes through ChangePose, which asks whether the unit may change now,
 * and then DoChangePose, which asks whether it can and applies it. The pose is held as a bit both
 * in the record and in the unit's flags, and the two are updated together.
 */
#include "units/sync/pose_sync.h"

#include "animation/anim_controller.h"
#include "core/game_util.h"
#include "engine/physics/physics.h"
#include "protocol/world/map_logic.host.h"
#include "units/unit_base.h"
#include "units/visual/model_components.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

constexpr PoseStateType kPoses[] = {PoseStateType::Stand, PoseStateType::Crouch, PoseStateType::Prone};

// Stand is 1, Crouch 2 and Prone 4. The mask keeps the shift within the width of an int for any
// enum value.
constexpr int BitOf(PoseStateType pose) { return 1 << (static_cast<int>(pose) & 31); }

const PoseData& AsPose(const SyncDataInterface& record) { return static_cast<const PoseData&>(record); }

// Sweeps a sphere upwards from the unit's position and wants to hit nothing. The unit's own layer
// is left out so that its collider does not block it. MainObj must not be null.
bool HasHeadroom(const UnitVisualBase& visual, const Vector3& size) {
  const float radius = size.x, height = size.y;
  const int layers = UnitBase::GetCommonDetectLayer() & ~MaskOf(visual.MainObj()->Layer());
  return !Physics::SphereCast({visual.GetVisualPos(true), kUp}, radius, height + radius, layers,
                              Triggers::Ignore);
}

}  // namespace

// Bits 6, Crouch and Prone together, give Crouch; 0 or 8 gives Stand.
PoseStateType PoseData::GetPoseType(int pose_bits) {
  for (const PoseStateType pose : kPoses) {
    if (pose_bits & BitOf(pose)) return pose;
  }
  return PoseStateType::Stand;
}

void PoseData::CopyFrom(const SyncDataInterface& other) {
  Pose = AsPose(other).Pose;
  GameFrame = AsPose(other).GameFrame;
}

bool PoseData::IsEqual(const SyncDataInterface& other, bool) const { return Pose == AsPose(other).Pose; }

bool PoseData::IsSame(const SyncDataInterface& other) const {
  return IsEqual(other, false) && GameFrame == other.GetGameFrame();
}

void PoseData::FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool) {
  // The message carries the pose bits, not the enum value, and the receiver decodes them with
  // GetPoseType.
  message.mutable_posedata()->set_m_ipose(static_cast<uint32_t>(AsPose(next).Pose));
}

void PoseData::OnReset() {
  Pose = 0;
  GameFrame = 0;
}

std::shared_ptr<SyncDataInterface> SyncPoseController::NewDataRecord() const {
  return GameUtil::GetValidPoolObject<PoseData>();
}

void SyncPoseController::OnReceiveSyncData(const UnitSyncData& data, int) {
  if (data.has_posedata())
    ChangePose(PoseData::GetPoseType(static_cast<int>(data.posedata().m_ipose())), false);
}

// Force lifts only the ban on jumping and swimming; the landing lock still holds the local player.
// Asking for Stand before any change does nothing, as an empty record already reads as Stand.
void SyncPoseController::ChangePose(PoseStateType pose, bool force) {
  const UnitBase* unit = Owner();
  if (!unit) return;
  if (!force && (unit->HasState(MoveStateType::Jump) || unit->HasState(MoveStateType::Swiming))) return;
  if (unit->HasState(MoveStateType::LandOnGroundLock) && unit->IsLocalPlayer()) return;
  if (pose != m_rPose.GetPoseType()) DoChangePose(pose);
}

void SyncPoseController::DoChangePose(PoseStateType pose) {
  const UnitVisualBase* visual = Owner() ? Owner()->GetUnitVisual() : nullptr;
  // Compares the raw bit, so a direct call with Stand still goes through while the record is 0,
  // and sets the flag.
  if (!visual || !visual->MainObj() || !visual->CharacterController() || m_rPose.Pose == BitOf(pose)) return;
  const auto switcher = visual->MainObj()->GetComponent<UnitVisualColliderSwitcher>();
  if (!switcher) return;

  // The poses are numbered from the tallest down.
  const bool rises = pose < m_rPose.GetPoseType();
  // Tested before anything is changed, so a refused rise leaves record, flags and collider as they
  // were.
  if (rises && !HasHeadroom(*visual, switcher->GetPoseCenterAndSize(pose).second)) return;

  ActorState& flags = *Owner()->GetUnitState(StateType::PoseState);
  // Clearing all three first leaves at most one pose flag set.
  for (const PoseStateType old_pose : kPoses) flags.SetActorState(old_pose, false);
  m_rPose.Pose = BitOf(pose);
  if (!HasIndex(kPoses, static_cast<int>(pose))) return;
  flags.SetActorState(pose, true);
  AnimController::ControlOf(*Owner()).ChangePose(pose);
  switcher->SwitchColliderSize(pose);
}

// Reads the unit's flags instead of the record. Without an owner or a flag set it decodes 0, which
// is Stand.
PoseStateType SyncPoseController::GetPoseStateType() const {
  const ActorState* flags = Owner() ? Owner()->FindUnitState(StateType::PoseState) : nullptr;
  return PoseData::GetPoseType(flags ? static_cast<int>(flags->GetStateRecord()) : 0);
}

}  // namespace qx
