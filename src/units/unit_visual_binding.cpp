// A unit's serial loader, the calls that wait on it, and the places that a visual can come from.

#include "render/instances/asset_instance_info.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/batching/asset_instance_batcher_proxy.h"
#include "render/instances/server_instance_objects.h"
#include "resources/ordinal_resource_loader.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/map_template_event_monitor.h"
#include "world/tilescene/game_asset_template.h"
#include "world/tilescene/map_data_descriptor.h"

namespace qx {

// The loader is made on first use, so even asking IsLoaderIdle creates one.
OrdinalResourceLoader& UnitBase::GetResourceLoader() {
  if (!loader_) loader_ = std::make_shared<OrdinalResourceLoader>();
  return *loader_;
}

void UnitBase::StartLoadVisual() { GetResourceLoader().UpdateEnabled(true); }

bool UnitBase::IsLoaderIdle() { return GetResourceLoader().IsIdle(); }

void UnitBase::Enqueue(Callback<void()> call) {
  // The queue can outlive the unit, so the handle is tested when the turn comes, and the call is
  // dropped if the unit has gone. That is why queued calls may capture a plain `this`.
  GetResourceLoader().NewEmptyAction([unit = Handle(this), call = std::move(call)] {
    if (unit) call();
  });
}

template <class Call>
void UnitBase::WithVisual(Call call) {
  // The visual is looked up when the call runs, not when it is asked for, so a replacement made in
  // between gets the call. Without a visual the call is dropped.
  Defer([this, call = std::move(call)] {
    if (UnitVisualBase* visual = GetUnitVisual()) call(*visual);
  });
}

// Unlike WithVisual, this calls back even when there is no visual, so the callback must be ready
// for null.
void UnitBase::AsyncGetUnitVisual(Callback<void(UnitVisualBase*)> callback) {
  Defer([this, callback = std::move(callback)] { callback(GetUnitVisual()); });
}

void UnitBase::AttachObject(Handle<SceneObject> object, std::string_view parent_name) {
  // The name is copied because the caller's text may be gone by the time the call runs.
  WithVisual([object, name = std::string(parent_name)](UnitVisualBase& visual) {
    visual.AttachObject(object, name);
  });
}

void UnitBase::SetBoneActive(std::string_view bone_name, bool active) {
  // Characters call this whenever their behaviour changes, so the name is copied only if it has to wait.
  if (IsLoaderIdle() && GetUnitVisual()) return GetUnitVisual()->SetBoneActive(bone_name, active);
  WithVisual([active, name = std::string(bone_name)](UnitVisualBase& visual) {
    visual.SetBoneActive(name, active);
  });
}

void UnitBase::AddBoneMotionDirectionMonitor(std::string_view bone_name) {
  WithVisual([name = std::string(bone_name)](UnitVisualBase& visual) {
    visual.AddBoneMotionDirectionMonitor(name);
  });
}

void UnitBase::SwitchPartAction(int action) {
  WithVisual([=](UnitVisualBase& visual) { visual.SwitchPartAction(action); });
}

void UnitBase::SetHittedPositionIsEnable(int part_id, bool enable) {
  WithVisual([=](UnitVisualBase& visual) { visual.SetHittedPositionIsEnable(part_id, enable); });
}

// Holds one handler, and a new one replaces the old. If the visual is already initialised the
// handler runs at once. UnitVisualOnInit takes it out of the member before running it, so it fires
// once and may itself set another.
void UnitBase::SetVisualOnInitEventHandler(Callback<void()> callback) {
  UnitVisualOnInitEventHandler = std::move(callback);
  if (GetUnitVisual() && GetUnitVisual()->Initialized()) UnitVisualOnInit();
}

// An error in the callback must not leave the visual half finished.
void UnitBase::UnitVisualOnInit() { Guarded(std::exchange(UnitVisualOnInitEventHandler, nullptr)); }

void UnitBase::InitWithMetaData(int meta_data_id, const CreateUnitModelInfoCollection* models) {
  OnInitVisualWithMetaData(meta_data_id, models);
}

void UnitBase::InitWithTemplate(int meta_data_id, Handle<SceneObject> base_model,
                                std::span<const Handle<SceneObject>> part_models) {
  OnInitVisualWithTemplate(meta_data_id, base_model, part_models);
}

void UnitBase::InitWithTemplate(const std::string& template_id) {
  if (template_id.empty()) return;
  MapTemplateEventMonitor::AddMapTemplateEventReceiver(template_id, this);
}

void UnitBase::UninitWithTemplate() {
  if (m_sTemplateId.empty()) return;
  MapTemplateEventMonitor::RemoveMapTemplateEventReceiver(m_sTemplateId);
}

void UnitBase::TemplateObjAppear(Handle<SceneObject> object) {
  if (!object) return;
  // Drops the previous visual and both subscriptions first, so that a second appearance does not
  // leave the unit subscribed twice. A null object returns earlier and leaves everything as it
  // was.
  TemplateObjDisappear();
  GameAssetTemplate::TemplateLoadCallback.Add({this, &UnitBase::OnChildGroupLoaded});
  GameAssetTemplate::TemplateUnloadCallback.Add({this, &UnitBase::OnChildGroupUnloaded});
  OnInitVisualWithTemplate(*object, true);
}

void UnitBase::TemplateObjDisappear() {
  OnResetVisual();
  // Removal needs the same pair of unit and method that TemplateObjAppear added. The callback
  // lists are static and hold a plain pointer to the unit.
  GameAssetTemplate::TemplateLoadCallback.Remove({this, &UnitBase::OnChildGroupLoaded});
  GameAssetTemplate::TemplateUnloadCallback.Remove({this, &UnitBase::OnChildGroupUnloaded});
}

// The template callbacks are shared, so a subscribed unit also hears of groups belonging to other
// templates. The nearest descriptor at or above the child decides. Inactive objects are included,
// since a group may be switched off when the event comes.
bool UnitBase::IsOwnChildGroup(Handle<SceneObject> child) const {
  const auto descriptor = child ? child->GetComponentInParent<MapDataDescriptor>(Inactive::Include) : nullptr;
  return descriptor && descriptor->m_sMapEditorStam == m_sTemplateId;
}

void UnitBase::OnChildGroupLoaded(GameAssetTemplate*, Handle<SceneObject>, Handle<SceneObject> child) {
  if (IsOwnChildGroup(child)) OnTemplateLoad(child);
}

void UnitBase::OnChildGroupUnloaded(GameAssetTemplate*, Handle<SceneObject>, Handle<SceneObject> child) {
  if (IsOwnChildGroup(child)) OnTemplateUnLoad(child);
}

// Asks for the object through the unit's loader and binds it on arrival. The id is not stored
// here, so the unit must carry the same ClientObjectId by then. If it has moved on from object 7
// to 9, the late arrival of 7 is ignored.
void UnitBase::BindGoundObject(uint64_t client_object_id) {
  if (client_object_id == 0) return;
  AssetInstanceBatcherProxy::DisableDelayRemoveServerInstance(client_object_id);
  const auto on_created = [unit = Handle(this), client_object_id](const AnyRef& made) {
    const AssetInstanceInfo* instance = made.As<AssetInstanceInfo>();
    // The result may be an instance record or a bare scene object. Anything else ends as null and
    // binds nothing.
    SceneObject* object = instance ? &instance->Object() : made.As<SceneObject>();
    // The unit may have taken up another ground object in the meantime.
    if (unit && object && unit->ClientObjectId() == client_object_id)
      unit->OnInitVisualWithTemplate(*object, false);
  };
  GetResourceLoader().NewAction(std::make_shared<CreateServerInstanceOrdinalExecutorAction>(
      static_cast<int64_t>(client_object_id), -1, on_created));
}

void UnitBase::UnbindGoundObject() {
  // An id of 0 means no ground object, so a visual from another source is left in place.
  if (m_ClientObjectId == 0) return;
  AssetInstanceBatcher::RemoveServerInstance(static_cast<int64_t>(m_ClientObjectId), false);
  OnResetVisual();
}

}  // namespace qx
