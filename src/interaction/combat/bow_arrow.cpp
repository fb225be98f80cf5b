/*
 * Turns one shot into frame-by-frame motion and reports what it meets. Fire stores the shot and
 * enters Firing. Each Update then moves the arrow one step, casts a ray along that step and lets
 * Judge decide, hit by hit, whether to fly on, stick or break. SwitchArrowState does the work that
 * goes with a change of state: timers, the trail, the entry in DelayBindObjectMapping and the
 * return to the cache. So states should be changed through it, not by writing ArrowState. Timer is
 * shared between the flight and a later fall, and restarts at each change between them.
 */
#include "interaction/combat/bow_arrow.h"

#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "core/services/timer_task.h"
#include "core/util/float_compare.h"
#include "engine/assets/template.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/graphics/ribbons.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "interaction/combat/hit_rules.h"
#include "interaction/combat/part_description.h"
#include "interaction/combat/weapon_hitted_list_sort.h"
#include "render/instances/asset_instance_info.h"
#include "resources/resource_manager.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/unit_base.h"
#include "units/visual/unit_maps.h"

namespace qx {

QX_ENUM(BowArrowState, {"Firing", BowArrowState::Firing}, {"Recycling", BowArrowState::Recycling},
        {"Recycle", BowArrowState::Recycle}, {"Stop", BowArrowState::Stop});

// Fire overwrites all five of these fields, so values set through reflection hold only until the
// next shot.
QX_TYPE(BowArrowBase, Component) {
  using T = BowArrowBase;
  type.Field("G", &T::G)
      .Field("MaxLifeCycle", &T::MaxLifeCycle)
      .Field("RecycleDuration", &T::RecycleDuration);
  type.Field("ArrowSize", &T::ArrowSize).Field("BrokenPercent", &T::BrokenPercent);
}

namespace {

constexpr const char* kTrailFolder = "Particles/Particles_Common/";
// How far ahead a stuck arrow feels for what holds it.
constexpr float kHoldProbeLength = 1;

// The proxy can be null, so Judge checks it before each message.
std::shared_ptr<LuaUnitEventProxy> Scripts() { return LuaKernel::GetProxy<LuaUnitEventProxy>(); }

// Half of g times t squared, downwards: with a gravity of 9.8, one second gives 4.9 m and two
// seconds 19.6 m.
Vector3 Fall(float timer, float gravity) { return Vector3(0, -gravity, 0) * (0.5f * timer * timer); }

// A zero direction has no rotation to look along, so the object keeps the one it has.
void TurnTo(SceneObject& object, const Vector3& direction) {
  if (direction != kZero) object.SetRotation(LookRotation(direction));
}

}  // namespace

Vector3 BowArrowBase::GetPostion(float timer, const Vector3& dir, float power, float gravity) {
  return dir * (power * timer) + Fall(timer, gravity);
}

void BowArrowBase::Fire(UnitBase* unit, int skillID, int arrowID, int castIndex, float firePower,
                        const Vector3& originPos, const Vector3& targetPos, float g, float recycleDuration,
                        float maxLifeCycle, float arrowSize, float rand, float brokenPrecent,
                        uint64_t uniqueID) {
  // Times that are not numbers would keep it in flight for ever.
  for (const float value : {firePower, g, recycleDuration, maxLifeCycle, arrowSize, rand, brokenPrecent}) {
    if (!std::isfinite(value))
      return LogSubsystem::LogError("BowArrowBase Fire: {} is not a number that it can fly by", value);
  }
  if (!IsFinite(originPos) || !IsFinite(targetPos))
    return LogSubsystem::LogError("BowArrowBase Fire: it cannot fly from {} to {}", originPos, targetPos);
  // It survives the destruction of whatever it sticks in.
  SceneObjectHelper::ObjRecyclable(&Object(), nullptr);
  Owner = unit;
  SkillID = skillID;
  ArrowID = arrowID;
  CastIndex = castIndex;
  FirePower = firePower;
  Rand = rand;
  BrokenPercent = brokenPrecent;
  G = g;
  // Only the direction comes from the target. How far away it is changes neither the speed nor the
  // path.
  FireDir = Normalized(targetPos - originPos);
  // A reused arrow may still hang on the object that it last stuck in. It is detached first, since
  // flight works in world positions and must not follow that object.
  Object().SetParent(nullptr, Keep::World);
  Object().SetPosition(originPos);
  TurnTo(Object(), FireDir);
  OriginPos = originPos;
  TargetPos = targetPos;
  UniqueID = uniqueID;
  RecycleDuration = recycleDuration;
  MaxLifeCycle = maxLifeCycle;
  ArrowSize = arrowSize;
  // This comes last, because entering Firing registers the arrow under UniqueID, which must be
  // that of the new shot by then.
  SwitchArrowState(BowArrowState::Firing);
}

// The path is read while the arrow is still out of the cache, and only then is the arrow parked.
// Parking an arrow in use also removes its key from the mapping, so the same key does not lead to
// it again.
std::string BowArrowBase::Prebind() {
  std::string path = ResourceManager::GetResourceInstancePath(&Object());
  SwitchArrowState(BowArrowState::Recycle);
  return path;
}

void BowArrowBase::Update() {
  const float dt = Time::Delta();
  if (ArrowState == BowArrowState::Firing) {
    FlightStep(dt);
    LifeCycleStep(dt);
  } else if (ArrowState == BowArrowState::Recycling) {
    RecyclingStep(dt);
  }
}

// It also runs after a flight step that has ended the flight, but not for an arrow that is parked already.
void BowArrowBase::LifeCycleStep(float dt) {
  // A switch to Recycle has already passed on to Stop when it returns, so Stop is the state that
  // marks a parked arrow here.
  if (ArrowState == BowArrowState::Stop) return;
  LifeCycleTimer += dt;
  if (MaxLifeCycle <= LifeCycleTimer) SwitchArrowState(BowArrowState::Recycle);
}

// The path goes on from where the arrow is, rather than being worked out afresh from the launch.
void BowArrowBase::FlightStep(float dt) {
  UnitBase* owner = Owner.Get();
  // Without its shooter there is no layer mask and nobody to report to. The arrow halts where it
  // is, and RecyclingStep then only counts down its stay.
  if (!owner) return SwitchArrowState(BowArrowState::Recycling);
  const Vector3 old = Object().Position();
  // The difference between two points of the ideal path gives this frame's move. For a level shot
  // at 50 m/s with a gravity of 9.8, going from 1.0 s to 1.1 s moves it 5 m forward and 4.9 *
  // (1.21 - 1), about 1.03 m, down.
  const Vector3 step =
      GetPostion(Timer + dt, FireDir, FirePower, G) - GetPostion(Timer, FireDir, FirePower, G);
  Timer += dt;
  const Vector3 direction = Normalized(step);
  Object().SetPosition(old + step);
  TurnTo(Object(), direction);

  // The ray covers exactly the stretch just flown, from the old position to the new one, so
  // consecutive frames join without a gap and a fast arrow does not skip thin things.
  const int count = Physics::RaycastAll(Ray(old, direction), HitInfos, Length(step),
                                        owner->GetAttackDetectLayer(), Triggers::Hit);
  if (count < 1) return;
  // Set before the hits are judged, because Judge clears it again for a hit on the actor layers.
  EnabledHoldHittedPoint = true;
  // The order counts: the first hit that yields an outcome ends the loop, so hits are sorted
  // relative to where the step began.
  WeaponHittedListSort::QuickSort(old, HitInfos, count);
  for (const RaycastHit& hit : std::span(HitInfos).first(count)) {
    const std::optional<Outcome> outcome = Judge(*owner, hit, direction);
    if (!outcome) continue;
    SwitchArrowState(outcome->state);
    // Only a stuck arrow is placed and attached. For the other outcome the switch has already
    // handed the object to the cache, and it must not be moved or given a parent there. The parent
    // makes the arrow follow a holder that moves.
    if (outcome->state == BowArrowState::Recycling) {
      Object().SetPosition(outcome->rest);
      Object().SetParent(outcome->holder, Keep::World);
    }
    return;
  }
}

// Tries building pieces, asset instances, actors and then the plain scene. A piece or instance
// layer without the matching component falls through to the later cases, so such a hit still ends
// as a scene hit. An empty result means that the arrow passes through and the next hit is judged.
std::optional<BowArrowBase::Outcome> BowArrowBase::Judge(UnitBase& owner, const RaycastHit& hit,
                                                         const Vector3& direction) {
  if (!hit.collider) return {};
  // The tree exception for triggers goes by the collider's own layer here, while the cases below
  // go by the layer of the hit object, which can be that of an attached body.
  if (hit_rules::IsIgnoredCollider(*hit.collider, hit.collider->Object().Layer())) return {};
  SceneObject& hit_object = hit_rules::HitObject(*hit.collider);
  const int layer = hit_object.Layer();
  Vector3 point = hit.point;
  // With an ArrowSize of 0.5, an arrow flying along x that hits at x = 10 rests with its origin at
  // 9.5.
  Vector3 rest = point - direction * ArrowSize;  // Its tip at the hit.
  // Rand is fixed when the arrow is fired, so the answer is the same for every hit of one flight.
  // With BrokenPercent at 0.2, a Rand of 0.1 breaks the arrow and 0.5 does not.
  const bool broken = FloatCompareExtend::LE(Rand, BrokenPercent);
  // This and the next lambda capture by reference and read point and rest when called, so they
  // pick up the values that the actor case moves onto a body part.
  const auto report = [&] {
    return HitReport{&Object(), &hit_object, hit.collider, point,   direction, SkillID,
                     CastIndex, 0,           Rand,         !broken, UniqueID};
  };
  const auto stuck = [&]() -> Outcome { return {BowArrowState::Recycling, rest, &hit_object}; };
  const Outcome gone{BowArrowState::Recycle, rest, nullptr};
  const auto scripts = Scripts();

  if (GameUtil::IsPieceLayer(layer)) {
    if (const Handle<PieceBehaviour> piece = hit_object.GetComponentInParent<PieceBehaviour>()) {
      // If the shooter may not hit pieces, the piece gets no report and the arrow is lost as if
      // broken, whatever its Rand.
      if (hit_rules::MayHitPieces(owner)) {
        owner.HitBuildingPiece(piece.Get(), report());
        if (!broken) return stuck();
      }
      if (scripts) scripts->BulletBrokenByHitPiece(ArrowID, &Object(), rest, direction, piece->PieceDataID);
      return gone;
    }
  }
  if (GameUtil::IsAssetInstanceLayer(layer)) {
    if (const Handle<AssetInstanceInfo> instance = AssetInstanceInfo::GetAssetInstanceInfo(&hit_object)) {
      if (instance->Action == ActionType::Action_Broken) {
        HitReport hit_report = report();
        owner.HitAssetInstance(instance.Get(), hit_report);
        if (!broken) return stuck();
        if (scripts)
          scripts->BulletBrokenByHitAssetInstance(ArrowID, &Object(), rest, direction, instance->ItemId);
        return gone;
      }
      // Instances with another action let the arrow through; those with none are treated as
      // scenery below.
      if (instance->Action != ActionType::Action_None) return {};
    }
  }
  if (GameUtil::IsActorLayer(layer)) {
    // Arrows in a body stay until it lets them go, and never fall.
    EnabledHoldHittedPoint = false;
    const Handle<UnitVisualMapping> mapping =
        hit.collider->Object().GetComponentInParent<UnitVisualMapping>();
    UnitBase* target = mapping ? mapping->Unit() : nullptr;
    // Skips the shooter's own body, which the arrow may cross as it leaves, and actor colliders
    // with no unit behind them.
    if (!target || target == &owner) return {};
    int part_id = 0;
    if (PartDescription* part = WeaponHittedListSort::GetPartDescription(hit.collider)) {
      // An arrow through the margin of a part may go on to hit what lies behind.
      if (hit.collider->Kind() == ColliderKind::Box && !part->CheckAccuracyBounds(point, Object().Rotation()))
        return {};
      // From here on the hit lies on the part itself: the weakness lookup, the report and the
      // resting place all use the moved point.
      point = part->GetNearestPosition(point);
      const WeaknessInfo* weakness = part->GetWeaknessInfo(point);
      part_id = weakness ? weakness->ColliderTypeID : part->ColliderTypeID;
      rest = point - direction * ArrowSize;
    }
    // A target that PvP rules protect is not told of the hit, but still stops the arrow, which
    // then counts as broken.
    const bool allowed = hit_rules::PvpAllows(owner, *target);
    if (allowed) {
      target->OnHit(owner, part_id, report());
      if (!broken) return stuck();
    }
    if (scripts) scripts->BulletBrokenByHitUnit(ArrowID, &Object(), rest, direction, owner.GetDigGuid());
    return Outcome{BowArrowState::Recycle, rest, nullptr};
  }
  // Water takes the arrow whatever its Rand: the hit is reported with create_item off, and no
  // breaking message goes to the scripts.
  const bool in_water = layer == GameLayer::LAYER_WATER;
  HitReport scene_report = report();
  scene_report.create_item = !(broken || in_water);
  owner.HitScene(rest, scene_report);
  if (scene_report.create_item) return stuck();
  if (!in_water && scripts) scripts->BulletBrokenByHitScene(ArrowID, &Object(), rest, direction, layer);
  return gone;
}

// An arrow in a unit, or one whose shooter is gone, only waits out its time. Otherwise it rests
// until the probe finds nothing ahead, then falls until a ray meets something. RecycleTimer runs
// on during the fall, so falling does not prolong the stay.
void BowArrowBase::RecyclingStep(float dt) {
  if (EnabledHoldHittedPoint && Owner) {
    const LayerMask mask = Owner->GetAttackDetectLayer();
    const Vector3 position = Object().Position();
    if (IsEnableGravity) {
      // Only the gravity part of the path is used, so the arrow drops straight down, gaining speed
      // as Timer grows from zero.
      const Vector3 fall = Fall(Timer + dt, G) - Fall(Timer, G);
      Timer += dt;
      Object().SetPosition(position + fall);
      if (const auto landed = Physics::Raycast(Ray(position, fall), Length(fall), mask, Triggers::Ignore)) {
        HitInfo = *landed;
        IsEnableGravity = false;
        Timer = 0;
        // The probe starts at the arrow's origin, not its tip. With an ArrowSize of 0.5 it reaches
        // half a metre beyond the point that was hit.
        return SwitchArrowState(BowArrowState::Recycle);
      }
    } else if (!Physics::Raycast(Ray(position, Object().Forward()), kHoldProbeLength, mask,
                                 Triggers::Ignore)) {
      // What it stuck in has gone: it falls from the next frame on.
      IsEnableGravity = true;
      Timer = 0;
    }
  }
  RecycleTimer += dt;
  if (FloatCompareExtend::GE(RecycleTimer, RecycleDuration)) SwitchArrowState(BowArrowState::Recycle);
}

// The new state is stored before anything else, because CheckTrail and the nested switch to Stop
// both read it.
void BowArrowBase::SwitchArrowState(BowArrowState newState) {
  const BowArrowState previous = std::exchange(ArrowState, newState);
  if (newState == BowArrowState::Firing) {
    Timer = 0;
    IsEnableGravity = true;
    LifeCycleTimer = 0;
    if (UniqueID != 0) DelayBindObjectMapping::Add(UniqueID, this);
    return;
  }
  // The trail is let go before the arrow is parked, so that it fades where the arrow stopped.
  CheckTrail();
  // Only an arrow that was flying starts its stay here, with gravity off until the probe finds its
  // hold gone.
  if (newState == BowArrowState::Recycling && previous == BowArrowState::Firing) {
    Timer = 0;
    IsEnableGravity = false;
    RecycleTimer = 0;
  }
  if (newState == BowArrowState::Recycle && previous != BowArrowState::Recycle) {
    // The key goes before the arrow does, so that the scripts cannot reach a parked arrow through
    // it.
    if (UniqueID != 0) DelayBindObjectMapping::Remove(UniqueID);
    ResourceManager::CollectResourceInstance(&Object());
    SwitchArrowState(BowArrowState::Stop);
  }
}

void BowArrowBase::AttachTrail(const std::string& trailName) {
  if (trailName.empty()) return;
  // The trail may arrive after the arrow has been destroyed, so the callback holds a handle and
  // checks it. A trail that cannot be used goes back to the cache rather than being left in the
  // scene.
  ResourceManager::LoadResourceInstance<Template>(
      fmt::format("{}{}", kTrailFolder, trailName),
      [arrow = Handle<BowArrowBase>(this)](const AnyRef& loaded) {
        const Handle<SceneObject> trail = loaded.As<SceneObject>();
        if (!trail) return;
        const Handle<Trail> renderer = trail->GetComponent<Trail>();
        if (!arrow || !renderer) return void(ResourceManager::CollectResourceInstance(trail));
        trail->SetParent(&arrow->Object(), Keep::World);
        trail->SetLocalPosition(kZero);
        trail->SetLocalScale(kOne);
        // Cleared once it is in place; otherwise a reused trail could draw a streak from where it
        // was last used.
        renderer->Clear();
        trail->SetActive(true);
        arrow->CurrentTrailRenderer = renderer;
        // If the arrow stopped while the trail was loading, this detaches it at once and starts
        // its fade.
        arrow->CheckTrail();
      });
}

void BowArrowBase::CheckTrail() {
  if (!CurrentTrailRenderer || ArrowState == BowArrowState::Firing) return;
  // Emptying the field first makes a second call harmless, as happens when Recycle passes on to
  // Stop.
  const Handle<Trail> renderer = std::exchange(CurrentTrailRenderer, nullptr);
  const Handle<SceneObject> trail = &renderer->Object();
  trail->SetParent(nullptr, Keep::World);
  // The renderer's time is how long its points last, so the trail has faded when it is collected.
  // The handle is tested again because the trail may be destroyed in the meantime.
  TimerTask::NewTimer(renderer->time, [trail](int) {
    if (!trail) return;
    trail->SetActive(false);
    ResourceManager::CollectResourceInstance(trail);
  });
}

}  // namespace qx
