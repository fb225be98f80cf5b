#pragma once

#include <string>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "render/instances/asset_types.h"

namespace qx {

class Mesh;
class Template;

// One kind of grass, tree or object that tiles may place.
struct AssetInfo {
  // The hash of AssetID, by which tiles name it. It is worked out once, unless it is 0.
  int32_t AssetGUID() const;

  static float GetMeshRadius(const Mesh& mesh);
  // All three are of the finest mesh.
  float AssetMeshRadius() const;
  float AssetLodDiscRadius() const;
  Vector3 AssetMeshSize() const;

  // Its own, scaled by the global ones of its kind.
  Vector4 GetWindParameters(AssetType type) const;

  std::string AssetID;
  mutable int32_t CachedAssetGUID = 0;  // Of AssetID, which is not changed once it has been read.
  std::string AssetName = "Grass";
  int32_t ItemID = 0;
  bool DebugRender = true;  // Off, it is not drawn at all.
  bool Reflction = true;    // Whether reflections show it.

  // Meshes and their distances in metres.
  Ref<Mesh> AssetLOD, AssetLOD1, AssetLOD2;
  Ref<Mesh> ShadowMesh, ShadowLodMesh;  // AssetLOD1 and AssetLOD2 stand in for them.
  bool OverrideGlobalLOD = false;       // Its own distances can only shorten the global ones.
  float LOD0Distance = 5, LOD1Distance = 10, LOD2Distance = 15;
  bool EnableFade = true;
  bool CastShaow = false;
  bool OverrideGlobalShadowDistance = false;
  float ShadowDistance = 25;

  // Placing.
  bool EnableRandomScale = true;  // An object's stored scale blends within ScaleRangle.
  bool EnableTerrainSnap = true;  // An object stands on the ground, whatever height is stored.
  bool FixNormal = false;         // A tree keeps its stored tilt.
  Vector4 ScaleRangle{1, 1, 1, 1}, Scale2Rangle{1, 1, 1, 1};

  // Touching and breaking.
  ActionType Action = ActionType::Action_None;
  Ref<Mesh> Collider;               // Without one, nothing can touch it.
  Ref<Mesh> ColliderVisual;         // A second shape on the visual layer, such as a crown.
  bool EnableColliderBlock = true;  // Off, the collider is a trigger.
  Ref<Template> BrokenTemplate;
  float GatherShake = 0.5f;
  float BrokenForce = 0, BrokenMass = 1;
  float DisappearTime = 5;  // Seconds from the break to the dissolve.

  // Grass. What has a 2 in its name is for the tufts that show the second texture slice.
  int32_t GrassStep = 0;  // How many patches are left out after each one that grows.
  float GrassResolution = 1, Grass2Resolution = 1;
  float GrassOffset = 0, Grass2Offset = 0;      // Metres by which tufts spread further.
  float NearFadeFactor = 1, FarFadeFactor = 0;  // The density at the first and the last distance.
  float GrassFade = 1;                          // The size at the last distance.
  Color GrassTintColor = kWhite;
  float InteractStrength = 0.75f, InteractRadius = 0.75f;

  // Shading.
  int32_t TextureIndex = -1;   // -1 stands for its place in the collection.
  int32_t Texture2Index = -1;  // -1 is none.
  float TextureBlend = 0.5f;   // The second slice's share.
  float TerrainBlendMax = 0.5f;
  float Translucency = 1, FresnelScale = 1, SphereNormal = 0.75f;
  bool UseTranslucencyCurve = false;
  Curve TranslucencyCurve = Curve::Linear(0, 0.125f, 24, 0.125f);  // By the hour.
  Vector3 LocalShpereLight{2.5f, 2.5f, 0.2f};
  Vector4 WindParameters{5, 1, 0.125f, 1};  // Speed, frequency, amplitude, strength.
};

}  // namespace qx
