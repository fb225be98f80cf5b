/*
 * Fills one cell of a tile with records at chosen distances and checks which of them are queued
 * for loading. A queued record changes from None to Loading, and the queue refers to it by
 * address, so the records are registered with the cell only after all have been added to the tile.
 */
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"
#include "tests/support/engine_test.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

using CellLoader = EngineTest;

TEST_F(CellLoader, QueuesWhatIsNearEnoughAndInView) {
  // A camera at the origin looking along +z.
  SceneObject& eye = SceneObject::Create("Eye");
  CameraHelper::CollectCameraFrustum(eye.AddComponent<Camera>());
  CameraHelper::CameraPosition = kZero;
  // A distance of 0 means the layer has none of its own, so the global 200 applies. Layer 1 has
  // 80, and the limit is strict: a record at exactly 80 stays out, even with a cull radius of 1.
  std::vector<float> layers(32, 0);
  layers[1] = 80;

  const struct {
    const char* what;
    int layer;
    Vector3 position;
    bool queued;
  } cases[] = {
      {"within the global distance on a layer without its own", 0, {0, 0, 150}, true},
      {"beyond the global distance", 0, {0, 0, 250}, false},
      {"beyond its layer's distance", 1, {0, 0, 90}, false},
      {"exactly at its layer's distance", 1, {0, 0, 80}, false},
      {"within its layer's distance", 1, {0, 0, 70}, true},
      {"near, although behind", 0, {0, 0, -20}, true},
      {"further behind", 0, {0, 0, -30}, false},
  };
  SubSceneSerializer tile;
  for (const auto& [what, layer, position, queued] : cases) {
    SceneObjectSerializer& record = tile.AddSceneObjectSerializer();
    record.Name = what;
    record.Layer = static_cast<uint8_t>(layer);
    record.WorldPosition = position;
    record.CullRadius = 1;
    record.ChunkID = 505;
  }
  for (SceneObjectSerializer& record : tile.SceneObjects)
    tile.TemplateInstances.AddCellTemplateInstance(record);

  std::vector<VisibleRecord> queue;
  tile.TemplateInstances.PrepearForVisibleThread(404, tile, queue, 200, layers);
  EXPECT_THAT(queue, IsEmpty()) << "a cell without records";
  tile.TemplateInstances.PrepearForVisibleThread(505, tile, queue, 200, layers);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SceneObjectSerializer& record = tile.SceneObjects[i];
    const bool queued = std::ranges::find(queue, &record, &VisibleRecord::record) != queue.end();
    EXPECT_EQ(queued, cases[i].queued) << cases[i].what;
    EXPECT_EQ(record.State, queued ? LoadingState::Loading : LoadingState::None) << cases[i].what;
  }
  // Those left are tested again.
  const size_t first = queue.size();
  // Records already Loading are not queued twice. Raising the global distance to 1000 admits the
  // one at 250, while those on layer 1 keep their limit of 80 and the one at -30 is still out of
  // view.
  tile.TemplateInstances.PrepearForVisibleThread(505, tile, queue, 1000, layers);
  EXPECT_EQ(queue.size(), first + 1) << "now the one beyond the global distance";
}

}  // namespace
}  // namespace qx
