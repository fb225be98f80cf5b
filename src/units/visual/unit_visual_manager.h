#pragma once

namespace qx {

class UnitVisualBase;

enum class UnitVisualType { None, Charactor, LocalCharactor, WorldUnit };

class UnitVisualManager {
 public:
  static UnitVisualManager& Instance();

  // From the pool of its class. Null for None.
  std::shared_ptr<UnitVisualBase> CreateUnitVisual(UnitVisualType type) const;
  void RecycleVisual(std::shared_ptr<UnitVisualBase> visual) const;
};

}  // namespace qx
