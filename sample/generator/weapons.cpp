// What the player shoots with: a short bow, and its arrows.

#include "sample/generator/generator.h"
#include "sample/generator/shapes.h"

namespace qx::sample {
namespace {

constexpr Color kYew{0.55f, 0.33f, 0.16f}, kGrip{0.25f, 0.16f, 0.1f}, kGut{0.9f, 0.88f, 0.8f};
constexpr Color kShaft{0.8f, 0.66f, 0.42f}, kFlint{0.3f, 0.3f, 0.33f}, kFeather{0.85f, 0.2f, 0.15f};
constexpr float kBowHeight = 1.1f, kBowBend = 0.18f;

// Upright in y, the limbs bending back towards -z, where the string runs from tip to tip.
Ref<Mesh> Bow() {
  Shapes bow;
  constexpr int kSegments = 6;
  auto limb_point = [](float share) {  // share: -1 at the lower tip, 1 at the upper.
    return Vector3(0, share * kBowHeight / 2, -kBowBend * share * share);
  };
  for (int i = 0; i < kSegments; ++i) {
    const float from = -1 + 2 * static_cast<float>(i) / kSegments;
    const float to = -1 + 2 * static_cast<float>(i + 1) / kSegments;
    const float thickness = 0.028f - 0.012f * std::max(std::abs(from), std::abs(to));
    bow.Paint(kYew).Taper(limb_point(from), limb_point(to), thickness, thickness, 5);
  }
  bow.Paint(kGrip).Taper({0, -0.08f, 0}, {0, 0.08f, 0}, 0.034f, 0.034f, 6);
  bow.Paint(kGut).Taper(limb_point(-1), limb_point(1), 0.004f, 0.004f, 3);
  return bow.ToMesh("Bow");
}

// Along z, its tip half a metre ahead of its origin.
Ref<Mesh> Arrow() {
  Shapes arrow;
  arrow.Paint(kShaft).Taper({0, 0, -0.3f}, {0, 0, 0.42f}, 0.008f, 0.008f, 4);
  arrow.Paint(kFlint).Taper({0, 0, 0.42f}, {0, 0, 0.5f}, 0.018f, 0, 4);
  for (const float turn : {0.0f, 120.0f, 240.0f}) {
    const Vector3 out = Euler(0, 0, turn) * kUp * 0.03f;
    arrow.Paint(kFeather).Face({{0, 0, -0.28f}, out + Vector3(0, 0, -0.26f), {0, 0, -0.14f}});
    arrow.Paint(kFeather).Face({{0, 0, -0.14f}, out + Vector3(0, 0, -0.26f), {0, 0, -0.28f}});
  }
  return arrow.ToMesh("Arrow");
}

// Where the aim line ends.
Ref<Mesh> Mark() {
  Shapes mark;
  mark.Paint({1, 0.78f, 0.35f}).Ball(kZero, Vector3(0.1f), 6, 4);
  return mark.ToMesh("Mark");
}

const Generator kWeapons([](const Output& out) {
  out.Write("Items/BowModel.glb", EncodeMeshes({Bow()}));
  out.Write("Items/ArrowModel.glb", EncodeMeshes({Arrow()}));
  out.Write("Items/AimMarkModel.glb", EncodeMeshes({Mark()}));
});

}  // namespace
}  // namespace qx::sample
