/*
 * Sweeps the weapon's box from its last centre to its current one while a detection window is
 * open, and reports what it passes through. StartDetect opens a window, Update sweeps and closes
 * it, and DetectStep records the centre every time for the next sweep. The owner and the skill
 * data should be bound before a window opens, because the reports carry them and MaxHitCount
 * limits the hits. The animation behaviour at the end feeds a state's progress to the detector of
 * the unit that plays it.
 */
#include "interaction/combat/melee_weapon_detector.h"

#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "interaction/combat/hit_rules.h"
#include "interaction/combat/part_description.h"
#include "interaction/combat/weapon_hitted_list_sort.h"
#include "render/instances/asset_instance_info.h"
#include "units/kinds/local_charactor.h"
#include "units/visual/unit_maps.h"

namespace qx {

QX_TYPE(MeleeWeaponDetector, Component) {
  using T = MeleeWeaponDetector;
  type.Field("Index", &T::Index).Field("MaxHitCount", &T::MaxHitCount);
}

QX_TYPE(MeleeWeaponDetectorInfo, Component) {}

QX_TYPE(MeleeWeaponAnimationEventBehaviour, QXStateMachineBehaviour) {
  using T = MeleeWeaponAnimationEventBehaviour;
  type.Field("EnableDetectNormalizedTime", &T::EnableDetectNormalizedTime);
  type.Field("DisableDetectNormalizedTime", &T::DisableDetectNormalizedTime);
  type.Field("DetectorIndex", &T::DetectorIndex);
}

void MeleeWeaponDetector::BindOwner(UnitBase* owner, int index) {
  DetectorOwner = owner;
  Index = index;
  CheckCollider();
}

void MeleeWeaponDetector::BindSkillInfo(int skillID, int castIndex, int maxHitCount, float rand) {
  SkillID = skillID;
  CastIndex = castIndex;
  MaxHitCount = maxHitCount;
  Rand = rand;
}

// Runs on each step, so the box follows a change of owner. It is enabled only for the local player
// and made a trigger there, so that it pushes nothing. For other owners it stays disabled but
// still supplies the size and place of the sweep.
BoxCollider* MeleeWeaponDetector::CheckCollider() {
  if (!DetectCollider) DetectCollider = Object().GetComponent<BoxCollider>();
  BoxCollider* box = DetectCollider.Get();
  if (!box) return nullptr;
  const bool local = dynamic_cast<LocalCharactor*>(DetectorOwner.Get()) != nullptr;
  box->SetEnabled(local);
  if (local) box->SetTrigger(true);
  return box;
}

Vector3 MeleeWeaponDetector::GetWeaponCenterPosition(const BoxCollider* boxCollider) {
  return boxCollider ? boxCollider->Object().TransformPoint(boxCollider->Center()) : kZero;
}

void MeleeWeaponDetector::StartDetect(float duration) {
  // A window of no number would never close.
  if (!std::isfinite(duration))
    return LogSubsystem::LogError("MeleeWeaponDetector StartDetect: a window of {} s", duration);
  Duration = duration;
  Timer = 0;
  HittedCounter = 0;
  DetectorIsEnabled = true;
  // Sweeps at once instead of waiting for the next Update. Even a window of 0 s gets this sweep
  // and one more in the following Update, which then closes it.
  DetectStep(true);
}

void MeleeWeaponDetector::ResetDetector() {
  Duration = 0;
  Timer = 0;
  DetectorIsEnabled = false;
  HittedCounter = 0;
}

// The step comes before the frame's time is added, so a window also covers the frame in which it runs out.
void MeleeWeaponDetector::Update() {
  // With a Duration of 0.1 and frames of 0.04 s, three updates sweep, at 0, 0.04 and 0.08; the
  // third brings Timer to 0.12 and closes the window.
  DetectStep(DetectorIsEnabled);
  if (!DetectorIsEnabled) return;
  Timer += Time::Delta();
  if (Duration <= Timer) DetectorIsEnabled = false;
}

// Idle steps keep the centre up to date, so that a window's first sweep starts from the last frame's place.
void MeleeWeaponDetector::DetectStep(bool enabled) {
  UnitBase* owner = DetectorOwner.Get();
  if (!owner) return;
  BoxCollider* box = CheckCollider();
  if (!box) return;
  const Vector3 current = GetWeaponCenterPosition(box);
  if (enabled) {
    // A zero centre is taken to mean that none has been recorded. Without this the first sweep
    // would reach from the world's origin to the weapon.
    if (LastBoxCenterPosition == kZero) LastBoxCenterPosition = current;
    CheckByBox(*owner, *box, owner->GetAttackDetectLayer());
  }
  // Stored after the sweep, which needs the old value as its start.
  LastBoxCenterPosition = current;
}

void MeleeWeaponDetector::CheckByBox(UnitBase& unit, BoxCollider& box, int detectLayer) {
  // The count runs over the whole window, so once the limit is reached later frames do not sweep.
  // A MaxHitCount of 0 hits nothing.
  if (!unit.GetUnitVisual() || HittedCounter >= MaxHitCount) return;
  const Vector3 current = GetWeaponCenterPosition(&box);
  const Vector3 half = box.Size() * 0.5f;
  const Vector3 move = current - LastBoxCenterPosition;
  const Vector3 direction = Normalized(move);
  // The box keeps its current rotation along the whole sweep, so a turn within the frame is not
  // followed.
  const int count = Physics::BoxCastAll(Ray(LastBoxCenterPosition, direction), half, box.Object().Rotation(),
                                        HittedColliderResult, Length(move), detectLayer, Triggers::Hit);
  if (count < 1) return;
  // Sorted relative to where the box is now, not where the sweep began. The order matters because
  // the limit may cut the list short.
  WeaponHittedListSort::QuickSort(box.WorldBounds().center, HittedColliderResult, count);

  for (const RaycastHit& hit : std::span(HittedColliderResult).first(count)) {
    if (!hit.collider) continue;
    SceneObject& hit_object = hit_rules::HitObject(*hit.collider);
    const int layer = hit_object.Layer();
    if (hit_rules::IsIgnoredCollider(*hit.collider, layer)) continue;
    // A box that starts inside a collider is told so without a point; it met it halfway.
    Vector3 point = hit.point;
    // For a move of the centre from (0, 1, 0) to (0, 1, 2) the point becomes (0, 1, 1).
    if (point == kZero && Dot(direction, hit.normal) < 0) point = (LastBoxCenterPosition + current) * 0.5f;
    // Report may move the point onto a body part, and the callback below then gets the moved one.
    // A hit that it turns down does not count towards the limit.
    if (!Report(unit, box, hit, hit_object, layer, point, direction)) continue;

    // Hits on these two layers are reported but do not use up the limit, so a blow through water
    // can still strike what is in it.
    const bool counts = layer != GameLayer::LAYER_WATER && layer != GameLayer::LAYER_TREEAIN;
    if (counts && ++HittedCounter >= MaxHitCount) return;
    if (m_rOnHitCallback) m_rOnHitCallback(&hit_object, point, direction);
  }
}

// Follows the same order of cases as the arrow's Judge, and returns whether the hit was accepted.
// A piece or an instance without its component is handled as scenery at the end.
bool MeleeWeaponDetector::Report(UnitBase& unit, BoxCollider& box, const RaycastHit& hit,
                                 SceneObject& hit_object, int layer, Vector3& point,
                                 const Vector3& direction) {
  // The counter is the number of hits counted before this one, so the first carries 0. The last
  // two values, no item to create and no unique ID, are for arrows.
  HitReport report{&box.Object(), &hit_object,   hit.collider, point, direction, SkillID,
                   CastIndex,     HittedCounter, Rand,         false, 0};
  if (GameUtil::IsPieceLayer(layer)) {
    if (const Handle<PieceBehaviour> piece = hit_object.GetComponentInParent<PieceBehaviour>())
      return hit_rules::MayHitPieces(unit) && unit.HitBuildingPiece(piece.Get(), report);
  }
  if (GameUtil::IsAssetInstanceLayer(layer)) {
    if (const Handle<AssetInstanceInfo> instance = AssetInstanceInfo::GetAssetInstanceInfo(&hit_object)) {
      if (instance->Action == ActionType::Action_Broken) return unit.HitAssetInstance(instance.Get(), report);
      // Things to pick up or gather are not struck.
      if (instance->Action != ActionType::Action_None) return false;
    }
  }
  if (GameUtil::IsActorLayer(layer)) {
    const Handle<UnitVisualMapping> mapping =
        hit.collider->Object().GetComponentInParent<UnitVisualMapping>();
    UnitBase* target = mapping ? mapping->Unit() : nullptr;
    if (!target || target == &unit) return false;
    int part_id = 0;
    if (PartDescription* part = WeaponHittedListSort::GetPartDescription(hit.collider)) {
      // Both copies of the point are moved: the report's for the target, and the caller's for its
      // callback.
      point = report.point = part->GetNearestPosition(point);
      const WeaknessInfo* weakness = part->GetWeaknessInfo(point);
      part_id = weakness ? weakness->ColliderTypeID : part->ColliderTypeID;
    }
    // The PvP rule is tested first, so a protected target's OnHit is not called at all.
    return hit_rules::PvpAllows(unit, *target) && target->OnHit(unit, part_id, report);
  }
  return unit.HitScene(box.Object().Position(), report);
}

void MeleeWeaponAnimationEventBehaviour::QXOnStateEnter(Animator& animator, int) {
  if (const Handle<UnitVisualMapping> mapping = animator.Object().GetComponentInParent<UnitVisualMapping>())
    CurrentUnit = mapping->Unit();
  UpdateDetector();
}

void MeleeWeaponAnimationEventBehaviour::UpdateDetector() {
  if (!CurrentUnit) return;
  // The detector is looked up by index on each update, so a weapon that has been swapped or
  // removed is noticed.
  if (const Handle<MeleeWeaponDetector> detector = CurrentUnit->GetMeleeWeaponDetector(DetectorIndex))
    detector->DetectorUpdate(Param().NormalizedTime, EnableDetectNormalizedTime, DisableDetectNormalizedTime,
                             Param().FullPathHash);
}

}  // namespace qx
