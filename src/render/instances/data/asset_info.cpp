/*
 * Describes the asset enums and AssetInfo to the reflection system, and works out the few values
 * that an asset derives from its settings: its id hash, its mesh sizes and its wind. The size
 * methods read the bounds of AssetLOD alone and have a fallback for an asset without that mesh.
 */
#include "render/instances/data/asset_info.h"

#include "core/util/string_hash.h"
#include "engine/assets/template.h"
#include "engine/graphics/mesh.h"
#include "engine/reflection/declare.h"
#include "render/settings/game_global_setting.h"

namespace qx {

QX_ENUM(AssetType, {"Asset_Grass", AssetType::Asset_Grass}, {"Asset_Tree", AssetType::Asset_Tree},
        {"Asset_Object", AssetType::Asset_Object}, {"Asset_MAX", AssetType::Asset_MAX});
QX_ENUM(ActionType, {"Action_None", ActionType::Action_None}, {"Action_Pick", ActionType::Action_Pick},
        {"Action_Broken", ActionType::Action_Broken}, {"Action_Gather", ActionType::Action_Gather});

// A field is known to reflection only if it is listed here, under the given string; renaming the
// member does not change the string. CachedAssetGUID is left out, as it follows from AssetID.
QX_TYPE(AssetInfo) {
  type.Field("AssetID", &AssetInfo::AssetID);
  type.Field("AssetName", &AssetInfo::AssetName);
  type.Field("ItemID", &AssetInfo::ItemID);
  type.Field("DebugRender", &AssetInfo::DebugRender);
  type.Field("Reflction", &AssetInfo::Reflction);
  type.Field("AssetLOD", &AssetInfo::AssetLOD);
  type.Field("AssetLOD1", &AssetInfo::AssetLOD1);
  type.Field("AssetLOD2", &AssetInfo::AssetLOD2);
  type.Field("ShadowMesh", &AssetInfo::ShadowMesh);
  type.Field("ShadowLodMesh", &AssetInfo::ShadowLodMesh);
  type.Field("OverrideGlobalLOD", &AssetInfo::OverrideGlobalLOD);
  type.Field("LOD0Distance", &AssetInfo::LOD0Distance);
  type.Field("LOD1Distance", &AssetInfo::LOD1Distance);
  type.Field("LOD2Distance", &AssetInfo::LOD2Distance);
  type.Field("EnableFade", &AssetInfo::EnableFade);
  type.Field("CastShaow", &AssetInfo::CastShaow);
  type.Field("OverrideGlobalShadowDistance", &AssetInfo::OverrideGlobalShadowDistance);
  type.Field("ShadowDistance", &AssetInfo::ShadowDistance);
  type.Field("EnableRandomScale", &AssetInfo::EnableRandomScale);
  type.Field("EnableTerrainSnap", &AssetInfo::EnableTerrainSnap);
  type.Field("FixNormal", &AssetInfo::FixNormal);
  type.Field("ScaleRangle", &AssetInfo::ScaleRangle);
  type.Field("Scale2Rangle", &AssetInfo::Scale2Rangle);
  type.Field("Action", &AssetInfo::Action);
  type.Field("Collider", &AssetInfo::Collider);
  type.Field("ColliderVisual", &AssetInfo::ColliderVisual);
  type.Field("EnableColliderBlock", &AssetInfo::EnableColliderBlock);
  type.Field("BrokenTemplate", &AssetInfo::BrokenTemplate);
  type.Field("GatherShake", &AssetInfo::GatherShake);
  type.Field("BrokenForce", &AssetInfo::BrokenForce);
  type.Field("BrokenMass", &AssetInfo::BrokenMass);
  type.Field("DisappearTime", &AssetInfo::DisappearTime);
  type.Field("GrassStep", &AssetInfo::GrassStep);
  type.Field("GrassResolution", &AssetInfo::GrassResolution);
  type.Field("Grass2Resolution", &AssetInfo::Grass2Resolution);
  type.Field("GrassOffset", &AssetInfo::GrassOffset);
  type.Field("Grass2Offset", &AssetInfo::Grass2Offset);
  type.Field("NearFadeFactor", &AssetInfo::NearFadeFactor);
  type.Field("FarFadeFactor", &AssetInfo::FarFadeFactor);
  type.Field("GrassFade", &AssetInfo::GrassFade);
  type.Field("GrassTintColor", &AssetInfo::GrassTintColor);
  type.Field("InteractStrength", &AssetInfo::InteractStrength);
  type.Field("InteractRadius", &AssetInfo::InteractRadius);
  type.Field("TextureIndex", &AssetInfo::TextureIndex);
  type.Field("Texture2Index", &AssetInfo::Texture2Index);
  type.Field("TextureBlend", &AssetInfo::TextureBlend);
  type.Field("TerrainBlendMax", &AssetInfo::TerrainBlendMax);
  type.Field("Translucency", &AssetInfo::Translucency);
  type.Field("FresnelScale", &AssetInfo::FresnelScale);
  type.Field("SphereNormal", &AssetInfo::SphereNormal);
  type.Field("UseTranslucencyCurve", &AssetInfo::UseTranslucencyCurve);
  type.Field("TranslucencyCurve", &AssetInfo::TranslucencyCurve);
  type.Field("LocalShpereLight", &AssetInfo::LocalShpereLight);
  type.Field("WindParameters", &AssetInfo::WindParameters);
}

int32_t AssetInfo::AssetGUID() const {
  // Zero means "not worked out yet", so an id that hashes to 0 is hashed again on each call, with
  // the same result. The method is const but may write the cache.
  if (CachedAssetGUID == 0) CachedAssetGUID = StringHash(AssetID);
  return CachedAssetGUID;
}

float AssetInfo::GetMeshRadius(const Mesh& mesh) {
  // The mean of half the height and the larger half width, and at least 0.2. Extents of (1, 3, 2)
  // give (3 + 2) / 2 = 2.5, while (0.1, 0.1, 0.1) gives 0.1 and is raised to 0.2.
  const Vector3& half = mesh.bounds.extents;
  return std::max(0.2f, (half.y + std::max(half.x, half.z)) * 0.5f);
}

// Without a mesh this is 0.01, below the 0.2 that a real mesh gives at least.
float AssetInfo::AssetMeshRadius() const { return AssetLOD ? GetMeshRadius(*AssetLOD) : 0.01f; }

float AssetInfo::AssetLodDiscRadius() const {
  const Vector3 size = AssetMeshSize();
  // A quarter of the two full widths is the mean of the two half widths: 2 by 4 gives 1.5. The
  // height plays no part, and without a mesh the result is 0.
  return (size.x + size.z) * 0.25f;
}

Vector3 AssetInfo::AssetMeshSize() const { return AssetLOD ? AssetLOD->bounds.Size() : kZero; }

Vector4 AssetInfo::GetWindParameters(AssetType type) const {
  // Objects take the tree parameters too, since only grass is singled out. The product goes
  // component by component: {5, 1, 0.125, 1} with global values {2, 1, 1, 0.5} gives {10, 1,
  // 0.125, 0.5}.
  return WindParameters * (type == AssetType::Asset_Grass ? GameGlobalSetting::GlobalGrassWindParameters
                                                          : GameGlobalSetting::GlobalTreeWindParameters);
}

}  // namespace qx
