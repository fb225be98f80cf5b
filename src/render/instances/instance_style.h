#pragma once

#include <memory>

#include "core/game_layer.h"
#include "render/instances/data/game_assets.h"

namespace qx {

class PropertyBlock;

// What the instances of one asset have in common, for the objects that stand in for them.
struct InstanceStyle {
  int Layer() const {
    constexpr PerAssetType<int> AssetLayers{GameLayer::LAYER_GRASS, GameLayer::LAYER_TREE,
                                            GameLayer::LAYER_OBJECT};
    return AssetLayers[static_cast<size_t>(Asset->Type)];
  }

  Ref<GameAssets> Asset;
  const AssetInfo* Info = nullptr;  // Lies in Asset.
  Ref<qx::Material> Material;       // That of the finest level.
  std::shared_ptr<PropertyBlock> MaterialBlock;
};

}  // namespace qx
