/*
 * Makes the two halves of a unit's component from one table keyed by type, and runs their life.
 * The visual half is made by InitVisual, gets its scene object through BindVisualObj and is
 * dropped by ResetVisual, while the logical half stays. Template loads and unloads go through
 * AsyncGetComponentVisual, so they find the visual of the moment they run, not of the moment they
 * were made.
 */
#include "units/kinds/unit_component.h"

#include "interaction/bonfire_unit_component.h"
#include "interaction/box/box_unit_component.h"
#include "interaction/workbench/workbench_unit_component.h"
#include "units/kinds/item_component.h"
#include "units/kinds/monster_component.h"
#include "units/recycling.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

struct ComponentClasses {
  WorldUnitComponentType type;
  std::shared_ptr<UnitComponentBase> (*make_component)();
  std::shared_ptr<UnitComponentVisualBase> (*make_visual)();
  bool steps;
};

template <class Logic, class Visual>
constexpr ComponentClasses Classes(WorldUnitComponentType type) {
  // Lambdas without captures turn into plain function pointers, so a whole row can be a
  // compile-time constant.
  return {type, []() -> std::shared_ptr<UnitComponentBase> { return std::make_shared<Logic>(); },
          []() -> std::shared_ptr<UnitComponentVisualBase> { return std::make_shared<Visual>(); },
          UnitComponentBase::HasOwnUpdate<Logic>() || UnitComponentBase::HasOwnUpdate<Visual>()};
}

const ComponentClasses& ClassesOf(WorldUnitComponentType type) {
  using enum WorldUnitComponentType;
  // Serves types without a row below, such as SleepBag. CreateUnitComponent stamps the requested
  // type on the component, not this Max.
  static constexpr ComponentClasses kPlain = Classes<UnitComponentBase, UnitComponentVisualBase>(Max);
  static constexpr ComponentClasses kKinds[] = {
      Classes<MonsterUnitComponent, MonsterUnitComponentVisual>(Monster),
      Classes<BoxUnitComponent, BoxUnitComponentVisual>(Box),
      Classes<BonfireUnitComponent, BonfireUnitComponentVisual>(Bonfire),
      Classes<WorkBenchUnitComponent, WorkBenchUnitComponentVisual>(WorkBench),
      Classes<ItemUnitComponent, ItemUnitComponentVisual>(Item),
      Classes<WaterCollectorComponent, UnitComponentVisualBase>(WaterCollector),
  };
  const auto* found = std::ranges::find(kKinds, type, &ComponentClasses::type);
  return found == std::end(kKinds) ? kPlain : *found;
}

}  // namespace

void UnitComponentVisualBase::Init(UnitBase* unit, UnitVisualBase* unit_visual) {
  // A repeat with the same pair does nothing, so OnInit does not run twice for one visual. Reset
  // clears unit_visual_, which lets a later Init with a visual through.
  if (unit_ == unit && unit_visual_ == unit_visual) return;
  unit_ = unit;
  unit_visual_ = unit_visual;
  OnInit(unit_visual);
}

void UnitComponentVisualBase::Reset() {
  unit_visual_ = nullptr;
  main_object_ = nullptr;
  OnReset();
}

void UnitComponentVisualBase::BindObj(Handle<SceneObject> main_object) {
  main_object_ = main_object;
  OnBindObj(main_object);
}

std::shared_ptr<UnitComponentBase> UnitComponentBase::CreateUnitComponent(WorldUnitComponentType type) {
  std::shared_ptr<UnitComponentBase> component = ClassesOf(type).make_component();
  component->type_ = type;
  return component;
}

std::shared_ptr<UnitComponentVisualBase> UnitComponentBase::CreateUnitComponentVisual(
    WorldUnitComponentType type) {
  return ClassesOf(type).make_visual();
}

bool UnitComponentBase::HasFrameStep(WorldUnitComponentType type) { return ClassesOf(type).steps; }

void UnitComponentBase::Init(UnitBase* owner) {
  unit_ = owner;
  OnInit();
}

void UnitComponentBase::Reset() {
  // OnReset comes before the unit is cleared, so an override can still reach it through
  // BindedUnit.
  OnReset();
  unit_ = nullptr;
  ResetVisual();
}

void UnitComponentBase::Update() {
  OnUpdate();
  // Tested after OnUpdate, which may have dropped the visual.
  if (visual_) visual_->Update();
}

void UnitComponentBase::InitVisual(UnitVisualBase* unit_visual) {
  if (!visual_) visual_ = CreateUnitComponentVisual(type_);
  visual_->Init(BindedUnit(), unit_visual);
}

void UnitComponentBase::ResetVisual() {
  if (!visual_) return;
  visual_->Reset();
  // With visual_ emptied, calls still deferred get null instead of the old visual. The object
  // itself lives on to the end of the frame, because this may have been reached from inside one of
  // its own methods.
  KeepUntilFrameEnds(std::exchange(visual_, nullptr));
}

void UnitComponentBase::BindVisualObj(Handle<SceneObject> main_object) {
  if (visual_) visual_->BindObj(main_object);
}

void UnitComponentBase::OnTemplateLoad(Handle<SceneObject> child) {
  AsyncGetComponentVisual<UnitComponentVisualBase>([child](UnitComponentVisualBase* visual) {
    if (visual) visual->OnTemplateLoad(child);
  });
}

void UnitComponentBase::OnTemplateUnLoad(Handle<SceneObject> child) {
  AsyncGetComponentVisual<UnitComponentVisualBase>([child](UnitComponentVisualBase* visual) {
    if (visual) visual->OnTemplateUnLoad(child);
  });
}

}  // namespace qx
