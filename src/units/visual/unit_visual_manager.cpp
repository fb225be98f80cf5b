/*
 * Lends out visuals from a pool for each class and takes them back. CreateUnitVisual picks the
 * pool by type, and RecycleVisual returns the object. The manager keeps no record of what it lent.
 */
#include "units/visual/unit_visual_manager.h"

#include "units/recycling.h"
#include "units/visual/charactor_visual.h"
#include "units/visual/world_unit_visual.h"

namespace qx {

UnitVisualManager& UnitVisualManager::Instance() {
  static UnitVisualManager manager;
  return manager;
}

std::shared_ptr<UnitVisualBase> UnitVisualManager::CreateUnitVisual(UnitVisualType type) const {
  switch (type) {
    case UnitVisualType::Charactor:
      return GameUtil::GetValidPoolObject<CharactorVisual>();
    case UnitVisualType::LocalCharactor:
      return GameUtil::GetValidPoolObject<LocalCharactorVisual>();
    case UnitVisualType::WorldUnit:
      return GameUtil::GetValidPoolObject<WorldUnitVisual>();
    default:
      return nullptr;
  }
}

void UnitVisualManager::RecycleVisual(std::shared_ptr<UnitVisualBase> visual) const {
  // Reset comes first, since a pooled visual may soon serve another unit.
  if (visual) visual->Reset();
  Recycle(visual);
}

}  // namespace qx
