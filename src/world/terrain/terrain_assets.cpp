/*
 * Lists the terrain assets' fields for reflection, and builds a collision height field from
 * terrain data when a TerrainGround is made.
 */
#include "world/terrain/terrain_assets.h"

#include "engine/graphics/material.h"
#include "engine/graphics/terrain_data.h"
#include "engine/physics/height_field.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(TerrainAssets, DataAsset) {
  using T = TerrainAssets;
  type.Field("AssetID", &T::AssetID).Field("TerrainMaterial", &T::TerrainMaterial);
  type.Field("UVSmoothnessMetallic", &T::UVSmoothnessMetallic);
  type.Field("NormalParams", &T::NormalParams).Field("LodScale", &T::LodScale);
  type.Field("MaterialPropertyIndex", &T::MaterialPropertyIndex)
      .Field("DebugTerrainSplat", &T::DebugTerrainSplat);
}

QX_TYPE(TerrainGround, DataAsset) {}

TerrainGround::TerrainGround(Ref<TerrainData> from) : data(std::move(from)) {
  const int side = data->Resolution();
  std::vector<float> metres = data->Heights();
  // Stored heights are multiplied by the vertical size: 0.5 on a terrain 600 high becomes 300.
  for (float& height : metres) height *= data->Size().y;
  // One flag for each quad, with x fastest: for a side of 3, index 2 is quad (0, 1). Without holes
  // the list stays empty.
  std::vector<uint8_t> holes(data->HasHoles() ? (side - 1) * (side - 1) : 0);
  for (int i = 0; i < std::ssize(holes); ++i) holes[i] = data->IsHole(i % (side - 1), i / (side - 1));
  collision = MakeAsset<HeightField>(Vector2Int(side), XZ(data->Size()), std::move(metres), std::move(holes));
}

}  // namespace qx
