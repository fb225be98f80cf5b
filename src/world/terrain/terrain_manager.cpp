/*
 * Keeps a window of tile buffers centred on the local player, and a smaller window of terrain
 * objects that show them. On each Update the manager sorts its buffers into the new window,
 * reusing those still in reach and loading the others, and gives new tiles to the displays that
 * are free. Each display then polls its buffer and hands the assets to its components once all are
 * in. The manager owns the buffers through unique_ptr, so the displays' raw pointers survive the
 * sorting, but a buffer may come to hold another tile.
 */
#include "world/terrain/terrain_manager.h"

#include "engine/assets/template.h"
#include "engine/base/log.h"
#include "engine/graphics/material.h"
#include "engine/graphics/terrain.h"
#include "engine/graphics/texture.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_asset_instances.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {
namespace {

// Indexed by LoadType, so both must keep the same order.
constexpr const char* kEndings[] = {"", "_heightmap", "_grass", "_tree", "_L_0_C_0", "_L_0_C_1", "_L_0_C_2"};
// The lists run row by row over an odd square, so half the count is the middle: 25 / 2 = 12 is row
// 2, column 2.
constexpr int kCentreBuffer = TerrainManager::s_iTerrainDataBufferCount / 2;
constexpr int kCentreDisplay = TerrainManager::s_iTerrainDisplayCount / 2;

// Fits 16 bits, with the sign at the top: -3 becomes 0x8003.
int SignAndMagnitude(int value) { return std::abs(value) | (value < 0 ? 0x8000 : 0); }

}  // namespace

QX_TYPE(TerrainManager, Component) {
  type.Field("TerrainObjectTemplate", &TerrainManager::TerrainObjectTemplate)
      .Field("TerrainAssetTemplate", &TerrainManager::TerrainAssetTemplate)
      .Field("TerrainMat", &TerrainManager::TerrainMat);
}

int32_t TerrainIndex::Key(int x, int z) {
  // The column goes into the upper half: (-1, 2) becomes 0x80010002. The shift is done unsigned
  // because a negative column sets the top bit.
  return static_cast<int32_t>(static_cast<uint32_t>(SignAndMagnitude(x)) << 16 |
                              static_cast<uint32_t>(SignAndMagnitude(z)));
}

TerrainIndex TerrainIndex::GetIndex(int32_t iKey) {
  // The mask drops the copies of the sign that the shift brings in. The column's sign is that of
  // the whole key, so 0x80010002 gives -1 and 2 again.
  const int x = iKey >> 16 & 0x7FFF, z = iKey & 0x7FFF;
  return {iKey < 0 ? -x : x, iKey & 0x8000 ? -z : z};
}

std::string TerrainBufferData::GetPath(LoadType type, int iX, int iZ) {
  return fmt::format("TestMap/Terrain_{0}_{1}/Terrain_{0}_{1}{2}", iX, iZ, kEndings[static_cast<int>(type)]);
}

TerrainBufferData::~TerrainBufferData() {
  // Handles expire before the fields are released, so a load that arrives later finds no buffer
  // and leaves the fields alone.
  ExpireHandles();
  ReleaseResource(m_rIndex);
}

// Releases nothing, so a buffer that holds a tile needs Reset first. RefreshTerrainByPos loads
// only into buffers that were just reset, which therefore request at once, even with older loads
// in flight.
void TerrainBufferData::Load(int iX, int iZ) {
  const TerrainIndex wanted{iX, iZ};
  // The loads in flight are for another tile; this one is asked for once they are all in.
  if (m_eState == TerrainBufferDataState::Loading) {
    m_rIndex = wanted;
    return;
  }
  m_rIndex = wanted;
  m_eState = TerrainBufferDataState::Loading;
  Request(wanted);
}

void TerrainBufferData::Request(const TerrainIndex& tile) {
  // All are counted before the first is asked for, so a result that arrives within the call cannot
  // bring the count to zero early. Loads from before a Reset stay counted: 3 old ones make 10.
  outstanding_ += static_cast<int>(LoadType::Count);
  const auto load = [&]<class T>(LoadType type, Ref<T>& field) {
    const std::string path = GetPath(type, tile.X, tile.Z);
    // The buffer owns its fields, and outlives none of its loads unnoticed.
    LoadWorldAsset<T>(path, [self = Handle(this), tile, path, &field](const Ref<T>& asset) {
      // The captured path is used because m_rIndex may name another tile by now. Accept counts the
      // arrival, so it must run once for each result.
      if (!self || !self->Accept(tile)) return ResourceManager::ClearResourceFromCache<T>(path);
      field = asset;
      self->CheckLoadover();
    });
  };
  load(LoadType::terrain, ATerrain);
  load(LoadType::heightMap, HeightMapData);
  load(LoadType::grass, GrassDatas);
  load(LoadType::tree, TreeDatas);
  for (int i = 0; i < 3; ++i)
    load(static_cast<LoadType>(static_cast<int>(LoadType::Control0) + i), TerrainControls[i]);
}

bool TerrainBufferData::Accept(const TerrainIndex& tile) {
  --outstanding_;
  // The state matters as well as the tile: after Reset the index is (0, 0), which is also a real
  // tile.
  if (tile == m_rIndex && m_eState == TerrainBufferDataState::Loading) return true;
  // A stale result goes at once, and the tile now held is asked for once nothing else is in flight.
  if (outstanding_ == 0 && m_eState == TerrainBufferDataState::Loading) Request(m_rIndex);
  return false;
}

void TerrainBufferData::CheckLoadover() {
  // One missing asset, the shared TerrainDatas included, keeps the buffer at Loading.
  const bool complete = ATerrain && HeightMapData && GrassDatas && TreeDatas && TerrainDatas &&
                        std::ranges::all_of(TerrainControls, [](const auto& map) { return map != nullptr; });
  if (complete) m_eState = TerrainBufferDataState::Loadover;
}

void TerrainBufferData::ReleaseResource(const TerrainIndex& tile) {
  const auto drop = [&]<class T>(Ref<T>& field, LoadType type) {
    // The cache is cleared by path, so the tile passed in must be the one the fields were loaded
    // for. TerrainDatas is shared by the buffers and stays.
    if (field) ResourceManager::ClearResourceFromCache<T>(GetPath(type, tile.X, tile.Z));
    field = nullptr;
  };
  drop(ATerrain, LoadType::terrain);
  drop(HeightMapData, LoadType::heightMap);
  drop(GrassDatas, LoadType::grass);
  drop(TreeDatas, LoadType::tree);
  for (int i = 0; i < 3; ++i)
    drop(TerrainControls[i], static_cast<LoadType>(static_cast<int>(LoadType::Control0) + i));
}

void TerrainBufferData::Reset() {
  // Loads still in flight are for the tile that goes, and their results are dropped.
  m_eState = TerrainBufferDataState::Empty;
  // Must come before the index is cleared, since the paths are built from it.
  ReleaseResource(m_rIndex);
  m_rIndex = {};
}

TerrainDisplay::TerrainDisplay(TerrainManager& manager, Handle<SceneObject> object)
    : m_rTerrainObj(object), m_rManager(manager) {
  m_rTerrain = object->GetComponent<Terrain>();
  m_rTerCollide = object->GetComponent<TerrainCollider>();
  m_rHexTer = object->GetComponent<HexagonTerrain>();
  if (m_rTerrain && manager.TerrainMat) m_rTerrain->SetSharedMaterial(manager.TerrainMat);
  // A display that lacks a component stays in the list, but SyncDisplayFromData returns early and
  // it never becomes ready.
  if (!m_rTerrain || !m_rTerCollide || !m_rHexTer) {
    Log::Error(
        " ERROR Init TerrainDisplay Error terrain or tercollide or hexter is null  ter {} col {} hex {}",
        BoolText(static_cast<bool>(m_rTerrain)), BoolText(static_cast<bool>(m_rTerCollide)),
        BoolText(static_cast<bool>(m_rHexTer)));
  }
}

void TerrainDisplay::Update() {
  // Buffers are recycled, so a pointer that is still set may now lead to another tile. The index
  // comparison notices this, and the display looks its own tile up again.
  if (!m_rData || !(m_rData->Index() == m_rIndex) || m_rData->IsEmpty()) {
    m_rData = m_rManager.GetTargetData(m_rIndex.X, m_rIndex.Z);
    m_bReady = false;
  }
  if (m_rData && !m_bReady && m_rData->IsValid()) SyncDisplayFromData();
}

void TerrainDisplay::SyncDisplayFromData() {
  if (!m_rTerrainObj || !m_rTerrain || !m_rTerCollide || !m_rHexTer) return;
  const TerrainIndex tile = m_rData->Index();
  m_rTerrainObj->SetName(fmt::format("Terrain_{}_{}", tile.X, tile.Z));
  // A tile's object stands at its lowest corner: tile (-1, 2) is at (-1000, 0, 2000) from the
  // centre position.
  m_rTerrainObj->SetPosition(TerrainManager::s_vCenterPos +
                             Vector3(tile.X, 0, tile.Z) * TerrainManager::s_fSingleTerrainSize);
  // Set before the units are told, so that IsValid already holds during that call.
  m_bReady = true;
  m_rTerrain->data = m_rData->ATerrain->data;
  m_rTerCollide->SetHeights(m_rData->ATerrain->collision);
  if (m_rManager.TerrainMat) m_rTerrain->SetSharedMaterial(m_rManager.TerrainMat);
  m_rHexTer->SyncHeightmap(m_rData->HeightMapData);
  m_rHexTer->SyncGrassInstance(m_rData->GrassDatas);
  m_rHexTer->SyncTerrainAssets(m_rData->TerrainDatas);
  for (int i = 0; i < 3; ++i) m_rHexTer->SetControlTexture(i, m_rData->TerrainControls[i]);
  m_rHexTer->SyncHexagonTerrain();
  UnitManager::Instance().OnTerrainSyncOver(tile.X, tile.Z);
  Log::Warning(" sync {}_{}", tile.X, tile.Z);
}

bool TerrainDisplay::IsValid() const { return m_rTerrainObj && m_rData && m_rData->IsValid() && m_bReady; }

void TerrainDisplay::Reset() {
  // The index is kept, so the next Update looks for the same tile again.
  m_rData = nullptr;
  m_bReady = false;
}

Vector2Int TerrainManager::GetPosRowAndCol(const Vector3& vPos) {
  const Vector3 d = vPos - s_vCenterPos;
  const auto along = [](float offset) {
    // Truncation rounds towards zero, so negative offsets go one further: 1500 is in tile 1, -500
    // in -1 and -1500 in -2.
    return TruncateToInt(offset / s_fSingleTerrainSize) - (offset < 0 ? 1 : 0);
  };
  return {along(d.x), along(d.z)};
}

void TerrainManager::CalcIndexAroundByPos(const Vector3& vPos, std::vector<int32_t>& liIdxList, int iSize) {
  liIdxList.clear();
  const Vector2Int at = GetPosRowAndCol(vPos);
  // iSize should be odd: 4 would reach two tiles to each side and give 25 keys.
  for (int z = at.y - iSize / 2; z <= at.y + iSize / 2; ++z) {
    for (int x = at.x - iSize / 2; x <= at.x + iSize / 2; ++x) liIdxList.push_back(TerrainIndex::Key(x, z));
  }
}

void TerrainManager::OnStart() {
  // The first manager to start stays the instance, and OnDestroy clears it only for that one.
  if (!s_rInstance) s_rInstance = this;
  Init();
}

void TerrainManager::OnDestroy() {
  if (s_rInstance == this) s_rInstance = nullptr;
}

void TerrainManager::Init() {
  if (!TerrainObjectTemplate) {
    Log::Error(" ERROR Init TerrainManager failed because TerrainObjectTemplate is null");
    return;
  }
  for (int i = 0; i < s_iTerrainDisplayCount; ++i) {
    const Handle<SceneObject> instance = TerrainObjectTemplate->Instantiate(Object());
    if (!instance) {
      Log::Error(" ERROR Init TerrainManager failed because Instantiate TerrainObjectTemplate is null");
      // With both lists empty IsValid is false, and Update does nothing.
      m_arTerrainsDisplay.clear();
      m_arTerrainDataBuffer.clear();
      return;
    }
    m_arTerrainsDisplay.emplace_back(*this, instance);
  }
  for (int i = 0; i < s_iTerrainDataBufferCount; ++i)
    m_arTerrainDataBuffer.push_back(std::make_unique<TerrainBufferData>(TerrainAssetTemplate));
}

void TerrainManager::Update() {
  const UnitBase* player = UnitManager::GetLocalPlayerByStatic();
  if (!IsValid() || !player) return;
  // Goes before the displays' updates, so that they look up their new tiles in the same frame.
  RefreshTerrainByPos(player->Position());
  for (TerrainDisplay& display : m_arTerrainsDisplay) display.Update();
}

TerrainBufferData* TerrainManager::GetTargetData(int iX, int iZ) const {
  for (const auto& buffer : m_arTerrainDataBuffer) {
    // An empty buffer has index (0, 0) and must not pass for that tile. The buffer returned may
    // still be loading.
    if (buffer && !buffer->IsEmpty() && buffer->Index() == TerrainIndex{iX, iZ}) return buffer.get();
  }
  return nullptr;
}

TerrainDisplay* TerrainManager::GetTargetDisplay(const Vector3& vPos) {
  const Vector2Int at = GetPosRowAndCol(vPos);
  for (TerrainDisplay& display : m_arTerrainsDisplay) {
    // Only the index is compared, so the display found may not show its tile yet.
    if (display.Index() == TerrainIndex{at.x, at.y}) return &display;
  }
  return nullptr;
}

void TerrainManager::RefreshTerrainByPos(const Vector3& vEyePos) {
  const Vector2Int eye = GetPosRowAndCol(vEyePos);
  const TerrainBufferData* eye_data = GetTargetData(eye.x, eye.y);
  const bool eye_loaded = eye_data && eye_data->IsValid();

  CalcIndexAroundByPos(vEyePos, m_liDisplayIdxList, s_iTerrainDisplaySqrtCount);
  if (m_liDisplayIdxList.size() != s_iTerrainDisplayCount)
    return Log::Error(" Init TerrainByPos error display idxList is null or count is not correct");
  if (!m_arTerrainDataBuffer[kCentreBuffer])
    return Log::Warning(" TerrainManger error !!!!!! data is invalid ");
  // The work is skipped only once the player's own tile is centred and loaded. Until then each
  // frame repeats the pass, which keeps buffers that are still loading.
  if (eye_loaded && m_liDisplayIdxList[kCentreDisplay] == m_arTerrainDataBuffer[kCentreBuffer]->Index().Key())
    return;

  CalcIndexAroundByPos(vEyePos, m_liDataBufferIdxList, s_iTerrainDataBufferSqrtCount);
  if (m_liDataBufferIdxList.size() != s_iTerrainDataBufferCount)
    return Log::Error(" Init TerrainByPos error DataBuffer idxList is null or count is not correct");
  // Moves the buffers out of the window, so on success its slots are null until the loop below
  // fills them.
  if (!CheckOrigDataEffective(m_liDataBufferIdxList[kCentreBuffer])) return;

  size_t next_free = 0;
  for (int i = 0; i < s_iTerrainDataBufferCount; ++i) {
    const int32_t key = m_liDataBufferIdxList[i];
    if (const auto kept = m_mrEffectiveDataMap.find(key); kept != m_mrEffectiveDataMap.end()) {
      m_arTerrainDataBuffer[i] = std::move(kept->second);
    } else {
      // There are enough free buffers: the kept ones have distinct keys inside the window, so as
      // many are free as keys are missing. One step along x keeps 20 and loads 5.
      m_arTerrainDataBuffer[i] = std::move(m_qrUselessData[next_free++]);
      const TerrainIndex tile = TerrainIndex::GetIndex(key);
      m_arTerrainDataBuffer[i]->Load(tile.X, tile.Z);
    }
  }
  m_mrEffectiveDataMap.clear();
  m_qrUselessData.clear();

  std::vector<TerrainDisplay*> free;
  for (TerrainDisplay& display : m_arTerrainsDisplay) {
    const auto wanted = std::ranges::find(m_liDisplayIdxList, display.Index().Key());
    // A display that already shows a wanted tile keeps it and takes its key off the list. After
    // one step along x, 6 stay and 3 get new tiles.
    if (wanted != m_liDisplayIdxList.end() && display.IsValid()) {
      m_liDisplayIdxList.erase(wanted);
    } else {
      free.push_back(&display);
    }
  }
  if (free.size() != m_liDisplayIdxList.size()) {
    return Log::Error(" ERROR need fresh display count {} is not equal new display count {}", free.size(),
                      m_liDisplayIdxList.size());
  }
  // Only the index changes here; the display's Update sees that its data no longer matches.
  for (size_t i = 0; i < free.size(); ++i) free[i]->m_rIndex = TerrainIndex::GetIndex(m_liDisplayIdxList[i]);
}

bool TerrainManager::CheckOrigDataEffective(int iNewCenter) {
  m_mrEffectiveDataMap.clear();
  m_qrUselessData.clear();
  const TerrainIndex centre = TerrainIndex::GetIndex(iNewCenter);
  constexpr int kReach = s_iTerrainDataBufferSqrtCount / 2;
  for (std::unique_ptr<TerrainBufferData>& buffer : m_arTerrainDataBuffer) {
    if (!buffer) continue;
    const TerrainIndex at = buffer->Index();
    // Around column 3 the reach of 2 keeps columns 1 to 5.
    const bool far = std::abs(at.X - centre.X) > kReach || std::abs(at.Z - centre.Z) > kReach;
    // A second buffer of the same tile would be lost from the window, so it is freed too.
    if (buffer->IsEmpty() || far || m_mrEffectiveDataMap.contains(at.Key())) {
      // Reset leaves the buffer Empty, so the Load that follows does not take it for one still
      // loading.
      buffer->Reset();
      m_qrUselessData.push_back(std::move(buffer));
    } else {
      m_mrEffectiveDataMap[at.Key()] = std::move(buffer);
    }
  }
  const size_t held = m_mrEffectiveDataMap.size() + m_qrUselessData.size();
  // Null slots were skipped above, so any of them makes the sum fall short.
  if (held == s_iTerrainDataBufferCount) return true;
  Log::Error(
      "ERROR CheckOrigDataEffective is not correct uselessdata {} and effective data {} sum is not equal "
      "databuffer "
      "len {}",
      m_qrUselessData.size(), m_mrEffectiveDataMap.size(), s_iTerrainDataBufferCount);
  // Nothing is lost: what was taken out goes back.
  size_t i = 0;
  for (auto& [key, buffer] : m_mrEffectiveDataMap) m_arTerrainDataBuffer[i++] = std::move(buffer);
  for (auto& buffer : m_qrUselessData) m_arTerrainDataBuffer[i++] = std::move(buffer);
  m_mrEffectiveDataMap.clear();
  m_qrUselessData.clear();
  return false;
}

}  // namespace qx
