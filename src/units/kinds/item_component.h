#pragma once

#include "units/kinds/unit_component.h"

namespace qx {

class UnitModelStackController;

class ItemUnitComponentVisual : public UnitComponentVisualBase {
 public:
  // A count that is set before the model arrives shows once it has.
  void SetItemStackCount(int count);

 protected:
  void OnBindObj(Handle<SceneObject> main_object) override;

 private:
  Handle<UnitModelStackController> modelController;
  int ItemCount = 1;
};

// A dropped stack of items.
class ItemUnitComponent : public UnitComponentBase {
 public:
  void SetItemStackCount(int count);
};

}  // namespace qx
