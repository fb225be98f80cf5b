#pragma once

#include "engine/assets/asset.h"
#include "engine/math/vector.h"

namespace qx {

class HeightField;
class Material;
class TerrainData;

// A terrain's material with its shader parameters.
class TerrainAssets : public DataAsset {
 public:
  static constexpr int MAX_MATERIAL_PROPERTY_COUNT = 16;

  int AssetID = 0;  // A tile's ground types are reported with a hundred times this added.
  Ref<Material> TerrainMaterial;
  std::vector<Vector4> UVSmoothnessMetallic{MAX_MATERIAL_PROPERTY_COUNT, Vector4(50, 50, 0, 0)};
  Vector4 NormalParams{0.75f, 0.75f, 0, 0};
  Vector4 LodScale{300, 100, 100, 0};
  int MaterialPropertyIndex = 0;
  bool DebugTerrainSplat = false;
};

// A terrain file as a tile needs it: to draw, and to collide with. Both are made on the loading thread.
class TerrainGround : public DataAsset {
 public:
  explicit TerrainGround(Ref<TerrainData> from);

  Ref<TerrainData> data;
  Ref<HeightField> collision;
};

}  // namespace qx
