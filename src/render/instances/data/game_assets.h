#pragma once

#include <vector>

#include "render/instances/data/asset_info.h"

namespace qx {

class Material;
class TextureArray;

// Assets of one kind that share a material.
class GameAssets : public DataAsset {
 public:
  static constexpr size_t MAX_MATERIAL_PROPERTY_COUNT = 32;

  // Each gives the first match, or null.
  AssetInfo* GetAssetByGUID(int32_t guid);
  AssetInfo* GetAssetByName(std::string_view name);
  AssetInfo* GetAssetByID(std::string_view id);
  AssetInfo* GetAssetByIndex(int index);

  // 0 for a slice that has none.
  float CutoffOf(int slice) const;
  // The array that the material's diffuse slices come from, or null; and its depth, or 0.
  const TextureArray* AssetTextureArray() const;
  int AssetTextureCount() const;

  void OnLoaded() override;

  std::string GameAssetName = "Game Assets";
  AssetType Type = AssetType::Asset_Grass;
  Ref<Material> AssetMaterial;
  bool EnableObjectCutoff = false, EnableTerrainBlending = false, EnableActorInteract = false;
  bool EnableLOD2RecvShadow = true;
  int32_t MaxGrassRes = 16;  // The most tufts in a quarter of a patch.
  std::vector<AssetInfo> Assets;
  std::vector<float> MaterialCutoff = std::vector<float>(MAX_MATERIAL_PROPERTY_COUNT, 0.25f);  // By slice.
  float DetailScale = 25, DetailIntensity = 1;

 private:
  template <class Matches>
  AssetInfo* First(Matches matches);
};

}  // namespace qx
