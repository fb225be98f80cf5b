// The placed instances of an item around the view centre, for the map and the scripts. The render task fills
// one list while readers keep the other, and the two are swapped between tasks.
#include "core/services/worker_thread_queue.h"
#include "engine/base/ordered_map.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/instances/data/game_asset_resources.h"
#include "render/view/camera_helper.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {
namespace {

// Shared by readers and the render task. The map may change only while no task runs, since a
// lookup during an insertion is undefined.
struct Searches {
  std::unordered_map<int64_t, std::shared_ptr<AssetInstanceBatcher::InstanceInfo>>
      SearchInstances;  // By item.
  float InstanceSearchRadius = 0;
};
// Never deleted, so it stays valid for whatever still reads it while static objects are being
// destroyed.
Searches& searches = *new Searches;

}  // namespace

// Without the mark nothing moves, so readers keep the last complete list. After the swap the old
// list is emptied and becomes the next one to fill.
void AssetInstanceBatcher::InstanceInfo::SwapFilledInstances() {
  if (!CanSwap) return;
  std::swap(Positions, InnerPositions);
  InnerPositions.clear();
  CanSwap = false;
}

void AssetInstanceBatcher::InstanceInfo::Clear() {
  Positions.clear();
  InnerPositions.clear();
}

// Waits for the task only when the item is new or the shared radius has to grow; a repeated
// request returns at once. The radius is the largest of all requests.
std::shared_ptr<AssetInstanceBatcher::InstanceInfo> AssetInstanceBatcher::GetInstanceInfo(
    int64_t ItemID, float SearchRadius) {
  // The render task reads the registry and the radius.
  const auto* found = FindValue(searches.SearchInstances, ItemID);
  if (!found || SearchRadius > searches.InstanceSearchRadius) WorkerThreadQueue::WaitForFinish();
  if (found) {
    searches.InstanceSearchRadius = std::max(searches.InstanceSearchRadius, SearchRadius);
    return *found;
  }
  searches.InstanceSearchRadius = std::max(searches.InstanceSearchRadius, SearchRadius);
  return searches.SearchInstances.emplace(ItemID, std::make_shared<InstanceInfo>(SearchRadius)).first->second;
}

float AssetInstanceBatcher::InstanceSearchRadius() { return searches.InstanceSearchRadius; }

// Gives -1 both for an asset without an item and for an item nobody searches for. The test for an
// empty registry saves the resource lookup.
int AssetInstanceBatcher::GetAssetGUIDInSearchItemID(int32_t AssetGUID) {
  if (searches.SearchInstances.empty()) return -1;
  const int item = GameAssetResources::GetItemIDByAssetGUID(AssetGUID);
  return item != -1 && searches.SearchInstances.contains(item) ? item : -1;
}

void AssetInstanceBatcher::FillSearchRadiusInstances(int SubChunkIndex, int AssetItemId,
                                                     const TerrainHeightMap& Heightmap,
                                                     const GameAssetInstances& AssetInstance,
                                                     const GameAssetLayerCell& LayerCell,
                                                     const GameAssetLayerItems& LayerInstance) {
  const auto* found = FindValue(searches.SearchInstances, AssetItemId);
  if (!found) return;
  InstanceInfo& record = **found;
  for (const uint16_t entry : LayerInstance.Entries(SubChunkIndex, LayerCell)) {
    // Empty slots and bad indexes are no instances.
    const std::optional<PlacedInstance> placed = AssetInstance.InstanceAt(entry);
    if (!placed) continue;
    // Height is left out here and in the distance test, so the search covers a circle on the map.
    const Vector3 local(placed->position.x, 0, placed->position.z);
    const Vector3 server = Heightmap.BaseTerrainPosition + local;
    // The key comes from the base position, as in the tree and object fill, so what the server has
    // destroyed is missing from the list too.
    if (IsServerInstanceDestroyed(EncodePosition(server.x, server.z))) continue;
    const Vector3 position(Heightmap.TerrainPosition.x + local.x, 0, Heightmap.TerrainPosition.z + local.z);
    if (CameraHelper::DistanceFromCamera2WithoutY(position) < record.SearchRadius2) record.AddInfo(position);
  }
}

// Belongs after the last fill of a task; marking earlier would let a partial list reach the
// readers.
void AssetInstanceBatcher::ThreadMarkSearchRadiusInstancesCanSwap() {
  for (auto& [item, record] : searches.SearchInstances) record->MarkCanSwap();
}

void AssetInstanceBatcher::SwapFilledSearchRadiusInstances() {
  for (auto& [item, record] : searches.SearchInstances) record->SwapFilledInstances();
}

// Records are emptied before they are dropped, because a reader that still holds one keeps it
// alive and would go on seeing old positions.
void AssetInstanceBatcher::ClearSearches() {
  for (auto& [item, record] : searches.SearchInstances) record->Clear();
  searches.SearchInstances.clear();
}

void AssetInstanceBatcher::ClearInvisbleIDs() {
  // The task reads the registry and the server instances, so it must have ended before either is
  // cleared.
  WorkerThreadQueue::WaitForFinish();
  ClearSearches();
  ClearServerInstances();
}

}  // namespace qx
