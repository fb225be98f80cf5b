#pragma once

#include "units/sync/frame_clock.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_manager.h"

namespace qx {

// The base of characters and world units: a unit that owns its properties, its frame executor and its visual.
class UnitRunable : public UnitBase {
 public:
  ActorProperty* GetActorProperty() const final { return m_rProperty.get(); }
  FrameExcutor* GetFrameExcutor() const final { return has_excutor_ ? &excutor_ : nullptr; }
  UnitVisualBase* GetUnitVisual() const final { return m_rUnitVisualBase.get(); }
  std::shared_ptr<UnitVisualBase> UnbindUnitVisual() override { return std::exchange(m_rUnitVisualBase, {}); }

  virtual UnitVisualType GetUnitVisualType() const = 0;
  // Replaces the visual by an empty one.
  void InitVisual();
  void UninitVisual();

  enum { kProperty = 1, kExcutor = 2 };
  void InitRunnablePrimites(int primitives);

 protected:
  using UnitBase::OnInitVisualWithTemplate;
  void OnInitVisualWithTemplate(SceneObject& object, bool enable_unit_layer) override;
  void OnInitWithVisual(std::shared_ptr<UnitVisualBase> visual) override;
  void OnResetVisual() override { UninitVisual(); }
  void OnTemplateLoad(Handle<SceneObject> child) override;
  void OnTemplateUnLoad(Handle<SceneObject> child) override;
  void OnReset() override;

 private:
  std::shared_ptr<ActorProperty> m_rProperty;
  std::shared_ptr<UnitVisualBase> m_rUnitVisualBase;
  // Every frame step reads it, so it lies in the unit rather than on its own in the heap.
  mutable FrameExcutor excutor_;
  bool has_excutor_ = false;
};

}  // namespace qx
