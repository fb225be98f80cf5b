// Combat rules live in the scripts. A unit only filters repeated hits, and reports the rest to them.

#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "interaction/combat.h"
#include "render/instances/asset_instance_info.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/sync/sync_transforms_executor.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// The reports have a place for the item that was used, which the scripts fill themselves.
constexpr int kNoItem = 0;

// HitReport holds client coordinates, while the scripts are sent server ones. Every point in a
// report goes through here; directions are passed as they are.
Vector3 ToServer(const Vector3& position) { return SubSceneManager::ClientToServerPosition(position); }

// A detector may be destroyed while it is still listed. Its handle is then empty and is skipped
// here; the entry stays until its index is bound again or unbound.
void ForEachDetector(const UnitHitState& hits, FunctionRef<void(MeleeWeaponDetector&)> visit) {
  for (const auto& [index, detector] : hits.MeleeWeaponDetectorList) {
    if (detector) visit(*detector);
  }
}

}  // namespace

int UnitBase::GetAttackDetectLayer() const {
  return GetCommonDetectLayer() | MaskOf(GameLayer::LAYER_WATER, GameLayer::LAYER_ATTACK_DETECT,
                                         GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT);
}

// Called on the unit that is hit, unlike the other hit methods here, which are called on the
// attacker. True means that the hit was dealt with, false that it was a repeat or could not be
// reported.
bool UnitBase::OnHit(UnitBase& hitter, int part_collider_type_id, const HitReport& hit) {
  // Protection absorbs the hit: the caller gets true, but nothing is reported. The hitter's filter
  // is not touched either, so the same cast may still hit once the protection has ended.
  if (IsProtected()) return true;
  // The filter is the hitter's, so two attackers do not use up each other's hits. If cast 12
  // touches this unit twice, the second touch is refused; cast 13 empties the list and may hit it
  // again.
  if (!hitter.hits_.units.Admit(hit.cast_index, m_iDigGuid)) return false;
  const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>();
  if (!events) return false;
  events->ArenaUnitOnHit(hitter.m_sGuid, hitter.m_iDigGuid, m_sGuid, m_iDigGuid, ToServer(hit.point),
                         hit.direction, hit.skill_id, hit.cast_index, hit.hit_index, hit.random_value,
                         kNoItem, part_collider_type_id);
  return true;
}

// Both hitter_object and hit_object are read without a test, so the caller has to set them.
bool UnitBase::HitScene(const Vector3& hitter_object_position, const HitReport& hit) {
  const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>();
  // Admit records the target, so it comes last. Were it asked first, a hit that finds no script
  // proxy would be used up without a report.
  if (!events || !hits_.scene_objects.Admit(hit.cast_index, hit.hit_object)) return false;
  events->ArenaUnitHitScene(m_sGuid, m_iDigGuid, ToServer(hitter_object_position),
                            hit.hitter_object->EulerAngles(), hit.hit_object, hit.collider,
                            ToServer(hit.hit_object->Position()), ToServer(hit.point), hit.direction,
                            hit.skill_id, hit.cast_index, hit.hit_index, hit.random_value, kNoItem,
                            hit.hit_object->Layer(), hit.create_item, hit.unique_id);
  return true;
}

bool UnitBase::HitAssetInstance(const AssetInstanceInfo* instance, const HitReport& hit) {
  // Instances with any other action are turned away before the filter and leave no trace in it.
  if (!instance || instance->Action != ActionType::Action_Broken) return false;
  const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>();
  if (!events || !hits_.asset_instances.Admit(hit.cast_index, instance->Id)) return false;
  events->ArenaUnitHitAssetInstance(
      m_sGuid, m_iDigGuid, hit.hit_object, hit.collider, ToServer(hit.hit_object->Position()), instance->Id,
      instance->ItemId, ToServer(hit.point), hit.direction, hit.skill_id, hit.cast_index, hit.hit_index,
      hit.random_value, kNoItem, static_cast<int>(instance->Type), instance->Hash);
  return true;
}

bool UnitBase::HitBuildingPiece(const PieceBehaviour* piece, const HitReport& hit) {
  if (!piece) return false;
  const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>();
  if (!events || !hits_.building_pieces.Admit(hit.cast_index, {piece->PlayerRoleID, piece->PieceID}))
    return false;
  events->ArenaUnitHitBuildingPiece(
      m_sGuid, m_iDigGuid, hit.hit_object, hit.collider, ToServer(hit.hit_object->Position()),
      piece->PlayerRoleID, piece->OwnerObjectID, piece->PieceID, piece->PieceDataID, piece->PieceCurrentLevel,
      ToServer(hit.point), hit.direction, hit.skill_id, hit.cast_index, hit.hit_index, hit.random_value);
  return true;
}

// Only queues the work. UpdateHitSceneColliderCalculaters starts it later, so on_complete is not
// called from in here.
void UnitBase::CalculateHitSceneColliderByPosition(uint64_t client_object_id, const Vector3& position,
                                                   const Vector3& direction, int layer, float offset,
                                                   Callback<void(Handle<Collider>)> on_complete) {
  AsyncHitSceneColliderCalculater calculater{client_object_id,      position, direction, layer, offset,
                                             std::move(on_complete)};
  // The lambda holds its own copy, because the local one is gone by the time the queue runs.
  hits_.HitSceneColliderCalculaterList.push_back([calculater] { calculater.StartCalculate(); });
  // One frame number serves the whole queue, and each request renews it. After requests in frames
  // 50 and 51, both wait for the transforms to be synchronised for frame 51.
  hits_.LastCalculateHitSceneColliderFrame = Time::FrameCount();
  collider_calculations_queued_ = true;
}

void UnitBase::UpdateHitSceneColliderCalculaters() {
  if (!SyncTransformsExecutor::SyncTransformsExecuted(hits_.LastCalculateHitSceneColliderFrame)) return;
  // A calculation may queue another, for the next frame.
  collider_calculations_queued_ = false;
  // The list is taken out before the loop, so a calculation that queues another adds to a fresh
  // list and not to the one being walked.
  for (const auto& calculate : std::exchange(hits_.HitSceneColliderCalculaterList, {})) Guarded(calculate);
}

void UnitBase::BindMeleeWeaponDetector(int index, Handle<MeleeWeaponDetector> detector) {
  if (!detector) return;
  // Null both for an unused index and for a detector that has been destroyed. In the second case
  // the stale entry has to go first, or the lookup would keep stopping at it and never reach the
  // new one.
  if (!GetMeleeWeaponDetector(index)) {
    UnbindMeleeWeaponDetector(index);  // One that was destroyed.
    hits_.MeleeWeaponDetectorList.emplace_back(index, detector);
  }
  detector->BindOwner(this, index);
}

// Removes the list entry only; the detector itself is not told. An index that is not bound is
// ignored.
void UnitBase::UnbindMeleeWeaponDetector(int index) {
  std::erase_if(hits_.MeleeWeaponDetectorList, [&](const auto& entry) { return entry.first == index; });
}

Handle<MeleeWeaponDetector> UnitBase::GetMeleeWeaponDetector(int index) const {
  for (const auto& [bound_index, detector] : hits_.MeleeWeaponDetectorList) {
    if (bound_index == index) return detector;
  }
  return nullptr;
}

void UnitBase::ResetMeleeWeaponDetector() {
  ForEachDetector(hits_, [](MeleeWeaponDetector& detector) { detector.ResetDetector(); });
}

// All weapons get the same cast index, so two blades that report under it share one filter list,
// and a target touched by both counts once. Detectors bound after this call are not reached.
void UnitBase::BindMeleeWeaponDetectorInfo(int skill_id, int cast_index, int max_hit_count,
                                           float random_value) {
  ForEachDetector(hits_, [&](MeleeWeaponDetector& detector) {
    detector.BindSkillInfo(skill_id, cast_index, max_hit_count, random_value);
  });
}

void UnitBase::InitDetector(int state_name_hash, float enable_time, float disable_time) {
  ForEachDetector(hits_, [&](MeleeWeaponDetector& detector) {
    detector.InitDetector(state_name_hash, enable_time, disable_time);
  });
}

Vector3 UnitBase::RandomHittedPositionByPartID(int part_id) const {
  const UnitVisualBase* visual = GetUnitVisual();
  // Without a visual there are no parts to choose from, and the unit's own client position has to
  // do.
  return visual ? visual->RandomHittedPositionByPartID(part_id) : ClientPosition();
}

}  // namespace qx
