/*
 * Finds the records of one collection and reads the texture array behind its material. The
 * searches by GUID, name and id share First, which passes the position it found to
 * GetAssetByIndex, so a record reached in any of these ways has its texture index filled in.
 * OnLoaded checks the kind and fits the cutoff list to its fixed length.
 */
#include "render/instances/data/game_assets.h"

#include "engine/base/error.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "render/settings/game_shader_ids.h"

namespace qx {

QX_TYPE(GameAssets, DataAsset) {
  type.Field("GameAssetName", &GameAssets::GameAssetName);
  type.Field("Type", &GameAssets::Type);
  type.Field("AssetMaterial", &GameAssets::AssetMaterial);
  type.Field("EnableObjectCutoff", &GameAssets::EnableObjectCutoff);
  type.Field("EnableTerrainBlending", &GameAssets::EnableTerrainBlending);
  type.Field("EnableActorInteract", &GameAssets::EnableActorInteract);
  type.Field("EnableLOD2RecvShadow", &GameAssets::EnableLOD2RecvShadow);
  type.Field("MaxGrassRes", &GameAssets::MaxGrassRes);
  type.Field("Assets", &GameAssets::Assets);
  type.Field("MaterialCutoff", &GameAssets::MaterialCutoff);
  type.Field("DetailScale", &GameAssets::DetailScale);
  type.Field("DetailIntensity", &GameAssets::DetailIntensity);
}

// Without a match the position equals the size of the list, say 3 for three assets, and
// GetAssetByIndex turns that into null.
template <class Matches>
AssetInfo* GameAssets::First(Matches matches) {
  return GetAssetByIndex(static_cast<int>(std::ranges::find_if(Assets, matches) - Assets.begin()));
}

AssetInfo* GameAssets::GetAssetByGUID(int32_t guid) {
  return First([&](const AssetInfo& info) { return info.AssetGUID() == guid; });
}

AssetInfo* GameAssets::GetAssetByName(std::string_view name) {
  return First([&](const AssetInfo& info) { return info.AssetName == name; });
}

AssetInfo* GameAssets::GetAssetByID(std::string_view id) {
  return First([&](const AssetInfo& info) { return info.AssetID == id; });
}

AssetInfo* GameAssets::GetAssetByIndex(int index) {
  if (!HasIndex(Assets, index)) return nullptr;
  AssetInfo& info = Assets[index];
  // A record with -1 takes its own position as its index. This is written into the record, so it
  // stays even if the list is reordered later.
  if (info.TextureIndex == -1) info.TextureIndex = index;
  return &info;
}

float GameAssets::CutoffOf(int slice) const {
  return HasIndex(MaterialCutoff, slice) ? MaterialCutoff[slice] : 0;
}

const TextureArray* GameAssets::AssetTextureArray() const {
  if (!AssetMaterial) return nullptr;
  // The cast gives null both for a missing texture and for one that is not an array.
  return dynamic_cast<const TextureArray*>(AssetMaterial->GetTexture(GameShaderIDs::DiffuseArrayTexID).Get());
}

int GameAssets::AssetTextureCount() const {
  const TextureArray* array = AssetTextureArray();
  return array ? static_cast<int>(array->layers.size()) : 0;
}

void GameAssets::OnLoaded() {
  if (!HasIndex(PerAssetType<int>(), static_cast<int>(Type)))
    throw Error("{} is of no known kind of asset", GameAssetName);
  // A list of 5 gains 27 zeros, not the 0.25 that a new object starts with, and one longer than 32
  // is cut.
  MaterialCutoff.resize(MAX_MATERIAL_PROPERTY_COUNT);
}

}  // namespace qx
