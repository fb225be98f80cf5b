#pragma once

#include "engine/graphics/property_block.h"
#include "render/instances/data/game_assets.h"

namespace qx {

// The copies of a collection's material for the three levels of detail. Further levels leave more out. The
// batcher owns them, and they follow the render settings: a setting costs one comparison until it changes.
class MaterialInfo {
 public:
  // Made with the keywords of the levels, but no setting applied yet.
  MaterialInfo(const Ref<Material>& source, const GameAssets& collection);
  ~MaterialInfo() { DestoryMaterialInfo(); }
  MaterialInfo(const MaterialInfo&) = delete;
  MaterialInfo& operator=(const MaterialInfo&) = delete;

  // By the rules of the asset's kind, with the eliminate volumes drawn or not.
  void FollowSettings(const GameAssets& collection, bool eliminate);
  void DestoryMaterialInfo();
  const std::array<Ref<Material>, 3>& Levels() const { return levels_; }

 private:
  void SetKeyword(PropertyId keyword, bool enabled, std::initializer_list<int> levels);
  void SetQueues(int first);

  Ref<Material> Template;
  std::array<Ref<Material>, 3> levels_;

  // What was last applied; -1 for nothing yet.
  int CachedGrassDepthPrepass = -1, CachedTreeDepthPrepass = -1, CachedObjectCutoff = -1;
  int CachedEnableEliminate = -1, CachedEnableInteract = -1, CachedEnableWaving = -1;
  int CachedShadowEnable = -1, CachedLOD2RecvShadow = -1, CachedSoftShadow = -1;
};

}  // namespace qx
