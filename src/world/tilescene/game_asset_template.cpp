/*
 * Streams the children of large models in and out, by distance and view for automatic groups and
 * by trigger boxes for the others. A pass at intervals decides, and DoLoadTemplate merely marks a
 * child and queues it. The queue is shared by all templates and hands a few requests a frame to
 * the instance pool, whose instances OnTemplateLoadFinished attaches. A child may be unloaded at
 * any time in between, so each load carries the child's unload count and is dropped if that has
 * changed.
 */
#include "world/tilescene/game_asset_template.h"

#include "core/game_layer.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/graphics/renderer.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/view/camera_helper.h"
#include "resources/resource_manager.h"
#include "world/streaming/template_instance_pool.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/template_snapping.h"

namespace qx {
namespace {

constexpr float kPassInterval = 0.25f;  // Seconds, and as much again at most.
constexpr size_t kLoadsPerFrame = 4;
constexpr float kLeastRootRadius = 15, kLeastChildRadius = 5;
constexpr float kAlwaysInView = 75;
// Leaving takes more than entering, so that standing at an edge does not load and unload by turns.
constexpr float kUnloadMarginPerRadius = 2.5f;
// Sizes of the box around the camera, in the space of the trigger box. It reaches 1 to each side
// on entering and 2.5 in x and z on leaving, so a trigger 10 wide is entered 6 from its centre and
// left at 7.5.
const Vector3 kEnteringActor{2, 2, 2}, kLeavingActor{5, 2, 5};

// The child must have a target. Near children count as in view whichever way the camera looks, so
// that turning round does not unload them. The rest are tested with a wider sphere, 15 for a
// radius of 10.
bool IsTemplateInCameraView(const AssetTemplateInfo& child, float distance) {
  const int layer = child.Target->Layer();
  return distance < kAlwaysInView || layer == GameLayer::LAYER_TRANSPARENTFX_FAR ||
         layer == GameLayer::LAYER_BUILDING_FAR ||
         CameraHelper::IsSphereInteractLeftRight(child.Target->Position(), 1.5f * child.TemplateRadius);
}

std::string RuntimePath(AssetTemplateInfo& child) {
  // The variant is drawn once and kept, so a child looks the same each time it comes back.
  if (child.RandomTemplate && child.RuntimeIndex < 0)
    child.RuntimeIndex = Random::Shared().Range(0, static_cast<int>(child.TemplatePaths.size()));
  const int index = child.RandomTemplate ? child.RuntimeIndex : child.Index;
  return HasIndex(child.TemplatePaths, index) ? child.TemplatePaths[index] : "";
}

void SetPropShadows(const AssetTemplateInfo& child, bool cast) {
  const int layer = child.Target->Layer();
  // The layer tested is that of the anchor, not of the instance. The callers make sure that the
  // anchor exists.
  if (!child.LoadedTemplate || (layer != GameLayer::LAYER_DEFAULT && layer != GameLayer::LAYER_PROPS)) return;
  for (const auto& renderer : child.LoadedTemplate->GetComponentsInChildren<MeshRenderer>())
    renderer->shadows = cast ? ShadowCasting::On : ShadowCasting::Off;
}

}  // namespace

QX_ENUM(TemplateGroupLoadAction, {"Action_Auto", TemplateGroupLoadAction::Action_Auto},
        {"Action_Trigger", TemplateGroupLoadAction::Action_Trigger});
QX_ENUM(PlacementType, {"Simple", PlacementType::Simple}, {"Box", PlacementType::Box},
        {"None", PlacementType::None});
QX_ENUM(ColliderTrigger, {"Default", ColliderTrigger::Default},
        {"InactiveBlockTag", ColliderTrigger::InactiveBlockTag});

// The fields that track a running load, from RuntimeIndex on, are state of the moment and are not
// registered.
QX_TYPE(AssetTemplateInfo) {
  using T = AssetTemplateInfo;
  type.Field("Type", &T::Type).Field("TemplatePaths", &T::TemplatePaths).Field("Index", &T::Index);
  type.Field("RandomTemplate", &T::RandomTemplate)
      .Field("DisablePropLayerShadow", &T::DisablePropLayerShadow);
  type.Field("LoadHighPriority", &T::LoadHighPriority).Field("Trigger", &T::Trigger);
  type.Field("TemplateRadius", &T::TemplateRadius)
      .Field("Target", &T::Target)
      .Field("Rotation", &T::Rotation);
  type.Field("FixNormal", &T::FixNormal).Field("Offset", &T::Offset).Field("CenterOffset", &T::CenterOffset);
  type.Field("Pivot0Offset", &T::Pivot0Offset).Field("Pivot1Offset", &T::Pivot1Offset);
  type.Field("Pivot2Offset", &T::Pivot2Offset).Field("Pivot3Offset", &T::Pivot3Offset);
}

QX_TYPE(AssetTemplateGroupInfo) {
  using T = AssetTemplateGroupInfo;
  type.Field("LoadAction", &T::LoadAction).Field("GroupTarget", &T::GroupTarget);
  type.Field("PlacementTerrain", &T::PlacementTerrain).Field("FixNormal", &T::FixNormal);
  type.Field("BoxMode", &T::BoxMode)
      .Field("BoxSize", &T::BoxSize)
      .Field("TemplateAssets", &T::TemplateAssets);
}

QX_TYPE(AssetTemplateTriggerInfo) {
  using T = AssetTemplateTriggerInfo;
  type.Field("TriggerPosition", &T::TriggerPosition).Field("TriggerRotate", &T::TriggerRotate);
  type.Field("TriggerSize", &T::TriggerSize)
      .Field("GroupIndex", &T::GroupIndex)
      .Field("TriggerName", &T::TriggerName);
}

QX_TYPE(GameAssetTemplate, Component) {
  using T = GameAssetTemplate;
  type.Field("TemplateRadius", &T::TemplateRadius)
      .Field("ID", &T::ID)
      .Field("BunkerRaycast", &T::BunkerRaycast);
  type.Field("PlacementTerrain", &T::PlacementTerrain).Field("TemplateGroups", &T::TemplateGroups);
  type.Field("EnableTrigger", &T::EnableTrigger).Field("TriggerRadius", &T::TriggerRadius);
  type.Field("GroupTriggers", &T::GroupTriggers);
}

// A load names its child by indices and not by pointer, because the template may be destroyed or
// its lists changed before the instance arrives.
struct GameAssetTemplate::ChildLoad {
  // Null once the load has been undone.
  AssetTemplateInfo* Child() const {
    if (!owner || !HasIndex(owner->TemplateGroups, group)) return nullptr;
    auto& children = owner->TemplateGroups[group].TemplateAssets;
    // Suppose a child is queued at count 0, unloaded, which makes it 1, and queued again. The
    // first load no longer matches and is dropped, so only the second can attach an instance.
    return HasIndex(children, child) && children[child].unloads == unloads && children[child].Target
               ? &children[child]
               : nullptr;
  }

  Handle<GameAssetTemplate> owner;
  int group, child, unloads;
};

// Allocated once and never freed, so no destructor takes it away while components are still being
// torn down at exit.
std::deque<GameAssetTemplate::ChildLoad>& GameAssetTemplate::AsyncLoadInfos = *new std::deque<ChildLoad>;

void GameAssetTemplate::InitGameAssetTemplate(SceneObject& root, bool UnloadTemplate) {
  for (const Handle<GameAssetTemplate>& streamer : root.GetComponentsInChildren<GameAssetTemplate>()) {
    // Callbacks fired for an earlier template can destroy a later one, so each handle is checked.
    if (!streamer) continue;
    // Snapping comes before the update, which measures distances from positions that it may have
    // moved.
    UpdateNormalFix(*streamer);
    UnloadTemplate ? streamer->UnloadAllTemplates() : streamer->InnerUpdate(true);
  }
}

void GameAssetTemplate::OnEnable() {
  UnloadTimeDelta = Random::Shared().Range(0.0f, kPassInterval);
  UpdateManager::RegistUpdater(*this);
}

void GameAssetTemplate::OnDisable() {
  // This also undoes loads still under way, so their instances go back to the pool and do not turn
  // up under a disabled template.
  UnloadAllTemplates();
  UpdateManager::UnregistUpdater(*this);
}

void GameAssetTemplate::InnerUpdate(bool force) {
  if (force || Time::Real() - last_pass_ >= static_cast<double>(kPassInterval + UnloadTimeDelta)) {
    last_pass_ = Time::Real();
    UpdateTriggers();
    for (int group = 0; group < std::ssize(TemplateGroups); ++group) UpdateAutoGroup(group);
  }
  // Outside the interval check, so the queue moves on every frame and not just when a pass is due.
  UpdateAsyncLoadTemplates(force);
}

void GameAssetTemplate::UpdateTriggers() {
  const bool is_near = CameraHelper::DistanceFromCamera(Object().Position()) < TriggerRadius + 1;
  for (AssetTemplateTriggerInfo& trigger : GroupTriggers) {
    // A trigger that is set is tested even from afar or with EnableTrigger off, as it could not be
    // released otherwise.
    if (!trigger.Triggered && !(EnableTrigger && is_near)) continue;
    // The scale is left at one because the size of the box enters through the bounds below. Moving
    // the camera into this space lets a rotated box be tested as an upright one.
    const Matrix4 box =
        Object().LocalToWorld() * Compose(trigger.TriggerPosition, trigger.TriggerRotate, kOne);
    const Bounds actor = Bounds::FromSize(MultiplyPoint(glm::inverse(box), CameraHelper::CameraPosition),
                                          trigger.Triggered ? kLeavingActor : kEnteringActor);
    const bool inside = is_near && actor.Intersects(Bounds::FromSize(kZero, trigger.TriggerSize));
    // Only a change loads or unloads the group. Staying inside or outside does nothing.
    if (std::exchange(trigger.Triggered, inside) != inside) SetTriggerGroupLoaded(trigger.GroupIndex, inside);
  }
}

void GameAssetTemplate::SetTriggerGroupLoaded(int group, bool loaded) {
  if (!HasIndex(TemplateGroups, group)) return;
  AssetTemplateGroupInfo& info = TemplateGroups[group];
  // A trigger that points to an automatic group has no effect, so the two ways of loading never
  // compete for a child.
  if (info.LoadAction != TemplateGroupLoadAction::Action_Trigger || !info.GroupTarget) return;
  for (int child = 0; child < std::ssize(info.TemplateAssets); ++child)
    loaded ? DoLoadTemplate(group, child) : DoUnloadTemplate(info.TemplateAssets[child]);
}

void GameAssetTemplate::UpdateAutoGroup(int group) {
  AssetTemplateGroupInfo& info = TemplateGroups[group];
  if (info.LoadAction != TemplateGroupLoadAction::Action_Auto || !info.GroupTarget) return;
  // A root out of view only holds back new loads. Children already loaded stay until their own
  // test fails.
  const bool root_in_view =
      CameraHelper::IsSphereInteract(Object().Position(), std::max(kLeastRootRadius, TemplateRadius), 3);
  for (int i = 0; i < std::ssize(info.TemplateAssets); ++i) {
    AssetTemplateInfo& child = info.TemplateAssets[i];
    if (!child.Target) continue;
    const float distance = CameraHelper::DistanceFromCamera(child.Target->Position());
    const float limit = EngineRenderSettings::LayerCullDistanes[child.Target->Layer()];
    // With a radius of 10 the margin is 25. At a limit of 100 the child loads below 100 and
    // unloads beyond 125, and in between it stays as it is. A radius under 5 counts as 5, for a
    // margin of 12.5.
    const float margin = kUnloadMarginPerRadius * std::max(child.TemplateRadius, kLeastChildRadius);
    if (distance > limit + margin || !IsTemplateInCameraView(child, distance)) {
      DoUnloadTemplate(child);
    } else if (root_in_view && distance < limit) {
      DoLoadTemplate(group, i);
    }
  }
}

void GameAssetTemplate::DoLoadTemplate(int group, int child) {
  AssetTemplateInfo& info = TemplateGroups[group].TemplateAssets[child];
  // The mark is set on request and not on arrival, so later passes do not queue the child again
  // while it loads. It also stays set if the path is refused below, which keeps the child from
  // being tried in every pass.
  if (std::exchange(info.TemplateLoadFinished, true)) return;
  info.LoadedTemplatePath = RuntimePath(info);
  if (Contains(info.LoadedTemplatePath, "Medias") || Contains(info.LoadedTemplatePath, "Scenes"))
    AsyncLoadInfos.push_back({this, group, child, info.unloads});
}

void GameAssetTemplate::UpdateAsyncLoadTemplates(bool force) {
  static int AsyncLoadFrameCounter = 0;
  // Every template calls this each frame, but the queue is common to all, so only the first call
  // in a frame does the work. A forced call ignores that and empties the queue.
  if (std::exchange(AsyncLoadFrameCounter, Time::FrameCount()) == Time::FrameCount() && !force) return;
  for (size_t issued = 0; (force || issued < kLoadsPerFrame) && !AsyncLoadInfos.empty(); ++issued) {
    // Copied and removed before the request, since popping destroys the entry. A load that was
    // undone uses up one of the frame's turns too.
    const ChildLoad load = AsyncLoadInfos.front();
    AsyncLoadInfos.pop_front();
    const AssetTemplateInfo* child = load.Child();
    if (!child) continue;
    // The child's own path may have changed by the time the instance comes, and the instance must
    // go back under the path it was requested with.
    const std::string path = child->LoadedTemplatePath;
    const auto arrive = [load, path](Handle<SceneObject> instance) {
      AssetTemplateInfo* waiting = load.Child();
      // Checked a second time, because the child may have been unloaded between request and
      // arrival.
      if (waiting && instance) return load.owner->OnTemplateLoadFinished(*waiting, *instance);
      TemplateInstancePool::RecycleInstance(path, instance);
    };
    TemplateInstancePool::NewInstance(path, arrive,
                                      child->LoadHighPriority
                                          ? ResourceManager::AutoResourceLoadHighPriority()
                                          : ResourceLoadPriority::Priority_Auto);
  }
}

void GameAssetTemplate::OnTemplateLoadFinished(AssetTemplateInfo& child, SceneObject& instance) {
  child.LoadedTemplate = instance;
  instance.SetParent(child.Target, Keep::Local);
  instance.ResetLocalPose();
  if (child.Trigger == ColliderTrigger::InactiveBlockTag)
    child.LoadedCollider = instance.GetComponentInChildren<Collider>();
  if (child.LoadedCollider) {
    // The original tag is kept so that DoUnloadTemplate can put it back before the instance
    // returns to the pool.
    child.CachedColliderTag = child.LoadedCollider->Object().Tag();
    child.LoadedCollider->Object().SetTag(GameTag::TAG_ShieldInteractiveBlock);
  }
  SetPropShadows(child, !child.DisablePropLayerShadow);
  // Starting from 5 drops the earlier value. The result is the longest side of any single
  // renderer's bounds, so one of 4 by 12 by 3 gives 12, and the unload margin becomes 30.
  child.TemplateRadius = kLeastChildRadius;
  for (const auto& renderer : instance.GetComponentsInChildren<MeshRenderer>()) {
    const Vector3 size = renderer->WorldBounds().Size();
    child.TemplateRadius = std::max({child.TemplateRadius, size.x, size.y, size.z});
  }
  MapDataDescriptor::AnnounceAll(instance);
  // Fired last, so that listeners find the child attached, tagged and measured.
  TemplateLoadCallback.FireGuarded(this, child.Target, instance);
}

void GameAssetTemplate::DoUnloadTemplate(AssetTemplateInfo& child) {
  // Does nothing unless a load was asked for, which lets every pass call this for children out of
  // range.
  if (!std::exchange(child.TemplateLoadFinished, false)) return;
  // From here on a load that is still queued or under way no longer finds its child.
  ++child.unloads;
  if (const auto collider = std::exchange(child.LoadedCollider, {}))
    collider->Object().SetTag(child.CachedColliderTag);
  if (!child.Target) return;
  TemplateUnloadCallback.FireGuarded(this, child.Target, child.LoadedTemplate);
  // Pooled instances are used again, so the shadows are switched back on. This needs
  // LoadedTemplate, which the next line clears.
  SetPropShadows(child, true);
  TemplateInstancePool::RecycleInstance(child.LoadedTemplatePath, std::exchange(child.LoadedTemplate, {}));
}

void GameAssetTemplate::UnloadAllTemplates() {
  for (AssetTemplateGroupInfo& group : TemplateGroups) {
    for (AssetTemplateInfo& child : group.TemplateAssets) DoUnloadTemplate(child);
  }
  // Without this a camera still inside a box would show no change at the next pass, and the group
  // would not load again.
  for (AssetTemplateTriggerInfo& trigger : GroupTriggers) trigger.Triggered = false;
}

}  // namespace qx
