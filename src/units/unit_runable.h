#pragma once

#include "units/sync/frame_clock.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_manager.h"

namespace qx {

// The base of characters and world units: a unit that has properties, a frame executor and a visual.
class UnitRunable : public UnitBase {
 public:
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
};

}  // namespace qx
