/*
 * Runs a terrain tile from set-up to release and links its height map, grass, splat maps and
 * material. Enabling fixes the base position, from which the tile's id follows, and stamps the
 * grid's indices on the grass cells. From then on the late step refreshes the position, and the
 * worker's pass decides visibility and collects the cells near the view centre, which
 * PostProcessSubsceneManager() passes on. Both sides share these fields without a lock, so set-up
 * code waits for the worker before it replaces them.
 */
#include "world/terrain/hexagon_terrain.h"

#include "core/engine_helper.h"
#include "core/game_layer.h"
#include "core/services/worker_thread_queue.h"
#include "engine/graphics/material.h"
#include "engine/graphics/terrain.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/instances/asset_instance_manager.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/settings/engine_render_settings.h"
#include "render/view/camera_helper.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {
namespace {

constexpr float TerrainPixelErrors[] = {15, 75};  // By TerrainLOD.
// Holds until UpdateTerrainLOD() first picks a level.
constexpr float kFirstPixelError = 50;
constexpr PropertyId ControlIDs[] = {"_Control0", "_Control1", "_Control2"};
constexpr float kDepthEqual = 3, kDepthLessOrEqual = 4;

bool IsBoxNearViewCenter(const Bounds& box, float distance) {
  return CameraHelper::IntersectAABBSphere(box.center, box.extents, distance);
}

}  // namespace

QX_TYPE(HexagonTerrain, Component) {}

void HexagonTerrain::OnEnable() {
  WorkerThreadQueue::WaitForFinish();
  // Done before registration, so that the renderer meets a tile whose id, bounds and position are
  // already set.
  InitHexagonTerrain();
  AssetInstanceManager::Manager();
  AssetInstanceManager::RegistHexagonTerrain(this);
}

void HexagonTerrain::OnDisable() {
  WorkerThreadQueue::WaitForFinish();
  // The tile leaves the renderer before its grass instances and cell lists are dropped.
  AssetInstanceManager::UnregistHexagonTerrain(this);
  DestoryHexagonChunks();
}

void HexagonTerrain::InitHexagonTerrain() {
  ATerrain = Object().GetComponent<Terrain>();
  // Once the grid data is there, another call changes nothing; DestoryHexagonChunks() has to clear
  // the flag first.
  if (!ATerrain || !ATerrain->data || has_grid_) return;
  BaseTerrainPos = Object().Position();
  // Must follow the line above, since the id is worked out from BaseTerrainPos.
  GetTerrainID(true);
  // The layer that SampleTerrainHeight() casts its ray against.
  Object().SetLayer(GameLayer::LAYER_TREEAIN);
  ATerrain->pixel_error = kFirstPixelError;
  ATerrain->finest_level = 1;
  // Makes the next UpdateTerrainLOD() apply its level even if it is the one used before.
  CachedLOD = TerrainLOD::LOD_None;
  splat_is_stale_ = true;
  InitGridData();
  // Called for what it stores in the tile and the height map; the answer for an empty box is
  // ignored.
  UpdateTerrainPosition({});
}

// Runs at set-up and again whenever grass arrives, because new grass cells don't have their
// indices yet.
void HexagonTerrain::InitGridData() {
  if (!ATerrain) return;
  // Taken once, at the base position. ChunkBounds() adds TerrainOffset to it, so taking it again
  // after the tile has moved would count the move twice.
  if (!std::exchange(has_grid_, true))
    baseChunkBounds = HexagonTerrainHelper::GenerateHexagonTerrainCells(*ATerrain);
  for (int16_t index = 0; const HexagonCellInfo& cell : HexagonTerrainHelper::GetGlobalTerrainCells()) {
    if (GameAssetLayerCell* layer = GetHexagonCell(cell.CellID)) {
      layer->CellIndex = index;
      layer->CellGUID = cell.CellID;
    }
    // Cells without a grass layer are counted as well, which keeps CellIndex equal to the position
    // in the shared grid.
    ++index;
  }
}

// Keeps the references to the assets, so that InitHexagonTerrain() can set the tile up again.
void HexagonTerrain::DestoryHexagonChunks() {
  SubSceneManager::SetSubSceneVisible(GetTerrainID(), false);
  has_grid_ = false;
  if (GrassDatas) GrassDatas->ReleaseInstance();
  ForgetNearCells();
}

void HexagonTerrain::ForgetNearCells() {
  LastFrameRadiusVisibleCells.clear();
  CurFrameRadiusVisibleCells.clear();
  sRadiusCellVisible.clear();
}

void HexagonTerrain::SyncHexagonTerrain() {
  WorkerThreadQueue::WaitForFinish();
  // Without this, has_grid_ would make the set-up below return at once.
  DestoryHexagonChunks();
  InitHexagonTerrain();
}

void HexagonTerrain::ReleaseHexagonTerrain() {
  WorkerThreadQueue::WaitForFinish();
  ForgetNearCells();
  if (ATerrain) {
    ATerrain->materials.clear();
    ATerrain->properties.Clear();
  }
  ATerrain = nullptr;
  GrassDatas = nullptr;
  TerrainDatas = nullptr;
  HeightMapData = nullptr;
  textures_ = {};
  // An id of 0 makes GetTerrainID() work it out anew.
  TerrainID = ControlTextureCounter = 0;
  CachedLOD = TerrainLOD::LOD_None;
}

void HexagonTerrain::SyncTerrainDatas(const Ref<TerrainAssets>& Data) {
  if (!Data) return;
  WorkerThreadQueue::WaitForFinish();
  SyncTerrainAssets(Data);
  // The assets may come before the tile is enabled, when this handle is not set yet.
  ATerrain = Object().GetComponent<Terrain>();
  UpdateHexagonTerrain();
}

// Applies nothing by itself: the properties are refilled at the next UpdateMaterial(). A null
// keeps the assets already held.
void HexagonTerrain::SyncTerrainAssets(const Ref<TerrainAssets>& Data) {
  if (Data) TerrainDatas = Data;
  splat_is_stale_ = true;
}

void HexagonTerrain::SyncGrassInstance(const Ref<GameAssetInstances>& Grass) {
  WorkerThreadQueue::WaitForFinish();
  GrassDatas = Grass;
  InitGridData();
}

void HexagonTerrain::SyncHeightmap(const Ref<TerrainHeightMap>& heightmap) {
  if (!heightmap || heightmap == HeightMapData) return;
  WorkerThreadQueue::WaitForFinish();
  HeightMapData = heightmap;
  // The id comes first, because UpdateTerrainPosition() copies it into the new height map.
  GetTerrainID(true);
  UpdateTerrainPosition({});
}

void HexagonTerrain::SetControlTexture(int i, const Ref<Texture>& Control) {
  if (!HasIndex(textures_, i)) return;
  textures_[i] = Control;
  if (Control) Control->wrap = TextureWrap::Clamp;
  // Counts calls, not textures: a null map counts too, so loading can finish for a tile that lacks
  // one. The basemap is left out.
  if (i != kBasemapIndex) ++ControlTextureCounter;
  splat_is_stale_ = true;
  UpdateMaterial();
}

const Ref<Texture>& HexagonTerrain::GetetControlTexture(int i) const {
  // An index past the end, such as 7, gives the basemap's slot, so there is always something to
  // refer to, though it may hold null.
  return textures_[HasIndex(textures_, i) ? i : kBasemapIndex];
}

bool HexagonTerrain::UpdateTerrainPosition(const Bounds& CameraTerrainBounds) {
  TerrainPos = Object().Position();
  TerrainOffset = TerrainPos - BaseTerrainPos;
  if (HeightMapData) {
    HeightMapData->TerrainPosition = TerrainPos;
    HeightMapData->BaseTerrainPosition = BaseTerrainPos;
    HeightMapData->TerrainID = TerrainID;
  }
  // Has to come after the new TerrainOffset, which ChunkBounds() uses. A tile enabled at x = 2000
  // and now at 500 has its box moved by -1500.
  return CameraTerrainBounds.Intersects(ChunkBounds());
}

void HexagonTerrain::UpdateTerrainLOD(TerrainLOD lod) {
  const int level = static_cast<int>(lod);
  // The exchange stands last, so a level without an entry, such as LOD_None, returns before it can
  // overwrite the cached one.
  if (!ATerrain || !HasIndex(TerrainPixelErrors, level) || std::exchange(CachedLOD, lod) == lod) return;
  ATerrain->pixel_error = TerrainPixelErrors[level];
  ATerrain->finest_level = level;
}

void HexagonTerrain::UpdateHexagonTerrain() {
  if (!ATerrain || !TerrainDatas) return;
  TerrainAssetID = TerrainDatas->AssetID;
  // UpdateVisible() gives false until this is set, so a tile isn't drawn before its terrain and
  // assets are both there.
  TerrainActived = Object().IsActiveSelf();
  UpdateMaterial();
}

void HexagonTerrain::UpdateMaterial() {
  if (!ATerrain || !TerrainDatas) return;
  if (const Ref<Material>& material = TerrainDatas->TerrainMaterial) {
    if (ATerrain->SharedMaterial() != material) ATerrain->SetSharedMaterial(material);
    // After a prepass the depth is already in place, so this pass writes none and shades only the
    // surface that matches it. The material is shared, so the setting reaches every tile that uses
    // it.
    const bool prepass = EngineRenderSettings::DepthPrepassTerrain;
    material->SetFloat("_ZWrite", prepass ? 0 : 1);
    material->SetFloat("_ZTest", prepass ? kDepthEqual : kDepthLessOrEqual);
  }
  ATerrain->shadows = ShadowCasting::On;
  // Filling reads the pixels of the splat maps, so it is done only after a change. The early
  // return above leaves the flag set, and the change is picked up once the assets arrive.
  if (std::exchange(splat_is_stale_, false)) FillTerrainMaterial(ATerrain->properties, 1);
}

void HexagonTerrain::FillTerrainMaterial(PropertyBlock& TerrainProperty, float UVScale) const {
  TerrainProperty.Clear();
  for (int i = 0; i < kControlMaps; ++i) {
    // A map without any weight costs a fetch for each pixel, and the shader can leave out its default.
    const Ref<Texture>& map = textures_[i];
    // A map with no pixels at all also counts as blank. Only a missing first map turns white, so
    // that a tile without maps still has some weight; one that is present but blank turns black
    // like the others.
    const bool is_blank = !map || std::ranges::all_of(map->Pixels().pixels, [](Color32 c) {
      return c == Color32{0, 0, 0, 0};
    });
    TerrainProperty.SetTexture(ControlIDs[i], !is_blank        ? map
                                              : i == 0 && !map ? Texture::White()
                                                               : Texture::Black());
  }
  TerrainProperty.SetFloat("_UVScale", UVScale);
  if (!TerrainDatas) return;
  const Vector4& scale = TerrainDatas->LodScale;
  // y and z are sent squared: 30 becomes 900.
  TerrainProperty.SetVector("_TerrainLodScale", {scale.x, scale.y * scale.y, scale.z * scale.z, scale.w});
  TerrainProperty.SetVectors("_UVSmoothMetallicArray", TerrainDatas->UVSmoothnessMetallic);
  TerrainProperty.SetVector("_NormalmapParameters", TerrainDatas->NormalParams);
}

Ref<Material> HexagonTerrain::GetTerrainMaterial() const {
  return TerrainDatas ? TerrainDatas->TerrainMaterial : nullptr;
}

// The far plane is left out of the frustum test, so `distance` alone sets how far the tile is seen
// and each caller can choose its own.
bool HexagonTerrain::IsCameraVisible(float distance) const {
  const Bounds box = ChunkBounds();
  return CameraHelper::IntersectAABBFrustumExcludeFar(box.center, box.extents) &&
         IsBoxNearViewCenter(box, distance);
}

bool HexagonTerrain::UpdateVisible() {
  const auto& settings = EngineRenderSettings::ForTask;
  // A tile outside the view still counts when it is close enough for its shadow to fall into it.
  const bool casts_shadows =
      settings.MainlightShadowEnable && IsBoxNearViewCenter(ChunkBounds(), settings.MainlightShadowDistance);
  return Visible = TerrainActived && (casts_shadows || IsCameraVisible(CameraHelper::CameraFarDistance));
}

// Must run before the worker adds this frame's cells. The swap keeps the previous list for
// comparison and reuses the memory of the older one.
void HexagonTerrain::PreprocessCulling() {
  std::swap(LastFrameRadiusVisibleCells, CurFrameRadiusVisibleCells);
  CurFrameRadiusVisibleCells.clear();
}

void HexagonTerrain::PostprocessCulling() {
  sRadiusCellVisible.clear();
  const auto report = [this](int cell, bool near) {
    if (std::ranges::count(sRadiusCellVisible, cell, &std::pair<int, bool>::first) == 0)
      sRadiusCellVisible.emplace_back(cell, near);
  };
  // Current cells go first, so one that is in both lists is reported as near. With 101 and 102
  // last frame and 102 and 103 now, the result is 102 true, 103 true, 101 false. By the next frame
  // 101 is in neither list, so it is reported as gone just once.
  for (const int cell : CurFrameRadiusVisibleCells) report(cell, true);
  for (const int cell : LastFrameRadiusVisibleCells) report(cell, false);
}

void HexagonTerrain::PostProcessSubsceneManager(float MaxVisibleDistance) {
  SubSceneManager::SetSubSceneVisible(TerrainID, IsCameraVisible(MaxVisibleDistance));
  SubSceneManager::SetSubSceneAudioActive(TerrainID, sRadiusCellVisible);
  // Cleared so that the same changes aren't passed on twice if no culling pass comes in between.
  sRadiusCellVisible.clear();
}

GameAssetLayerCell* HexagonTerrain::GetHexagonCell(int CellID) const {
  if (GrassDatas) return GrassDatas->GetAssetLayerCell(CellID);
  return nullptr;
}

int HexagonTerrain::GetCellCount() const {
  if (GrassDatas) return static_cast<int>(GrassDatas->AssetChunks.size());
  return 0;
}

int HexagonTerrain::GetTerrainID(bool UpdateID) {
  if (TerrainID != 0 && !UpdateID) return TerrainID;
  // Uses the base position, not the current one, so the id stays the same when the tile is moved
  // in client coordinates.
  const Vector2Int index = SubSceneManager::GetTerrainXZIndex(BaseTerrainPos);
  TerrainX = index.x;
  TerrainZ = index.y;
  return TerrainID = HTerrainID::GetTerrainID(TerrainX, TerrainZ);
}

bool HexagonTerrain::ContantPointXZ(const Vector3& Point) const {
  return EngineHelper::ContainsXZ(ChunkBounds(), Point);
}
bool HexagonTerrain::IntersectsXZ(const Bounds& Bound) const {
  return EngineHelper::IntersectsXZ(ChunkBounds(), Bound);
}

// Without terrain data the point comes back unchanged.
Vector3 HexagonTerrain::SampleTerrain(const Vector3& WorldPos) const {
  return {WorldPos.x, ATerrain && ATerrain->data ? ATerrain->SampleHeight(WorldPos) : WorldPos.y, WorldPos.z};
}

std::optional<Vector3> HexagonTerrain::SampleTerrainHeightSimple(const Vector3& WorldPos) const {
  const auto height = HeightMapData ? HeightMapData->TrySampleHeight(WorldPos) : std::nullopt;
  return height ? std::optional(Vector3(WorldPos.x, *height, WorldPos.z)) : std::nullopt;
}

std::optional<Vector3> HexagonTerrain::SampleTerrainNormalSimple(const Vector3& WorldPos) const {
  return HeightMapData ? std::optional(HeightMapData->SampleNormalNormlized(WorldPos)) : std::nullopt;
}

std::optional<int> HexagonTerrain::SampleTerrainType(const Vector3& WorldPos) const {
  const auto type = HeightMapData ? HeightMapData->SampleTerrainType(WorldPos) : std::nullopt;
  // Puts the asset's id in front of the type: type 7 of asset 3 gives 307. Types must stay below
  // 100 to remain distinct between assets.
  return type ? std::optional(*type + 100 * TerrainAssetID) : std::nullopt;
}

float HexagonTerrain::SampleTerrainHeight(const Vector3& WorldPos, float Offset) const {
  // The height map is asked first; the ray is cast only if there is no map or it has no height for
  // this point.
  if (const auto point = SampleTerrainHeightSimple(WorldPos)) return point->y + Offset;
  return EngineHelper::SampleTerrainRaycastheight(WorldPos, GameLayer::Mask(GameLayer::LAYER_TREEAIN));
}

}  // namespace qx
