/*
 * Tests visual helpers for scene work through what they leave behind: debug segments with their
 * colours, or marker objects at the corners of a box. Segments last for one frame, so each check
 * steps first and then reads what that step drew.
 */
#include "core/devtools/scene_tools.h"
#include "core/devtools/test_components.h"
#include "core/devtools/unit_inspection.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/physics/collider.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using SceneTools = EngineTest;

TEST_F(SceneTools, TheTileBoxTurnsGreenWhileTheCameraSeesIt) {
  Camera& camera = SceneObject::Create("Eye").AddComponent<Camera>();
  ShowAABB& show = SceneObject::Create("Corner").AddComponent<ShowAABB>();
  show.Camera = camera;
  DebugDraw::Show(true);
  const auto tile_colour = [] {
    Step();
    return DebugDraw::Segments().back().color;  // The tile's box comes last.
  };
  EXPECT_EQ(tile_colour(), Color(0, 1, 0, 1));
  // The sphere takes 72 segments and the box its 12 edges, 84 in all.
  EXPECT_EQ(DebugDraw::Segments().size(), 3u * 24u + 12u);  // The far sphere and the tile.

  // Moves the tile out of the camera's view, which turns its box white.
  show.Object().SetPosition({-625, 0, -5000});
  EXPECT_EQ(tile_colour(), kWhite);
}

TEST_F(SceneTools, TrianglesLieOnTheGroundAndAreDroppedAfterOneDrawingWhenAsked) {
  SceneObject& ground = SceneObject::Create("Ground");
  ground.SetLayer(9);
  ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});  // Its top is at 0.5.
  TestScene& scene = SceneObject::Create("Test").AddComponent<TestScene>();
  DebugDraw::Show(true);
  scene.SetVerts({{0, 0, 0}, {1, 0, 0}, {20, 0, 0}});
  Step();
  EXPECT_TRUE(DebugDraw::Segments().empty()) << "no triangles yet";

  // The numbers are indices into the vertices set above; until they are given, nothing is drawn.
  scene.SetTriangles({0, 1, 2});
  scene.m_bClear = true;
  Step();
  ASSERT_EQ(DebugDraw::Segments().size(), 3u);
  // Points are lifted by 0.1: 0.5 + 0.1 = 0.6 on the ground. At x = 20 there is no ground, which
  // leaves 0 + 0.1.
  EXPECT_THAT(DebugDraw::Segments()[0].from, IsNear(Vector3(0, 0.6f, 0)));
  EXPECT_THAT(DebugDraw::Segments()[1].to, IsNear(Vector3(20, 0.1f, 0))) << "off the ground";
  EXPECT_TRUE(TestScene::IsFirstLayer({0, 0, 0}, 9));
  EXPECT_FALSE(TestScene::IsFirstLayer({20, 0, 0}, 9));
  Step();
  EXPECT_TRUE(DebugDraw::Segments().empty());
  // Clearing drops the vertices as well as the triangles, so both must be set again to draw more.
  EXPECT_TRUE(scene.GetVerts().empty());
}

TEST_F(SceneTools, SpheresMarkTheCornersOfATurnedBox) {
  SceneObject& box = SceneObject::Create("Box");
  box.AddComponent<BoxCollider>().SetSize({2, 4, 6});
  box.SetPosition({10, 0, 0});
  box.SetEulerAngles({0, 90, 0});
  TestObb& obb = box.AddComponent<TestObb>();
  Step();
  std::vector<Vector3> corners;
  for (const Handle<SceneObject>& marker : obb.Corners()) corners.push_back(marker->Position());
  EXPECT_EQ(obb.Corners()[7]->Name(), "OBB_7");
  // Turned a quarter, the box is 6 wide in x and 2 deep in z.
  for (const Vector3& corner : corners) {
    // Half of 6, 4 and 2 gives 3, 2 and 1, with x measured from the centre at 10. Absolute values
    // let the markers come in any order.
    EXPECT_NEAR(std::abs(corner.x - 10), 3, 1e-3f);
    EXPECT_NEAR(std::abs(corner.y), 2, 1e-3f);
    EXPECT_NEAR(std::abs(corner.z), 1, 1e-3f);
  }
}

}  // namespace
}  // namespace qx
