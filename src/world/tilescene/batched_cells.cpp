/*
 * Groups a tile's records into cells and switches their visibility and shadows as a sphere watch
 * reports changes of distance band or view. Create must take in all cells before Add links records
 * to them, since the records keep pointers into the cell list. Place then hands one sphere per
 * cell to the watch, in list order, and its reports come back to OnCellCullingGroupChange by that
 * index.
 */
#include "world/tilescene/batched_cells.h"

#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/view/camera_helper.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/tilescene/scene_object_serializer.h"

namespace qx {
namespace {

constexpr float kMargin = SubSceneManager::SubSceneBatchedCellRadius;
constexpr float kLeastShadowDistance = 50;
// Half a box's diagonal reaches its corners, so 0.65 leaves some room: a diagonal of 20 gives a
// radius of 13.
constexpr float kRadiusPerDiagonal = 0.65f;
// The values are the positions of the limits in GetBunkerViewDistance, so both must keep the same
// order.
enum Band { kWithShadows, kWithoutShadows, kHidden };

void GetBunkerViewDistance(PoolVector<float>& limits) {
  limits.assign({EngineRenderSettings::MainlightShadowDistance + kMargin,
                 EngineRenderSettings::BunkerViewDistance(EngineRenderSettings::LayerCullDistanes) + kMargin,
                 std::numeric_limits<float>::max()});
}

bool IsShadowVisible(const Vector3& server_position) {
  // Gives a cell its shadow state before the first report, by ground distance alone.
  const Vector3 position = SubSceneManager::ServerToClientPosition(server_position);
  return Distance(XZ(position), XZ(CameraHelper::CameraPosition)) <
         std::max(kLeastShadowDistance, EngineRenderSettings::MainlightShadowDistance) + kMargin;
}

}  // namespace

void BatchedCells::Create(std::span<const BatchedCellBounds> stored) {
  for (const BatchedCellBounds& cell : stored) {
    if (cell.BatchedCellID != 0 && !Find(cell.BatchedCellID))
      cells_.push_back({.cell = cell, .ShadowVisible = IsShadowVisible(cell.BatchedCellBound.center)});
  }
}

BatchedCellInstance* BatchedCells::Find(int id) {
  const auto found =
      std::ranges::find(cells_, id, [](const auto& batch) { return batch.cell.BatchedCellID; });
  return found == cells_.end() ? nullptr : &*found;
}

void BatchedCells::Add(SceneObjectSerializer& record) {
  // An id without a cell gives null, and the record then belongs to no group.
  record.BatchedCell = Find(record.BatchedChunkID);
  if (record.BatchedCell) record.BatchedCell->BatchedCellObjects.push_back(&record);
}

void BatchedCells::Place(SubSceneSerializer& tile) {
  if (cells_.empty()) return;
  if (!watch_) watch_ = std::make_unique<SphereWatch>();
  // The watch is reused, so placing again after the world centre moves replaces the old spheres.
  watch_->spheres.clear();
  for (const BatchedCellInstance& batch : cells_) {
    const Bounds& box = batch.cell.BatchedCellBound;
    watch_->spheres.push_back(
        {SubSceneManager::ServerToClientPosition(box.center), kRadiusPerDiagonal * Length(box.Size())});
  }
  watch_->enabled = active_;
  watch_->camera = CameraHelper::GameCamera();
  GetBunkerViewDistance(watch_->band_limits);
  // The tile owns this, and this the watch.
  watch_->on_change = decltype(watch_->on_change)::Pooled(
      [this, &tile](const auto& change) { OnCellCullingGroupChange(change, tile); });
}

void BatchedCells::OnCellCullingGroupChange(const SphereWatch::Change& change, SubSceneSerializer& tile) {
  if (!HasIndex(cells_, change.index)) return;
  BatchedCellInstance& batch = cells_[change.index];
  const bool shadows = change.now.band == kWithShadows;
  // The new state is stored before the records are told, so one that looks at its cell sees it.
  // With shadows disabled, neither happens.
  if (EngineRenderSettings::MainlightShadowEnable && std::exchange(batch.ShadowVisible, shadows) != shadows) {
    for (SceneObjectSerializer* record : batch.BatchedCellObjects) record->UpdateShadowVisible();
  }
  const bool visible = change.now.visible && change.now.band < kHidden;
  // Visible starts unset, which equals neither true nor false, so the first report always reaches
  // the records.
  if (std::exchange(batch.Visible, visible) == visible) return;
  for (SceneObjectSerializer* record : batch.BatchedCellObjects) record->SetVisible(visible, tile);
}

void BatchedCells::SetActive(bool active) {
  // Remembered even without a watch, for Place to apply later.
  active_ = active;
  if (watch_) watch_->enabled = active;
}

void BatchedCells::Clear() {
  // The watch goes first, as its callback refers to the cells.
  watch_.reset();
  cells_.clear();
  active_ = true;
}

}  // namespace qx
