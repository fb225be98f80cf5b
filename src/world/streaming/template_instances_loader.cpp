/*
 * Keeps records in a list per cell until the cell is shown whole or the render worker finds them
 * in view. VisibleCellInstances creates them at once, while PrepearForVisibleThread only queues
 * them for later creation. Both take records off the same lists without a lock, so they must not
 * overlap.
 */
#include "world/streaming/template_instances_loader.h"

#include "engine/base/ordered_map.h"
#include "render/view/camera_helper.h"
#include "world/tilescene/scene_object_serializer.h"

namespace qx {

void SubSceneTemplateInstancesLoader::LoadTemplateInstance(SubSceneSerializer& tile,
                                                           SceneObjectSerializer& record, bool preload) {
  record.State = LoadingState::Loaded;
  record.CreateInstanceFromSerializer(preload, tile);
}

void SubSceneTemplateInstancesLoader::AddCellTemplateInstance(SceneObjectSerializer& record) {
  CellTemplateInstances[record.ChunkID].push_back(&record);
}

void SubSceneTemplateInstancesLoader::VisibleCellInstances(SubSceneSerializer& tile, int cell_id) {
  auto* records = FindValue(CellTemplateInstances, cell_id);
  if (!records) return;
  // The list is emptied first, so a record added during creation does not disturb this walk.
  for (SceneObjectSerializer* record : std::exchange(*records, {}))
    LoadTemplateInstance(tile, *record, false);
}

void SubSceneTemplateInstancesLoader::PrepearForVisibleThread(int cell_id, SubSceneSerializer& tile,
                                                              std::vector<VisibleRecord>& queue,
                                                              float view_distance,
                                                              std::span<const float> layer_distances) {
  auto* records = FindValue(CellTemplateInstances, cell_id);
  if (!records) return;
  std::erase_if(*records, [&](SceneObjectSerializer* record) {
    const Vector3 position = record->GetWorldPosition();
    const float distance = Distance(position, CameraHelper::CameraPosition);
    // With distances {0, 80} and a view distance of 300, a record of layer 1 waits until it is
    // nearer than 80, and one of layer 0 or 5 until 300.
    const float limit = HasIndex(layer_distances, record->Layer) ? layer_distances[record->Layer] : 0;
    if (!(distance < (limit < 0.01f ? view_distance : limit))) return false;
    if (distance >= ALWAYS_VISIBLE_RADIUS &&
        !CameraHelper::IsSphereInteractLeftRightUpDown(position, 1.5f * record->GetRuntimeCullingRadius()))
      return false;
    // The queue holds plain pointers, so tile and record must outlive their entry.
    record->State = LoadingState::Loading;
    queue.push_back({&tile, record});
    return true;
  });
}

}  // namespace qx
