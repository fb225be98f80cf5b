/*
 * Prepares one asset record for a frame, hands on its colliders, and draws the matrices that the
 * fill has gathered. PreRenderInstanceBatcher copies the record and the global settings into
 * members which the fill and the draw then read, so it has to run before both. If anything is
 * lacking it leaves AssetDebugRender false, and fill and draw return at once.
 * RenderInstanceBatcher submits the buffers level by level and notes which levels have a mesh and
 * whether shadows are cast. ClearLayerInstanceBatcher returns the buffers to the pool and, on
 * request, lets go of the asset as well.
 */
#include "render/instances/batching/layer_instance_batcher.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/data/game_asset_resources.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/game_shader_ids.h"
#include "render/view/camera_helper.h"

namespace qx {
namespace {

// Fades count in hundredths, so this makes 300 steps a second.
constexpr float kFadesPerSecond = 3;      // A tuft or an instance that grows back takes a third of a second.
constexpr float kColliderGrowth = 12.5f;  // The mesh radius at which trees get colliders furthest away.

// The decay of the player's movement for the grass, a second: grass recovers quicker than trees.
constexpr PerAssetType<float> kMovingDecay{5, 7.5f, 7.5f};

}  // namespace

// A slice beyond the material's texture array would have the shaders read past it. Without an array there is
// nothing to read from, but a second slice below -1, which stands for none, is damaged data all the same.
bool LayerInstanceBatcher::HasItsSlices() {
  const int count = Asset->AssetTextureCount();
  const bool fits = Texture2Index >= -1 && (count == 0 || (TextureIndex < count && Texture2Index < count));
  // The exchange lets the error through once for each batcher; the check runs every frame and
  // would flood the log.
  if (!fits && !std::exchange(SliceReported, true))
    Log::Error("{} of {} names texture slices {} and {}, but its material has {}; it is not drawn",
               AssetInfo_->AssetName, Asset->GameAssetName, TextureIndex, Texture2Index, count);
  return fits;
}

void LayerInstanceBatcher::PreRenderInstanceBatcher(InstanceBatcherHost* host, float DeltaTime,
                                                    int FrameCount) {
  GameTime = static_cast<float>(Time::Real());
  host_ = host;
  // Looked up again in each frame until both are found, so an asset that arrives late starts to
  // draw by itself.
  if (!Asset || !AssetInfo_) AssetInfo_ = GameAssetResources::GetGameAssetInfo(AssetGUID, Asset);
  // Cleared before the tests, so that each early return leaves the batcher switched off.
  AssetDebugRender = false;
  if (!AssetInfo_ || !Asset || !Asset->AssetMaterial || !AssetInfo_->DebugRender) return;
  AssetDebugRender = true;
  const AssetInfo& info = *AssetInfo_;

  // What a frame leaves of a whole step counts in the next, or a fast display would never fade anything.
  FadeRemainder += DeltaTime * kFadesPerSecond * 100;
  // At 144 frames a second a frame is worth about 2.08 steps: 2 are used and 0.08 is carried over.
  // At 1000 it is 0.3, so most frames give 0 steps and about every third gives 1.
  GameDeltaTime = TruncateToInt(FadeRemainder);
  FadeRemainder -= static_cast<float>(GameDeltaTime);
  GameframeCount = FrameCount;

  AssetMeshRadius = info.AssetMeshRadius();
  AssetMeshDiscRadius = info.AssetLodDiscRadius();
  FixNormal = info.FixNormal ? 1 : 0;
  AssetItemId = info.ItemID;
  AssetEnableFade = info.EnableFade;
  GrassResFactor = info.GrassResolution;
  Grass2ResFactor = info.Grass2Resolution;
  GrassOffset = info.GrassOffset;
  Grass2Offset = info.Grass2Offset;
  GrassFade = info.GrassFade;
  GrassStep = info.GrassStep;
  NearFadeFactor = info.NearFadeFactor;
  FarFadeFactor = std::min(info.FarFadeFactor, 0.5f);
  // The fill adds this times nearness to the far factor, so the density is the near factor up
  // close and the far factor at the end.
  FadeFactorMutl = NearFadeFactor - FarFadeFactor;
  ScaleRangle = info.ScaleRangle;
  Scale2Rangle = info.Scale2Rangle;
  // A slice of -1 stands for the record's place in its collection.
  TextureIndex = info.TextureIndex >= 0 ? info.TextureIndex : static_cast<int>(&info - Asset->Assets.data());
  Texture2Index = info.Texture2Index;
  // Runs after both indexes are settled and before CutoffOf uses them.
  if (!HasItsSlices()) return void(AssetDebugRender = false);
  TextureBlend = info.TextureBlend;
  // Without a second slice both entries hold the first one's cutoff, so the fill can index by
  // texture without a test.
  TextureCutoffs = {Asset->CutoffOf(TextureIndex),
                    Asset->CutoffOf(Texture2Index >= 0 ? Texture2Index : TextureIndex)};
  OverrideGlobalLOD = info.OverrideGlobalLOD;
  EnableRandomScale = info.EnableRandomScale;
  EnableTerrainSnap = info.EnableTerrainSnap;
  AssetType_ = Asset->Type;
  // Indexes the tables of three entries per type, so it is kept between 0 and 2.
  AssetTypeInt = Clamp(static_cast<int>(AssetType_), 0, 2);
  GrassMaxRes = std::max(Asset->MaxGrassRes, 0);

  // Raised along the camera's up vector, so that the fill keeps grass on ground which only just
  // turns away from the eye.
  GrassCamPos = CameraHelper::RealCameraPosition + CameraHelper::CameraUp;
  EnableWaving = EngineRenderSettings::EnableVegetationWaving;
  EnableLODFade = EngineRenderSettings::EnableVegetationLODFade;
  EnableDistFade = EngineRenderSettings::EnableVegetationDistFade;
  LightDirection = GameGlobalSetting::MainLightShadowDirection;

  UpdateShadowDistance(AssetTypeInt);
  // Reads AssetTypeInt and OverrideGlobalLOD, and so follows their assignment. The plain distances
  // are kept as well, because the fades are linear in distance.
  GetLODDistance2(AssetLOD0_2, AssetLOD1_2, AssetLOD2_2);
  AssetLOD0 = std::sqrt(AssetLOD0_2);
  AssetLOD1 = std::sqrt(AssetLOD1_2);
  AssetLOD2 = std::sqrt(AssetLOD2_2);
  // Larger meshes keep colliders further out: a radius of 6.25 gives the middle of the two squared
  // limits, and 12.5 or more gives the upper one.
  ColliderDistance2 =
      Lerp(MIN_COLLIDER_DISTANCE2, MAX_COLLIDER_DISTANCE2, Clamp01(AssetMeshRadius / kColliderGrowth));

  // The draw tells which of them it can draw.
  LodMeshNotActived.fill(true);

  // Kept from frame to frame and refilled, until a clear with Destory gives it back.
  if (!style_.MaterialBlock) style_.MaterialBlock = AssetInstanceBufferPool::GetNewMaterialPropertyBlock();
  lod_materials_ = owner_.GetMaterialInstance(*Asset, host && host->IsEliminateRenderEnable());
  style_.Asset = Asset;
  style_.Info = AssetInfo_;
  style_.Material = lod_materials_[0];
  FillMaterialPropertyParameters(DeltaTime);

  // Comes after the materials and the property block are set, since the colliders are given both.
  UpdateColliders(host);
  AssetInstanceBatcher::UpdateServerInstances(host, *this);
}

// The global table holds three squared distances per type, so type 1 reads entries 3 to 5.
void LayerInstanceBatcher::GetLODDistance2(float& LOD0, float& LOD1, float& LOD2) const {
  const std::array<float, 9>& global = GameGlobalSetting::AssetLODDistance2;
  std::array<float, 3> levels{global[AssetTypeInt * 3], global[AssetTypeInt * 3 + 1],
                              global[AssetTypeInt * 3 + 2]};
  if (OverrideGlobalLOD) {
    const std::array own{AssetInfo_->LOD0Distance, AssetInfo_->LOD1Distance, AssetInfo_->LOD2Distance};
    // The record can only shorten a level: a global 3600 and an own distance of 40 give 1600,
    // while an own distance of 80 leaves 3600.
    for (int level = 0; level < 3; ++level) levels[level] = std::min(levels[level], own[level] * own[level]);
  }
  LOD0 = levels[0];
  LOD1 = levels[1];
  LOD2 = levels[2];
}

void LayerInstanceBatcher::UpdateShadowDistance(int AssetTypeIndex) {
  const PerAssetType<float>& global = GameGlobalSetting::VegetationShadowDistance;
  AssetShadowDistances2 = Vector3(global[0], global[1], global[2]) * Vector3(global[0], global[1], global[2]);
  float base = global[AssetTypeIndex];
  // Unlike the levels of detail, this replaces the global distance and may also lengthen it.
  if (AssetInfo_->OverrideGlobalShadowDistance) {
    base = AssetInfo_->ShadowDistance;
    AssetShadowDistances2[AssetTypeIndex] = base * base;
  }
  // The factor applies before squaring: a base of 100 and a factor of 0.5 give 2500 for the full
  // shadow and 10000 for the coarse one.
  const float full = base * GameGlobalSetting::VegetationShadowLODFactor[AssetTypeIndex];
  ShadowLOD0Distance2 = full * full;
  ShadowLOD1Distance2 = AssetShadowDistances2[AssetTypeIndex];
}

void LayerInstanceBatcher::FillMaterialPropertyParameters(float DeltaTime) {
  const AssetInfo& info = *AssetInfo_;
  const Vector4 wind = info.GetWindParameters(AssetType_);
  // Summed up frame by frame instead of speed times total time, so that a change of wind speed
  // alters the pace without a jump in the phase.
  CachedSpeedTime += wind.x * DeltaTime;

  // Where the shader's waving and fading ends.
  const std::array<float, 9>& global = GameGlobalSetting::AssetLODDistance2;
  // Without a mesh for the last level, the fading ends with the level before it.
  const bool has_far_level = static_cast<bool>(info.AssetLOD2);
  float near2 = global[AssetTypeInt * 3 + 1];
  float far2 = has_far_level ? global[AssetTypeInt * 3 + 2] : near2;
  if (OverrideGlobalLOD) {
    near2 = std::min(near2, info.LOD0Distance * info.LOD0Distance);
    const float own_far = has_far_level ? info.LOD2Distance : info.LOD1Distance;
    far2 = std::min(far2, own_far * own_far);
  }
  // Both are divisors in the block below, so a distance of zero must not reach them.
  near2 = std::max(near2, 1e-4f);
  far2 = std::max(far2, 1e-4f);

  VegetationMotionParametersX = wind.y;
  VegetationMotionParametersY = wind.w;
  // Negative, because the grass fill adds it to the phase and the waves then travel as time grows.
  VegetationMotionParametersZ = -CachedSpeedTime;
  VegetationMotionParametersW = wind.z;

  Vector3 tint(info.GrassTintColor.r, info.GrassTintColor.g, info.GrassTintColor.b);
  if (AssetType_ == AssetType::Asset_Grass) {
    const float gust = Dot(EngineRenderSettings::GlobalWindDir * (wind.z * wind.w),
                           Vector3(0.6741998f, 0.6741998f, 0.2696799f));
    // At least half way to white even in still air, and entirely white when the gust reaches 1.
    tint = Lerp(tint, kOne, Clamp01(std::max(0.5f, gust)));
  }
  const float translucency = info.UseTranslucencyCurve
                                 ? info.TranslucencyCurve.Evaluate(EngineRenderSettings::DayOfTime)
                                 : info.Translucency;
  // Rises to 1 in a second of movement and falls back several times faster: at 5 a second it is
  // gone in 0.2 seconds.
  PlayerMovingTime =
      Clamp01(PlayerMovingTime +
              (GameGlobalSetting::PlayerMoveing ? DeltaTime : -kMovingDecay[AssetTypeInt] * DeltaTime));

  PropertyBlock& block = *style_.MaterialBlock;
  using Ids = GameShaderIDs;
  block.SetVector(Ids::DissolveID, Vector4(0));
  block.SetVector(Ids::GatherShakeID, Vector4(0));
  block.SetVector(Ids::LocalSphereLightMinMax, Vector4(info.LocalShpereLight, translucency));
  block.SetVector(Ids::TextureIndex,
                  Vector4(static_cast<float>(TextureIndex),
                          static_cast<float>(Texture2Index >= 0 ? Texture2Index : TextureIndex), 0, 0));
  block.SetFloat(Ids::TerrainBlendMax, info.TerrainBlendMax);
  block.SetVector(Ids::DetailNormalScaleID,
                  {Asset->DetailScale, Asset->DetailIntensity, info.FresnelScale, Asset->DetailIntensity});
  block.SetVector(Ids::WavingTintID, Vector4(tint, 0));
  block.SetFloat(Ids::CutoffID, TextureCutoffs[0]);
  block.SetVector(Ids::WavingOffsetFactor, {0, 0, 0, 1});
  block.SetVector(Ids::WaveAndDistanceID, {near2, 2 / near2, far2 * (5 / far2), -5 / far2});
  block.SetVector(Ids::MotionParametersID, {wind.y, wind.w, CachedSpeedTime, wind.z});
  block.SetVector(Ids::SphereNormalFactorID,
                  {Asset->EnableActorInteract ? 1.0f : 0.0f, info.SphereNormal, 0, 0});
  // Squared, so the effect sets in gently: half the time gives a quarter of the strength.
  block.SetVector(Ids::PlayerGrassParamID,
                  {info.InteractRadius, info.InteractStrength, PlayerMovingTime * PlayerMovingTime, 0});
}

// Hands over what the fill queued since the last call, and decides whether the next fill queues
// any.
void LayerInstanceBatcher::UpdateColliders(InstanceBatcherHost* host) {
  EnableCollider = false;
  if (AssetInfo_->Collider && host) {
    EnableCollider = host->IsPlaying();
    for (ColliderInfo& collider : CachedColliders) {
      if (collider.Layer == -1) collider.Layer = style_.Layer();
      collider.Material = lod_materials_[0];
      collider.Action = AssetInfo_->Action;
      collider.RenderMesh = AssetInfo_->AssetLOD;
      collider.ColiderVisual = AssetInfo_->ColliderVisual;
      collider.MaterialBlock = style_.MaterialBlock;
      collider.EnableColliderBlock = AssetInfo_->EnableColliderBlock;
      host->EnableCollider(collider, AssetInfo_->Collider);
    }
  }
  // Emptied even when there is no host or no collider, or the queue would grow with each fill and
  // later deliver stale entries.
  CachedColliders.clear();
}

void LayerInstanceBatcher::RenderInstanceBatcher(Handle<Camera> /*Cam*/) {
  rendered_batches_ = 0;
  if (!AssetDebugRender || !Asset || !AssetInfo_ || !lod_materials_[0]) return;
  const AssetInfo& info = *AssetInfo_;
  using Settings = EngineRenderSettings;
  const bool is_grass = AssetType_ == AssetType::Asset_Grass;
  // AddShadow reads this member, so a changed setting reaches the fill only after a draw has
  // stored it.
  AssetCastShadow =
      Settings::MainlightShadowEnable && (!is_grass || Settings::GrassShadowEnable) && info.CastShaow;

  const int layer = style_.Layer();
  // Fast mode draws coarser meshes but leaves the distances alone: LOD0 takes the mesh of LOD1,
  // and for grass LOD1 takes that of LOD2.
  const bool fast = Settings::EnableVegetationLODFast;
  RenderInstances(EViewLOD::LOD0, layer, fast ? info.AssetLOD1 : info.AssetLOD, lod_materials_[0],
                  ShadowCasting::Off);
  RenderInstances(EViewLOD::LOD1, layer, fast && is_grass ? info.AssetLOD2 : info.AssetLOD1,
                  lod_materials_[1], ShadowCasting::Off);
  RenderInstances(EViewLOD::LOD2, layer, info.AssetLOD2, lod_materials_[2], ShadowCasting::Off);
  if (AssetCastShadow) {
    // A record without shadow meshes falls back on its coarser visible ones, LOD1 near and LOD2
    // far; full shadow uses the near choice for both.
    const Ref<Mesh>& shadow = info.ShadowMesh ? info.ShadowMesh : info.AssetLOD1;
    const Ref<Mesh>& far_shadow = Settings::EnableVegetationFullShadow ? shadow
                                  : info.ShadowLodMesh                 ? info.ShadowLodMesh
                                                                       : info.AssetLOD2;
    RenderInstances(EViewLOD::Shadow, layer, shadow, lod_materials_[0], ShadowCasting::ShadowsOnly);
    RenderInstances(EViewLOD::Shadow_LOD, layer, far_shadow, lod_materials_[0], ShadowCasting::ShadowsOnly);
  }

  // Reflections see the finest level's instances in the next coarser shape.
  if (!is_grass && Settings::Reflection == ReflectionQuality::All_Camera && info.Reflction &&
      info.AssetLOD1 && lod_materials_[1]) {
    // Draws the LOD0 buffers a second time on the reflection layer, so it needs no matrices of its
    // own.
    for (const auto& buffer : Buffers(EViewLOD::LOD0)) {
      if (buffer->Count() == 0) continue;
      Graphics::DrawInstanced(
          info.AssetLOD1, lod_materials_[1], buffer->Items(),
          {style_.MaterialBlock.get(), ShadowCasting::Off, true, GameLayer::LAYER_REFLECTION});
      ++rendered_batches_;
    }
  }
}

void LayerInstanceBatcher::RenderInstances(EViewLOD Index, int Layer, const Ref<Mesh>& LodMesh,
                                           const Ref<Material>& Mat, ShadowCasting Shadow) {
  // Returning here leaves the level marked as not active.
  if (!LodMesh || !Mat) return;
  LodMeshNotActived[static_cast<size_t>(Index)] = false;
  for (const auto& buffer : Buffers(Index)) {
    // Buffers are kept when they are emptied, so a level may hold some with nothing to draw.
    if (buffer->Count() == 0) continue;
    Graphics::DrawInstanced(LodMesh, Mat, buffer->Items(), {style_.MaterialBlock.get(), Shadow, true, Layer});
    ++rendered_batches_;
  }
}

// Without Destory the batcher keeps its asset and settings and can be filled again after the next
// PreRenderInstanceBatcher. With it, everything tied to the asset goes.
void LayerInstanceBatcher::ClearLayerInstanceBatcher(bool Destory) {
  CachedColliders.clear();
  for (auto& buffers : InstanceLODBuffers) {
    // The pool takes ownership, and the vector is then cleared of the emptied pointers.
    for (auto& buffer : buffers) AssetInstanceBufferPool::RecycleMatrixList(std::move(buffer));
    buffers.clear();
  }
  counts_ = {};
  // With no first material, RenderInstanceBatcher returns early until the next preparation has
  // fetched the materials again.
  lod_materials_ = {};
  if (!Destory) return;
  // Has to come before style_ is reset, or the batcher would drop its reference to the block
  // instead of giving it back.
  AssetInstanceBufferPool::RecycleMaterialPropertyBlock(std::move(style_.MaterialBlock));
  style_ = {};
  Asset = nullptr;
  AssetInfo_ = nullptr;
  AssetDebugRender = false;
  BatcherIndex = -1;
}

}  // namespace qx
