/*
 * A component draws a line and a box from its debug hook, and the test compares the picture and
 * the segment list of a frame before DebugDraw::Show(true) with those of a frame after it.
 */
#include "engine/graphics/debug_draw.h"
#include "engine/reflection/declare.h"
#include "tests/engine/graphics_support.h"

namespace qx {
namespace {

struct Marks : Component {
  void OnDebugDraw() override {
    DebugDraw::SetColor(kPureRed);
    DebugDraw::Line({-3, 0, 0}, {3, 0, 0});
    DebugDraw::SetColor(kPureGreen);
    DebugDraw::WireBox({0, 0, 0}, {4, 4, 4});
  }
};
}  // namespace

QX_TYPE(Marks, Component) {}

namespace {

using DebugDrawing = GraphicsTest;

TEST_F(DebugDrawing, ShapesOfTheFrameShowOnlyWhileDebugDrawingIsShown) {
  SceneObject::Create("Marks").AddComponent<Marks>();
  Shoot();
  EXPECT_THAT(PixelAt({1, 0, 0}), LooksLike(kBlack));
  EXPECT_THAT(DebugDraw::Segments(), ::testing::IsEmpty());

  DebugDraw::Show(true);
  Shoot();
  // The line is one segment and the box adds its twelve edges.
  EXPECT_EQ(DebugDraw::Segments().size(), 1u + 12u);
  EXPECT_THAT(PixelAt({1, 0, 0}), LooksLike(kPureRed));
  EXPECT_THAT(PixelAt({-2, 1, -2}), LooksLike(kPureGreen));  // The front left edge of the box.
  // Inside the front face, clear of its edges: the box is not filled.
  EXPECT_THAT(PixelAt({1, 1, -2}), LooksLike(kBlack));
}

}  // namespace
}  // namespace qx
