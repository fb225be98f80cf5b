// What the player can tap in the camp while a long update runs. Each stands on its own origin, and faces -z.

#include "sample/generator/generator.h"
#include "sample/generator/shapes.h"

namespace qx::sample {
namespace {

constexpr Color kWood{0.45f, 0.31f, 0.2f}, kGlass{0.72f, 0.88f, 0.95f}, kPaper{0.96f, 0.92f, 0.8f};
constexpr Color kBrass{0.92f, 0.7f, 0.24f};

Ref<Mesh> Mirror() {
  Shapes shapes;
  shapes.Paint(kWood).Box({0, 1, 0}, {0.9f, 1.8f, 0.08f}).Box({0, 0.05f, 0}, {1, 0.1f, 0.5f});
  shapes.Paint(kGlass).Box({0, 1.02f, -0.03f}, {0.74f, 1.6f, 0.04f});
  return shapes.ToMesh("Mirror");
}

Ref<Mesh> NoticeBoard() {
  Shapes shapes;
  shapes.Paint(kWood).Box({0, 1.2f, 0}, {1.1f, 0.8f, 0.06f});
  for (const float side : {-1.0f, 1.0f}) {
    shapes.Paint(kWood).Box({0.55f * side, 0.85f, 0}, {0.09f, 1.7f, 0.09f});
    shapes.Paint(kPaper).Box({0.24f * side, 1.2f + 0.05f * side, -0.04f}, {0.36f, 0.5f, 0.01f});
  }
  return shapes.ToMesh("NoticeBoard");
}

Ref<Mesh> Horn() {
  Shapes shapes;
  shapes.Paint(kWood).Taper(kZero, kUp * 0.6f, 0.2f, 0.17f, 8);
  shapes.Paint(kBrass).Taper({0.25f, 0.64f, 0}, {-0.25f, 0.76f, -0.1f}, 0.025f, 0.14f, 8);
  return shapes.ToMesh("Horn");
}

const Generator kUpdateScene([](const Output& out) {
  out.Write("Scenes/Camp/Pastimes.glb", EncodeMeshes({Mirror(), NoticeBoard(), Horn()}));
});

}  // namespace
}  // namespace qx::sample
