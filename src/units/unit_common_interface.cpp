/*
 * Gathers static calls that drive a unit's animation, pose and jumping, and that measure how a
 * place lies from the local player. Animation parameters go to the unit's modifier at once if it
 * has one; otherwise they wait in the unit's loader queue until the visual may have brought one.
 * Pose and jump calls look a unit up by guid and hand over to controllers that it already has,
 * without creating any. A missing unit, controller or player makes a call do nothing or give a
 * neutral result, so callers need not check first.
 */
#include "units/unit_common_interface.h"

#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/base/text.h"
#include "interaction/local_character_fight_state_manager.h"
#include "movement/climb/climb_controller.h"
#include "movement/common/common_move_controller.h"
#include "units/kinds/local_charactor.h"
#include "units/sync/pose_sync.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// Nearer than this there is no telling the direction.
constexpr float kLeastDistance = 0.001f;

// `key` is a name or its hash, and `value` an int, a float or a bool.
template <class Key, class Value>
void SetAnimParam(UnitBase* unit, const Key& key, Value value) {
  // Holds its own copies of the key and value, since it may run frames later, when the caller's
  // string is gone. A modifier that is still null by then drops the value.
  const auto set = [key, value]([[maybe_unused]] IAnimParamModifier* modifier) {
    if (modifier) modifier->SetAnimParam(key, value);
  };
  if (auto* modifier = UnitCommonInterface::GetAnimParamModifier(unit)) return set(modifier);
  UnitCommonInterface::AsyncGetAnimParamModifier(unit, set);
}

UnitBase* UnitOf(std::string_view guid) { return UnitManager::Instance().GetUnit(guid); }

// Without a local player the change is lost; it is not kept for a player that appears later.
void UpdateLocalCounter(UnitStateCounterType type, bool state, int key, bool counting) {
  if (LocalCharactor* player = UnitManager::Instance().GetLocalPlayer())
    player->GetStateCounter(type)->UpdateStateCounterMap(state, key, counting);
}

}  // namespace

// Null for a world unit until its visual is there, so a null now may be a modifier later.
IAnimParamModifier* UnitCommonInterface::GetAnimParamModifier(UnitBase* unit) {
  if (!unit) return nullptr;
  if (unit->UnitType() == UnitTypeDefine::WorldUnit)
    return unit->GetUnitVisual() ? unit->GetUnitVisual()->AnimParamModifier() : nullptr;
  return AnimController::ModifierOf(*unit);
}

void UnitCommonInterface::AsyncGetAnimParamModifier(UnitBase* unit,
                                                    Callback<void(IAnimParamModifier*)> callback) {
  if (!unit) return callback(nullptr);
  // The modifier is looked up when the call runs, not when it is queued, because the loads ahead
  // of it may create it. The plain pointer is fine here: a reset unit drops its queued calls, and
  // then the callback never runs.
  unit->Defer([unit, callback = std::move(callback)] { callback(GetAnimParamModifier(unit)); });
}

int UnitCommonInterface::StringToHash(std::string_view name) { return NameHash(name); }

void UnitCommonInterface::SetAnimParamB(UnitBase* unit, const std::string& name, bool value) {
  SetAnimParam(unit, name, value);
}

void UnitCommonInterface::SetAnimParamI(UnitBase* unit, const std::string& name, int value) {
  SetAnimParam(unit, name, value);
}

void UnitCommonInterface::SetAnimParamF(UnitBase* unit, const std::string& name, float value) {
  SetAnimParam(unit, name, value);
}

void UnitCommonInterface::SetAnimHashParamB(UnitBase* unit, int name_hash, bool value) {
  SetAnimParam(unit, name_hash, value);
}

void UnitCommonInterface::SetAnimHashParamI(UnitBase* unit, int name_hash, int value) {
  SetAnimParam(unit, name_hash, value);
}

void UnitCommonInterface::SetAnimHashParamF(UnitBase* unit, int name_hash, float value) {
  SetAnimParam(unit, name_hash, value);
}

void UnitCommonInterface::PlayMixAnim(UnitBase* unit, int trigger_hash, int parameter_hash, int value) {
  // The value goes first, so that it is in place when the trigger fires. If both have to wait, the
  // queue keeps this order.
  SetAnimParam(unit, parameter_hash, value);
  SetAnimParam(unit, trigger_hash, true);
}

void UnitCommonInterface::SetAimIKOffset(UnitBase* unit, [[maybe_unused]] float x, [[maybe_unused]] float y) {
  const auto set = [=](IAnimParamModifier* modifier) {
    // A null unit ends up here too, as does one whose loads finish without giving a modifier.
    if (!modifier) return LogSubsystem::LogError("SetAimIKOffset Error,animParamModifier == null");
    if (auto* manager = dynamic_cast<AnimManagerNew*>(modifier)) manager->SetAimIKOffset(x, y);
  };
  if (auto* modifier = GetAnimParamModifier(unit)) return set(modifier);
  AsyncGetAnimParamModifier(unit, set);
}

void UnitCommonInterface::DisableIK(UnitBase* unit, bool disable, int key, bool counting) {
  if (auto* character = dynamic_cast<Charactor*>(unit)) character->DisableIK(disable, key, counting);
}

void UnitCommonInterface::ChangePose(UnitBase* unit, PoseStateType pose) {
  if (!unit || unit->IsDead()) return;
  if (auto* controller = unit->GetController<SyncPoseController>()) controller->ChangePose(pose, false);
}

void UnitCommonInterface::Stand(std::string_view guid) { ChangePose(UnitOf(guid), PoseStateType::Stand); }

void UnitCommonInterface::Crouch(std::string_view guid) { ChangePose(UnitOf(guid), PoseStateType::Crouch); }

void UnitCommonInterface::Crawl(std::string_view guid) { ChangePose(UnitOf(guid), PoseStateType::Prone); }

void UnitCommonInterface::Jump(std::string_view guid) {
  UnitBase* unit = UnitOf(guid);
  if (!unit || !unit->GetUnitVisual()) return;
  // Climbing comes first: while the climb controller is active, a jump only breaks off the climb,
  // whatever the pose.
  if (auto* climber = unit->GetController<ClimbController>(); climber && climber->Actived())
    return climber->Climb(ControlEvent::ClimbBreakBegin);
  // A crouching unit therefore needs two calls: the first makes it stand, and the second jumps
  // once the visual reports the standing pose.
  if (unit->GetUnitVisual()->GetPose() != PoseStateType::Stand) return ChangePose(unit, PoseStateType::Stand);
  if (auto* mover = unit->GetController<CommonMoveController>()) mover->Jump();
}

void UnitCommonInterface::ResetFightState() { LocalCharacterFightStateManager::Clear(); }
void UnitCommonInterface::AutoExitFightState(float exitDuration) {
  LocalCharacterFightStateManager::AutoExitFightState(exitDuration);
}
void UnitCommonInterface::EnterBuffFightState(int buffID) {
  LocalCharacterFightStateManager::EnterBuffFightState(buffID);
}
void UnitCommonInterface::ExitBuffFightState(int buffID, float exitDuration) {
  LocalCharacterFightStateManager::ExitBuffFightState(buffID, exitDuration);
}

void UnitCommonInterface::DisableLocalCharacterMove(bool disable, int key, bool counting) {
  UpdateLocalCounter(UnitStateCounterType::DisableMoveStateCounter, disable, key, counting);
}

void UnitCommonInterface::DisableLocalCharacterFastMove(bool disable, int key, bool counting) {
  UpdateLocalCounter(UnitStateCounterType::DisableFastMoveStateCounter, disable, key, counting);
}

// Takes server coordinates and leaves out height. Without a player it gives -1, which would pass a
// plain "nearer than" test, so check for it first.
float UnitCommonInterface::GetPositionToMainActorDis(const Vector3& position) {
  const UnitBase* player = UnitManager::Instance().GetLocalPlayer();
  return player ? GameUtil::DistanceWithoutY(position, player->Position()) : -1;
}

float UnitCommonInterface::GetPositionToMainActorDis(const SceneObject& object) {
  return GetPositionToMainActorDis(SubSceneManager::ClientToServerPosition(object.Position()));
}

// Points from the player to `position`, which is in client coordinates here, unlike in the
// distance call above. With a valid distance of 5, a place 3 metres off gives a direction and one
// 6 metres off gives zero; with 0 both give one, as neither bound applies below 1.
Vector3 UnitCommonInterface::GetPositionToMainActorDir(int valid_distance, const Vector3& position) {
  const UnitBase* player = UnitManager::Instance().GetLocalPlayer();
  if (!player) return kZero;
  const Vector3 way = SubSceneManager::ClientToServerPosition(position) - player->Position();
  const bool is_in_range = Length(way) > kLeastDistance && Length(way) <= static_cast<float>(valid_distance);
  return valid_distance < 1 || is_in_range ? Normalized(way) : kZero;
}

Vector3 UnitCommonInterface::GetPositionToMainActorDir(int valid_distance, const SceneObject& object) {
  const UnitBase* player = UnitManager::Instance().GetLocalPlayer();
  // The player's own model has no meaningful direction from the player, and without a range limit
  // the least distance would not catch it.
  return player && player->MainObj() == &object
             ? kZero
             : GetPositionToMainActorDir(valid_distance, object.Position());
}

}  // namespace qx
