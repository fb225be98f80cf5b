/*
 * Copies the detail counts and heights of the scene's terrain into nested rows when the manager is
 * created, and flattens them back into the terrain data on quit. Both directions do nothing until
 * OnCreate has found a terrain and set IsInitialized. CheckDetailtAt answers from the saved copy,
 * so details removed during play still count there.
 */
#include "building/manager/terrain_manager.h"

#include "core/scene_object_helper.h"
#include "engine/graphics/terrain.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Building::Manager::TerrainManager, Component) {}
QX_TYPE(Building::Manager::SurfaceCollider, Component) {}
QX_TYPE(Building::Manager::VoxelTerrainCollider, Component) {}
QX_ENUM(Building::Manager::SupportType, {"AnyCollider", Building::Manager::SupportType::AnyCollider},
        {"TerrainCollider", Building::Manager::SupportType::TerrainCollider},
        {"VoxelTerrainCollider", Building::Manager::SupportType::VoxelTerrainCollider},
        {"SurfaceCollider", Building::Manager::SupportType::SurfaceCollider});

namespace Building::Manager {

void TerrainManager::Initialize() {
  if (Instance) return;
  SceneObject& object = SceneObject::Create("Terrain Manager");
  object.MakePersistent();
  object.AddComponent<TerrainManager>();
}

void TerrainManager::OnCreate() {
  const Handle<TerrainManager> first =
      SceneObjectHelper::FindHierarchyComponent(TypeOf<TerrainManager>()).As<TerrainManager>();
  // Instance is set here and not in Initialize, so a manager placed in a scene by hand registers
  // itself as well.
  Instance = first ? first : Handle<TerrainManager>(this);
  ActiveTerrain = SceneObjectHelper::FindHierarchyComponent(TypeOf<Terrain>()).As<Terrain>();
  if (!ActiveTerrain) return;
  Data = ActiveTerrain->data;
  // Has to come before the save, which returns at once while the flag is false.
  IsInitialized = true;
  SaveTerrainData();
}

void TerrainManager::SaveTerrainData() {
  if (!IsInitialized || !ActiveTerrain) return;
  TerrainDetails = {};
  if (!Data) return;
  const int cells = Data->DetailResolution();
  for (int k = 0; k < static_cast<int>(Data->detail_prototypes.size()) && k < Data->DetailLayerCount(); ++k) {
    const std::vector<int32_t>& counts = Data->GetDetailLayer(k);
    auto& rows = TerrainDetails[k];
    // The flat layer is cut into rows: with 4 cells a side, row 2 takes the counts 8 to 11.
    for (int row = 0; row < cells; ++row)
      rows.emplace_back(counts.begin() + row * cells, counts.begin() + (row + 1) * cells);
  }
  const int resolution = Data->Resolution();
  const std::vector<float>& heights = Data->Heights();
  // The rows are appended, so without this a second save would double them and LoadTerrainData
  // would refuse the heights for their length.
  TerrainHeights.clear();
  for (int row = 0; row < resolution; ++row)
    TerrainHeights.emplace_back(heights.begin() + row * resolution, heights.begin() + (row + 1) * resolution);
}

void TerrainManager::LoadTerrainData() {
  if (!IsInitialized || !ActiveTerrain || !Data) return;
  for (const auto& [k, rows] : TerrainDetails) {
    if (k >= Data->DetailLayerCount()) continue;
    std::vector<int32_t> counts;
    for (const auto& row : rows) counts.insert(counts.end(), row.begin(), row.end());
    // If the resolution changed since the save, the lengths differ and the layer is left as it is.
    if (counts.size() == Data->GetDetailLayer(k).size()) Data->SetDetailLayer(k, std::move(counts));
  }
  std::vector<float> heights;
  for (const auto& row : TerrainHeights) heights.insert(heights.end(), row.begin(), row.end());
  if (heights.size() == Data->Heights().size()) Data->SetHeights(std::move(heights));
}

bool TerrainManager::CheckDetailtAt(const Vector3& position, float radius) const {
  if (!ActiveTerrain || !Data) return false;
  // Detail cells per world unit: 400 cells over a width of 200 give 2, so an offset of 10 units is
  // cell 20 and a radius of 3 cells reaches 1.5 units.
  const float scale = static_cast<float>(Data->DetailResolution()) / Data->Size().x;
  const Vector3 p = (position - ActiveTerrain->Object().Position()) * scale;
  const float min_x = p.x - radius, max_x = p.x + radius, min_z = p.z - radius, max_z = p.z + radius;
  for (const auto& [k, rows] : TerrainDetails) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      for (int j = 0; j < static_cast<int>(rows[i].size()); ++j) {
        const auto x = static_cast<float>(i), z = static_cast<float>(j);
        // The row is z and the column is x, hence j before i. With p.x at 20 and a radius of 1,
        // only column 20 passes, as 19 and 21 lie on the bounds.
        if (z > min_z && z < max_z && x > min_x && x < max_x && rows[j][i] != 0) return true;
      }
    }
  }
  return false;
}

}  // namespace Building::Manager
}  // namespace qx
