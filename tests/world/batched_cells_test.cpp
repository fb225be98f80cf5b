/*
 * Builds a small tile of boulders, sends it through its encoded form and spawns it, then moves a
 * camera to see which cells show their instances. An instance hangs as a child under its record's
 * object, so a culled cell leaves the object and its collider in place but without children. The
 * camera and the layer's cull distance are set up before the tile is spawned.
 */
#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "tests/world/world_test.h"

namespace qx {
namespace {

using BatchedCells = WorldTest;

// Boulders on the batched layer: two in a cell 50 m ahead, one in a cell 2 km ahead.
Ref<SubSceneSerializer> Boulders() {
  SubSceneSerializer tile;
  tile.TerrainName = "Batched";
  const int boulder = tile.AddTmpAssetResHash("Scenes/Outpost/Boulder");
  const struct {
    int cell;
    Vector3 at;
  } placed[] = {{1, {-3, 0, 50}}, {1, {3, 0, 50}}, {2, {0, 0, 2000}}};
  for (const auto& [cell, at] : placed) {
    SceneObjectSerializer& record = tile.AddSceneObjectSerializer();
    record.Name = "Boulder";
    record.Layer = GameLayer::LAYER_BUNKER;
    record.TemplateHash = boulder;
    record.BatchedChunkID = cell;
    record.WorldPosition = at;
  }
  // Four boxes leave two cells: id 0 stands for no cell, and the second box for id 1, at 900, is
  // ignored in favour of the one at 50.
  tile.BatchedCellBounds = {{0, Bounds::FromSize(kZero, Vector3(100))},
                            {1, Bounds::FromSize({0, 0, 50}, Vector3(10))},
                            {1, Bounds::FromSize({0, 0, 900}, Vector3(10))},
                            {2, Bounds::FromSize({0, 0, 2000}, Vector3(10))}};
  tile.Serialize();
  return SubSceneSerializer::Decode(tile.Encode());
}

int Shown(const SubSceneSerializer& tile) {
  int shown = 0;
  for (const SceneObjectSerializer& record : tile.SceneObjects) {
    shown += record.Object && !record.Object->Children().empty();
  }
  return shown;
}

TEST_F(BatchedCells, ShowTheirInstancesByDistanceAndKeepTheirColliders) {
  SceneObject& eye = SceneObject::Create("Eye");
  eye.SetLayer(GameLayer::LAYER_POSTPROCESSING);
  eye.SetTag(GameTag::MAIN_CAMERA);
  Camera& camera = eye.AddComponent<Camera>();
  camera.far_clip = 5000;
  // From the origin the cell at 50 is within 300 and the one at 2000 is not. From z 1900 the far
  // cell is 100 away and the near one 1850, so the counts swap from 2 to 1. The far clip of 5000
  // keeps the clip plane out of the result.
  EngineRenderSettings::LayerCullDistanes[GameLayer::LAYER_BUNKER] = 300;

  const Ref<SubSceneSerializer> tile = Boulders();
  tile->Deserialize();
  EXPECT_EQ(tile->batched_cells.Count(), 2) << "cell 0 is none, and a repeated id keeps its first box";
  const auto all_there = [&] {
    return std::ranges::all_of(tile->SceneObjects, [](const SceneObjectSerializer& record) {
      return static_cast<bool>(record.Object);
    });
  };
  ASSERT_TRUE(StepUntil(all_there));
  // The camera's culling reports on the cells in each frame.
  Step();
  EXPECT_EQ(Shown(*tile), 2) << "the far cell is beyond the last band";
  eye.SetPosition({0, 0, 1900});
  Step();
  EXPECT_EQ(Shown(*tile), 1);
  EXPECT_EQ(tile->SceneObjects[2].Object->Children().size(), 1u);
  for (const SceneObjectSerializer& record : tile->SceneObjects)
    EXPECT_TRUE(record.Object->GetComponent<MeshCollider>()) << "colliders stay";
  tile->ReleaseSerializers();
}

}  // namespace
}  // namespace qx
