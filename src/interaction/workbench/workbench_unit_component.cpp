/*
 * Ties a workbench's unit to the pieces of its model, which are streamed in and out on their own
 * schedule. OnInit starts listening to the load and unload callbacks that the streamers share, and
 * OnBindObj writes the bench's tag into its model's streamer. From then on a piece whose streamer
 * has that tag is sorted by its name: finished-order box, drawing book, or else a body with an
 * animator. The tap test, the distance check, the animation and the Lua proxy are told of it, and
 * get null when it goes. OnReset stops the listening before it lets go of these helpers.
 */
#include "interaction/workbench/workbench_unit_component.h"

#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "interaction/workbench/workbench_distance_check.h"
#include "interaction/workbench/workbench_model_on_click.h"
#include "script/lua_kernel.h"
#include "script/proxies/workbench_proxy.h"
#include "script/tables/building_records.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/world_unit_records.h"
#include "units/kinds/world_unit.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"
#include "world/tilescene/game_asset_template.h"

namespace qx {
namespace {

using BenchRow = Data::WorkBenchUnit;

std::shared_ptr<LuaWorkbenchProxy> Proxy() { return LuaKernel::GetProxy<LuaWorkbenchProxy>(); }

}  // namespace

// Null is an ordinary answer here: the guid may belong to no unit or to another kind of unit, the
// unit may have no workbench component, or that component's visual may be missing or of another
// type. Callers have to test the result.
WorkBenchUnitComponentVisual* WorkBenchUnitComponentVisual::OfUnit(std::string_view guid) {
  const auto* bench = dynamic_cast<WorldUnit*>(UnitManager::Instance().GetUnit(guid));
  UnitComponentBase* component = bench ? bench->GetUnitComponent(WorldUnitComponentType::WorkBench) : nullptr;
  return component ? dynamic_cast<WorkBenchUnitComponentVisual*>(component->ComponentVisual()) : nullptr;
}

int WorkBenchUnitComponentVisual::WorkbenchUnitID() {
  // Zero stands for "not looked up yet", so a failed lookup isn't remembered and the next call
  // tries again. A found row is kept until OnInit clears it.
  if (_WorkbenchUnitID != 0) return _WorkbenchUnitID;
  UnitBase* unit = BindedUnit();
  if (!unit) return 0;
  const auto row = Data::GameTableManager::GetData<Data::WorldUnit>(unit->MetaDataID());
  if (!row) return 0;
  // A world unit can have several component types, each entry pairing a type's ID with a row of
  // that type's own table. The entry for WorkBench holds the number wanted here in DateId.
  for (const auto& [key, entry] : row->_Type) {
    if (entry.ID == static_cast<int>(WorldUnitComponentType::WorkBench))
      return _WorkbenchUnitID = entry.DateId;
  }
  Log::Error("工作台ID未找到{}", unit->MetaDataID());
  return 0;
}

// Takes the low 32 bits of the dig guid, since the streamer's ID is a plain int: 0x100000005 gives
// 5. The unit is used without a test, so callers make sure of BindedUnit first.
uint32_t WorkBenchUnitComponentVisual::TemplateTag() const {
  return static_cast<uint32_t>(BindedUnit()->GetDigGuid() & 0xFFFFFFFFu);
}

void WorkBenchUnitComponentVisual::Subscribe(bool subscribe) {
  // Both listeners are built anew on every call and are matched by their target and method. Remove
  // therefore finds what an earlier call added, as long as the same two methods are named here.
  const GameAssetTemplate::Listener load(Handle(this),
                                         &WorkBenchUnitComponentVisual::WorkbenchTemplateLoadCallBack);
  const GameAssetTemplate::Listener unload(Handle(this),
                                           &WorkBenchUnitComponentVisual::WorkbenchTemplateUnloadCallback);
  auto& loads = GameAssetTemplate::TemplateLoadCallback;
  auto& unloads = GameAssetTemplate::TemplateUnloadCallback;
  if (!subscribe) {
    loads.Remove(load);
    unloads.Remove(unload);
    return;
  }
  // A second OnInit without an OnReset between them would otherwise register the bench twice, and
  // each part would be handled twice.
  if (!loads.Contains(load)) loads.Add(load);
  if (!unloads.Contains(unload)) unloads.Add(unload);
}

void WorkBenchUnitComponentVisual::OnInit(UnitVisualBase*) {
  Subscribe(true);
  // The remembered row has to go before the lookup below, or a component set up again for another
  // unit would keep the former unit's row.
  _WorkbenchUnitID = 0;
  if (!BindedUnit()) return;
  const auto row = Data::GameTableManager::GetData<BenchRow>(WorkbenchUnitID());
  if (!row) return;
  // A work type for which no animation is created leaves mWorkbenchAnim as it was. After OnReset
  // that is null, which the animation methods further down test for.
  if (auto anim = WorkBenchAnim::CreateForWorkType(row->_WorkType)) mWorkbenchAnim = std::move(anim);
}

// Runs when the model is there. The tag must be on the streamer before its children can be
// recognised by IsOwnPart; children reported earlier with another ID are passed over.
void WorkBenchUnitComponentVisual::OnBindObj(Handle<SceneObject> main_object) {
  if (UnitVisualBase* visual = BindedUnitVisual()) visual->EnabledVisualLayer(false);
  SceneObjectHelper::SetSceneObjectLayer(main_object, GameLayer::LAYER_Workbench);
  SetGameAssetTemplateID(main_object);
  AddDistanceCheckComponent(main_object);
}

void WorkBenchUnitComponentVisual::SetGameAssetTemplateID(Handle<SceneObject> mainObj) {
  if (!BindedUnit() || !mainObj) return;
  if (const Handle<GameAssetTemplate> streamer = mainObj->GetComponent<GameAssetTemplate>())
    streamer->ID = static_cast<int>(TemplateTag());
}

void WorkBenchUnitComponentVisual::AddDistanceCheckComponent(Handle<SceneObject> mainObj) {
  if (!BindedUnit() || !mainObj) return;
  const Handle<SceneObject> point = SceneObjectHelper::GetSceneObject(mainObj, "OrderUIPoint");
  // The distance check sits on this child of the model. A model without it gets no check, and
  // mDisCheck stays null, which the load and unload handlers allow for.
  if (!point) return;
  // The component is fetched once and kept, but InitDistance below runs at each binding, so the
  // check gets the present unit's guid and row.
  if (!mDisCheck) mDisCheck = &point->GetOrAddComponent<WorkbenchDistanceCheck>();
  mDisCheck->InitDistance(BindedUnit()->Guid(), WorkbenchUnitID());
}

bool WorkBenchUnitComponentVisual::IsOwnPart(const GameAssetTemplate* assetTemplate,
                                             const Handle<SceneObject>& parent,
                                             const Handle<SceneObject>& loaded) {
  // The order counts: TemplateTag uses the unit without a test, so BindedUnit has to come before
  // it. The ID is turned back to unsigned, so that a tag above 0x7FFFFFFF, which is negative as an
  // int, still compares equal.
  return assetTemplate && parent && loaded && BindedUnit() &&
         static_cast<uint32_t>(assetTemplate->ID) == TemplateTag();
}

// Looks at the body itself and then at its first child, no deeper. A part with its animator
// elsewhere counts as having none and is left unanimated.
Handle<Animator> WorkBenchUnitComponentVisual::AnimatorOf(SceneObject& body) {
  if (const Handle<Animator> own = body.GetComponent<Animator>()) return own;
  return body.ChildCount() > 0 ? body.Child(0).GetComponent<Animator>() : nullptr;
}

void WorkBenchUnitComponentVisual::WorkbenchTemplateLoadCallBack(GameAssetTemplate* assetTemplate,
                                                                 Handle<SceneObject> parent,
                                                                 Handle<SceneObject> loaded) {
  if (!IsOwnPart(assetTemplate, parent, loaded)) return;
  // The part takes its streamer parent's layer before the table is consulted, so it is on the
  // right layer even if the bench has no row.
  SceneObjectHelper::SetSceneObjectLayer(loaded, parent->Layer());
  const auto row = Data::GameTableManager::GetData<BenchRow>(WorkbenchUnitID());
  if (!row) return;
  const std::string& name = loaded->Name();
  const std::string& guid = BindedUnit()->Guid();
  // The names are tested in a fixed order, box before drawing book, and each match returns. What
  // matches neither is treated as a body. The test is for a part of the name, so a root "Box"
  // would also match "Box_01".
  if (name.find(row->_AwardboxRoot) != std::string::npos) {
    if (const auto proxy = Proxy()) proxy->WorkbenchLoadBoxCallback(guid, loaded);
    if (mDisCheck) mDisCheck->SetBoxUnitTrans(loaded);
    // The lambda holds the parameters by reference. That works because Ray_OnReloadWorkbenchTouch
    // runs it before returning and doesn't keep it.
    return Ray_OnReloadWorkbenchTouch([&](WorkbenchModelOnClick& taps) { taps.SetBoxTrans(loaded, parent); });
  }
  if (name.find(row->_DrawingBookRoot) != std::string::npos)
    return Ray_OnReloadWorkbenchTouch([&](WorkbenchModelOnClick& taps) { taps.SetFormulaTrans(loaded); });
  const Handle<Animator> animator = AnimatorOf(*loaded);
  if (!animator) return;
  if (const auto proxy = Proxy()) proxy->WorkbenchAudioTemplate(guid, parent);
  OnBindWorkbenchAnimObj(animator, parent);
}

// Mirrors the load handler test by test, so that whatever was handed a part there is handed null
// here. A new kind of part needs a branch in both, or a helper would go on holding a part that has
// left the scene.
void WorkBenchUnitComponentVisual::WorkbenchTemplateUnloadCallback(GameAssetTemplate* assetTemplate,
                                                                   Handle<SceneObject> parent,
                                                                   Handle<SceneObject> loaded) {
  if (!IsOwnPart(assetTemplate, parent, loaded)) return;
  const auto row = Data::GameTableManager::GetData<BenchRow>(WorkbenchUnitID());
  if (!row) return;
  const std::string& name = loaded->Name();
  const std::string& guid = BindedUnit()->Guid();
  if (name.find(row->_AwardboxRoot) != std::string::npos) {
    if (const auto proxy = Proxy()) proxy->WorkbenchLoadBoxCallback(guid, nullptr);
    if (mDisCheck) mDisCheck->SetBoxUnitTrans(nullptr);
    return Ray_OnReloadWorkbenchTouch(
        [](WorkbenchModelOnClick& taps) { taps.SetBoxTrans(nullptr, nullptr); });
  }
  if (name.find(row->_DrawingBookRoot) != std::string::npos)
    return Ray_OnReloadWorkbenchTouch([](WorkbenchModelOnClick& taps) { taps.SetFormulaTrans(nullptr); });
  const Handle<Animator> animator = AnimatorOf(*loaded);
  if (!animator) return;
  if (const auto proxy = Proxy()) proxy->WorkbenchAudioTemplate(guid, nullptr);
  OnUnBindWorkbenchAnimObj(animator);
}

void WorkBenchUnitComponentVisual::Ray_OnReloadWorkbenchTouch(
    const std::function<void(WorkbenchModelOnClick&)>& callback) {
  const Handle<SceneObject> main = VisualMainObj();
  UnitBase* unit = BindedUnit();
  if (!main || !unit) return;
  // Creation and Init go together: a tap test that is already held isn't initialised again.
  // OnReset empties the handle, so the next use initialises it for the unit bound by then.
  if (!mWorkbenchModelOnClick) {
    mWorkbenchModelOnClick = &main->GetOrAddComponent<WorkbenchModelOnClick>();
    mWorkbenchModelOnClick->Init(unit->Guid(), WorkbenchUnitID());
  }
  if (callback) callback(*mWorkbenchModelOnClick);
}

void WorkBenchUnitComponentVisual::Ray_IsTriggerFormulaUIOnClick(bool isTrigger) {
  // Unlike Ray_IsStartCheck, this doesn't create a missing tap test; the setting is dropped if no
  // part or check has brought one about yet.
  if (mWorkbenchModelOnClick) mWorkbenchModelOnClick->IsTriggerFormulaUIOnClick(isTrigger);
}

void WorkBenchUnitComponentVisual::UpdateBoxCollider() {
  if (mWorkbenchModelOnClick) mWorkbenchModelOnClick->UpdateBoxCollider();
}

void WorkBenchUnitComponentVisual::Ray_IsStartCheck(bool isTrigger) {
  Ray_OnReloadWorkbenchTouch([isTrigger](WorkbenchModelOnClick& taps) { taps.IsStartCheck(isTrigger); });
}

void WorkBenchUnitComponentVisual::OnBindWorkbenchAnimObj(Handle<Animator> anim, Handle<SceneObject> trans) {
  if (mWorkbenchAnim) mWorkbenchAnim->BindAnim(anim, trans);
}

void WorkBenchUnitComponentVisual::OnUnBindWorkbenchAnimObj(Handle<Animator> anim) {
  if (mWorkbenchAnim) mWorkbenchAnim->RemoveAnim(anim);
}

void WorkBenchUnitComponentVisual::OnChangeWorkAnim(E_WorkbenchAnimState state) {
  if (mWorkbenchAnim) mWorkbenchAnim->OnChangeWorkAnim(state);
}

void WorkBenchUnitComponentVisual::OnUpdate() {
  if (mWorkbenchAnim) mWorkbenchAnim->OnUpdate();
}

void WorkBenchUnitComponentVisual::OnReset() {
  // Listening ends first, so that no later load can create the helpers again for a bench that is
  // being given up.
  Subscribe(false);
  // The tap test and distance check are components of scene objects and outlive these handles, so
  // they are reset before the handles are cleared.
  if (mWorkbenchModelOnClick) mWorkbenchModelOnClick->Reset();
  mWorkbenchModelOnClick = nullptr;
  if (mDisCheck) mDisCheck->Reset();
  mDisCheck = nullptr;
  mWorkbenchAnim.reset();
}

void WorkBenchUnitComponent::OnChangeWorkAnim(int state) {
  // None is the highest state accepted. The range is tested before the cast below, so a number
  // from outside, such as -1, is logged and doesn't reach the animation.
  if (state < 0 || state > static_cast<int>(E_WorkbenchAnimState::None))
    return LogSubsystem::LogError("WorkBenchUnitComponent OnChangeWorkAnim: no work state {}", state);
  if (auto* visual = dynamic_cast<WorkBenchUnitComponentVisual*>(ComponentVisual()))
    visual->OnChangeWorkAnim(static_cast<E_WorkbenchAnimState>(state));
}

}  // namespace qx
