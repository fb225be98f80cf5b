// The models of building pieces, one file for each kind.

#include "sample/generator/generator.h"
#include "sample/generator/shapes.h"

namespace qx::sample {
namespace {

constexpr Color kPlank{0.62f, 0.45f, 0.27f}, kDarkPlank{0.47f, 0.33f, 0.2f};

// A floor of planks, 2 by 2 metres and 0.3 high, standing on its origin.
Ref<Mesh> Foundation() {
  Shapes floor;
  for (int i = 0; i < 5; ++i) {
    const float x = -0.8f + 0.4f * static_cast<float>(i);
    floor.Paint(i % 2 ? kPlank : kDarkPlank).Box({x, 0.15f, 0}, {0.39f, 0.3f, 2});
  }
  return floor.Roughen(0.005f).ToMesh("Planks");
}

// A wall of upright boards, 2 metres wide and high and 0.2 thick, standing on its origin.
Ref<Mesh> Wall() {
  Shapes wall;
  for (int i = 0; i < 8; ++i) {
    const float x = -0.875f + 0.25f * static_cast<float>(i);
    wall.Paint(i % 2 ? kPlank : kDarkPlank).Box({x, 1, 0}, {0.24f, 2, 0.2f});
  }
  wall.Paint(kDarkPlank).Box({0, 1.4f, 0.12f}, {2, 0.15f, 0.05f});  // A rail across.
  return wall.Roughen(0.005f).ToMesh("Boards");
}

// The frame of a doorway as wide and high as a wall, round an opening 1.4 metres wide and 2.1 high.
Ref<Mesh> DoorFrame() {
  Shapes frame;
  for (const float side : {-1.0f, 1.0f}) frame.Paint(kDarkPlank).Box({side * 0.85f, 1, 0}, {0.3f, 2, 0.2f});
  frame.Paint(kPlank).Box({0, 2.05f, 0}, {1.4f, 0.1f, 0.2f});
  return frame.Roughen(0.005f).ToMesh("Frame");
}

const Generator kBuilding([](const Output& out) {
  out.Write("Building/Foundation.glb", EncodeMeshes({Foundation()}));
  out.Write("Building/Wall.glb", EncodeMeshes({Wall()}));
  out.Write("Building/Doorway.glb", EncodeMeshes({DoorFrame()}));
});

}  // namespace
}  // namespace qx::sample
