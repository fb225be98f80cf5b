// What lies about to be picked up.

#include "sample/generator/generator.h"
#include "sample/generator/shapes.h"

namespace qx::sample {
namespace {

constexpr Color kBark{0.42f, 0.28f, 0.17f}, kCutWood{0.87f, 0.72f, 0.48f};
constexpr float kLogRadius = 0.1f, kLogLength = 0.9f;

// Logs along z, in rows that each have one fewer than the row below.
Ref<Mesh> StackOfLogs(std::string name, int bottom_row) {
  Shapes stack;
  for (int row = 0; row < bottom_row; ++row) {
    const int count = bottom_row - row;
    for (int i = 0; i < count; ++i) {
      const Vector3 middle =
          Vector3(static_cast<float>(2 * i - (count - 1)), 1 + 1.7f * static_cast<float>(row),
                  0.35f * static_cast<float>((i + 2 * row) % 3 - 1)) *
          kLogRadius;
      const Vector3 half = kForward * (kLogLength / 2);
      stack.Paint(kBark).Taper(middle - half, middle + half, kLogRadius, kLogRadius * 0.92f, 7);
      // The wood shows at both ends.
      stack.Paint(kCutWood).Taper(middle - half * 1.01f, middle + half * 1.01f, kLogRadius * 0.75f,
                                  kLogRadius * 0.7f, 7);
    }
  }
  return stack.ToMesh(std::move(name));
}

const Generator kItems([](const Output& out) {
  out.Write("Items/LogMeshes.glb",
            EncodeMeshes({StackOfLogs("One", 1), StackOfLogs("Few", 2), StackOfLogs("Pile", 3)}));
});

}  // namespace
}  // namespace qx::sample
