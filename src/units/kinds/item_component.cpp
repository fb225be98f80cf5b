/*
 * Carries a stack's count from the unit component to its visual and on to the model's stack
 * controller.
 */
#include "units/kinds/item_component.h"

#include "core/log_subsystem.h"
#include "engine/scene/scene_object.h"
#include "units/visual/model_components.h"

namespace qx {

void ItemUnitComponentVisual::SetItemStackCount(int count) {
  ItemCount = count;
  if (modelController) modelController->SetModelStackCount(count);
}

void ItemUnitComponentVisual::OnBindObj(Handle<SceneObject> main_object) {
  if (!main_object) return;
  modelController = main_object->GetComponent<UnitModelStackController>();
  // A count of 5 set before the model came is shown now. If none was set, the initial 1 is.
  SetItemStackCount(ItemCount);
}

void ItemUnitComponent::SetItemStackCount(int count) {
  // Captured by value, since the callback may run after this function has returned.
  AsyncGetComponentVisual<ItemUnitComponentVisual>([count](ItemUnitComponentVisual* visual) {
    if (visual) return visual->SetItemStackCount(count);
    LogSubsystem::LogError("ItemUnitComponent SetItemStackCount itemUnitComponentVisual is Null");
  });
}

}  // namespace qx
