#pragma once

#include "units/unit_base.h"

namespace qx {

enum class WorldUnitComponentType {
  Monster = 1,
  CollectResource,
  Box,
  Bonfire,
  WorkBench,
  Item = 7,
  WaterCollector,
  SleepBag,
  Max,
};

// The half of a component that follows the unit's visual. It is dropped with that, and made anew for the
// next.
class UnitComponentVisualBase : public Tracked, public std::enable_shared_from_this<UnitComponentVisualBase> {
  friend class UnitComponentBase;

 public:
  void Init(UnitBase* unit, UnitVisualBase* unit_visual);
  void Reset();
  void BindObj(Handle<SceneObject> main_object);
  void Update() { OnUpdate(); }

  UnitBase* BindedUnit() const { return unit_.Get(); }
  UnitVisualBase* BindedUnitVisual() const { return unit_visual_.Get(); }
  Handle<SceneObject> VisualMainObj() const { return main_object_; }

  virtual void OnTemplateLoad(Handle<SceneObject> /*child*/) {}
  virtual void OnTemplateUnLoad(Handle<SceneObject> /*child*/) {}

 protected:
  virtual void OnInit(UnitVisualBase* /*unit_visual*/) {}
  virtual void OnReset() {}
  virtual void OnBindObj(Handle<SceneObject> /*main_object*/) {}
  virtual void OnUpdate() {}

 private:
  Handle<UnitBase> unit_;
  Handle<UnitVisualBase> unit_visual_;
  Handle<SceneObject> main_object_;
};

// What makes a world unit a monster, an item or a box.
class UnitComponentBase : public Tracked, public std::enable_shared_from_this<UnitComponentBase> {
 public:
  // Kinds without classes of their own get the base classes.
  static std::shared_ptr<UnitComponentBase> CreateUnitComponent(WorldUnitComponentType type);
  static std::shared_ptr<UnitComponentVisualBase> CreateUnitComponentVisual(WorldUnitComponentType type);
  // False if neither class of the kind has anything to do in Update.
  static bool HasFrameStep(WorldUnitComponentType type);
  // Whether T, or a class between it and its base, has an OnUpdate of its own. One that this cannot see
  // counts as having one.
  template <class T>
  static constexpr bool HasOwnUpdate() {
    if constexpr (std::derived_from<T, UnitComponentVisualBase>) {
      return !requires {
        { &T::OnUpdate } -> std::same_as<void (UnitComponentVisualBase::*)()>;
      };
    } else {
      return !requires {
        { &T::OnUpdate } -> std::same_as<void (UnitComponentBase::*)()>;
      };
    }
  }

  void Init(UnitBase* owner);
  void Reset();
  void Update();
  void InitVisual(UnitVisualBase* unit_visual);
  void ResetVisual();
  void BindVisualObj(Handle<SceneObject> main_object);
  virtual void OnTemplateLoad(Handle<SceneObject> child);
  virtual void OnTemplateUnLoad(Handle<SceneObject> child);

  UnitBase* BindedUnit() const { return unit_.Get(); }
  UnitComponentVisualBase* ComponentVisual() const { return visual_.get(); }
  WorldUnitComponentType ComponentType() const { return type_; }

  // Deferred behind the unit's loads. `call` gets a T*, which is null if the component has no such visual
  // then.
  template <class T, class Call>
  void AsyncGetComponentVisual(Call call) {
    if (!unit_) return;
    unit_->Defer([component = Handle(this), call = std::move(call)] {
      if (component) call(dynamic_cast<T*>(component->ComponentVisual()));
    });
  }

 protected:
  virtual void OnInit() {}
  virtual void OnReset() {}
  virtual void OnUpdate() {}

 private:
  Handle<UnitBase> unit_;
  std::shared_ptr<UnitComponentVisualBase> visual_;
  WorldUnitComponentType type_{};
};

class WaterCollectorComponent : public UnitComponentBase {};

}  // namespace qx
