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

constexpr Color kStone{0.5f, 0.5f, 0.52f}, kEmber{0.95f, 0.45f, 0.12f}, kRawMeat{0.85f, 0.35f, 0.38f};
constexpr Color kCookedMeat{0.45f, 0.24f, 0.12f}, kPlank{0.66f, 0.47f, 0.29f}, kIron{0.3f, 0.32f, 0.35f};
constexpr Color kPaper{0.93f, 0.9f, 0.8f}, kCloth{0.25f, 0.45f, 0.7f};

// A ring of stones round crossed logs and embers, and three spits over it.
Ref<Mesh> FirePit() {
  Shapes pit;
  for (int i = 0; i < 9; ++i) {
    const Vector3 at = Euler(0, 40.0f * static_cast<float>(i), 0) * kForward * 0.55f;
    pit.Paint(kStone).Ball(at + kUp * 0.06f, {0.13f, 0.09f, 0.11f}, 6, 4);
  }
  for (int i = 0; i < 3; ++i) {
    const Vector3 way = Euler(0, 60.0f * static_cast<float>(i), 0) * kForward * 0.4f;
    pit.Paint(kBark).Taper(-way + kUp * 0.08f, way + kUp * 0.08f, 0.05f, 0.045f, 6);
  }
  pit.Paint(kEmber).Ball(kUp * 0.1f, {0.2f, 0.08f, 0.2f}, 8, 3);
  for (const float x : {-0.5f, 0.0f, 0.5f}) {
    pit.Paint(kBark).Taper({x, 0, -0.45f}, {x, 0.5f, -0.45f}, 0.02f, 0.02f, 5);
    pit.Paint(kBark).Taper({x, 0, 0.45f}, {x, 0.5f, 0.45f}, 0.02f, 0.02f, 5);
    pit.Paint(kIron).Taper({x, 0.48f, -0.5f}, {x, 0.48f, 0.5f}, 0.012f, 0.012f, 4);
  }
  return pit.ToMesh("Pit");
}

Ref<Mesh> Meat(std::string name, const Color& color) {
  Shapes meat;
  meat.Paint(color).Ball(kZero, {0.07f, 0.06f, 0.1f}, 7, 4);
  return meat.ToMesh(std::move(name));
}

// A table with a vice, a drawing book and a crate for what has been made.
Ref<Mesh> Bench() {
  Shapes bench;
  bench.Paint(kPlank).Box({0, 0.85f, 0}, {1.6f, 0.08f, 0.8f});
  for (const float x : {-0.72f, 0.72f}) {
    for (const float z : {-0.32f, 0.32f}) bench.Paint(kBark).Box({x, 0.42f, z}, {0.08f, 0.84f, 0.08f});
  }
  bench.Paint(kIron).Box({0.5f, 0.97f, 0.1f}, {0.22f, 0.16f, 0.14f});
  return bench.ToMesh("Bench");
}

Ref<Mesh> Book() {
  Shapes book;
  book.Paint(kCloth)
      .Box({0, 0.02f, 0}, {0.3f, 0.04f, 0.22f})
      .Paint(kPaper)
      .Box({0, 0.045f, 0}, {0.28f, 0.01f, 0.2f});
  return book.ToMesh("Book");
}

Ref<Mesh> Crate() {
  Shapes crate;
  crate.Paint(kPlank)
      .Box({0, 0.2f, 0}, {0.5f, 0.4f, 0.4f})
      .Paint(kBark)
      .Box({0, 0.41f, 0}, {0.52f, 0.03f, 0.42f});
  return crate.ToMesh("Crate");
}

// The fire of a bonfire, drawn apart from its pit so that it can be put out.
Ref<Mesh> BonfireFlames() {
  Shapes shapes;
  shapes.Roughen(0.02f, 0.1f);
  shapes.Paint({1, 0.8f, 0.25f}).Taper(kUp * 0.1f, kUp * 0.7f, 0.16f, 0, 5);
  for (float angle = 45; angle < 360; angle += 72) {
    const Vector3 way = Euler(0, angle, 0) * kForward;
    shapes.Paint({1, 0.48f, 0.12f}).Taper(way * 0.11f + kUp * 0.08f, way * 0.14f + kUp * 0.45f, 0.09f, 0, 4);
  }
  return shapes.ToMesh("Flames");
}

// A gold diamond that hangs over things worth finding.
Ref<Mesh> Beacon() {
  return Shapes().Paint({1, 0.8f, 0.2f}).Ball(kZero, {0.14f, 0.24f, 0.14f}, 4, 2).ToMesh("Beacon");
}

const Generator kItems([](const Output& out) {
  out.Write("Items/LogMeshes.glb",
            EncodeMeshes({StackOfLogs("One", 1), StackOfLogs("Few", 2), StackOfLogs("Pile", 3)}));
  out.Write("Items/CampKit.glb",
            EncodeMeshes({FirePit(), Meat("RawMeat", kRawMeat), Meat("CookedMeat", kCookedMeat), Bench(),
                          Book(), Crate(), Beacon(), BonfireFlames()}));
});

}  // namespace
}  // namespace qx::sample
