// The camp by a lake in which roles are shown: a deck at the origin, with everything else behind it.

#include "engine/math/random.h"
#include "sample/generator/generator.h"
#include "sample/generator/shapes.h"

namespace qx::sample {
namespace {

constexpr Color kPlank{0.66f, 0.47f, 0.29f}, kBark{0.38f, 0.26f, 0.17f}, kStone{0.55f, 0.55f, 0.56f};
constexpr Color kGrass{0.4f, 0.58f, 0.27f}, kNeedles{0.18f, 0.42f, 0.27f}, kSand{0.8f, 0.72f, 0.52f};
constexpr Color kCloth{0.88f, 0.5f, 0.24f}, kWater{0.27f, 0.55f, 0.7f}, kHaze{0.52f, 0.63f, 0.74f};

constexpr float kGround = -0.16f;  // The deck's top is at 0.
const Vector3 kFirePlace{-2.1f, kGround, 1.6f};

// Takes x and z, since the height is fixed: y = 0 in a placed shape is the ground, 0.16 below the
// deck's top.
Matrix4 At(float x, float z, float yaw = 0, float scale = 1) {
  return Compose({x, kGround, z}, Euler(0, yaw, 0), Vector3(scale));
}

// 0 degrees points along kForward, away from the deck's front.
Vector3 OnCircle(float degrees, float radius) { return Euler(0, degrees, 0) * kForward * radius; }

void AddDeck(Shapes& shapes) {
  shapes.Place(At(0, 0)).Roughen(0, 0.05f).Paint(kStone).Taper(kZero, kUp * 0.09f, 1.25f, 1.18f, 20);
  for (int plank = -4; plank <= 4; ++plank) {
    const float x = 0.22f * static_cast<float>(plank);
    // The top is at 0.12 + 0.04 = 0.16 above the ground, which is height 0. The length is a chord
    // of a circle of radius 1.05, so the middle plank is 2.1 long and the outermost, at x = 0.88,
    // 1.14.
    shapes.Paint(kPlank).Box({x, 0.12f, 0}, {0.205f, 0.08f, 2 * std::sqrt(1.1f - x * x)});
  }
}

void AddTent(Shapes& shapes) {
  const Vector3 ridge(0, 1.9f, 0), left(-1.4f, 0, 0), right(1.4f, 0, 0), depth(0, 0, 2.8f);
  shapes.Place(At(2.9f, 3.8f, 32)).Roughen(0, 0.04f).Paint(kCloth);
  shapes.Face({left, left + depth, ridge + depth, ridge}).Face({right, ridge, ridge + depth, right + depth});
  shapes.Face({left + depth, right + depth, ridge + depth});
  // The front is two flaps, with an opening from -0.56 to 0.56 at the ground.
  shapes.Paint({0.95f, 0.85f, 0.66f}).Face({left, ridge, left * 0.4f}).Face({right * 0.4f, ridge, right});
  // A dark triangle fills the opening and passes for the inside, which is not modelled.
  shapes.Paint({0.2f, 0.13f, 0.1f}).Face({left * 0.4f, ridge, right * 0.4f});
  shapes.Paint(kBark).Taper(kBack * 0.05f, ridge + kUp * 0.25f, 0.035f, 0.03f);

  shapes.Place(At(1.55f, 2.5f, 20)).Paint(kPlank).Box({0, 0.27f, 0}, Vector3(0.52f));
  // The bands are 0.04 wider than the crate, so they stand out by 0.02 on each side instead of
  // lying in its faces.
  for (const float height : {0.05f, 0.5f}) shapes.Paint(kBark).Box({0, height, 0}, {0.56f, 0.09f, 0.56f});
}

void AddFirePlace(Shapes& shapes) {
  shapes.Place(At(kFirePlace.x, kFirePlace.z)).Roughen(0.025f);
  for (float angle = 0; angle < 360; angle += 36)
    shapes.Paint(kStone).Ball(OnCircle(angle, 0.48f) + kUp * 0.05f, {0.16f, 0.12f, 0.16f}, 6, 3);
  // Five logs, from 10 to 298 degrees, lean together at one point 0.34 above the middle.
  for (float angle = 10; angle < 360; angle += 72)
    shapes.Paint(kBark).Taper(OnCircle(angle, 0.36f), kUp * 0.34f, 0.055f, 0.04f);
  // A log lying beside the fire. Its axis is 0.2 up and its radii are 0.22 and 0.2, so it touches
  // the ground along its length.
  shapes.Paint(kBark).Taper({-1.4f, 0.2f, 0.5f}, {0, 0.2f, 1.4f}, 0.22f, 0.2f, 8);
}

void AddPine(Shapes& shapes, const Matrix4& place, float shade) {
  shapes.Place(place).Roughen(0.07f).Paint(kBark).Taper(kZero, kUp * 1.3f, 0.17f, 0.12f);
  shapes.Paint(Lerp(kNeedles, kGrass, shade));
  // Each cone starts below the tip of the one under it, which leaves no gap: the first spans 0.9
  // to 2.5, the second 1.7 to 3.2.
  for (float tier = 0; tier < 4; ++tier)
    shapes.Taper(kUp * (0.9f + 0.8f * tier), kUp * (2.5f + 0.7f * tier), 1.35f - 0.27f * tier, 0, 7);
}

void AddPlants(Shapes& shapes) {
  // The fixed seed gives the same plants on each run. Adding or removing a draw moves all that are
  // placed after it.
  Random random(7);
  // Two stands of trees, with the view of the lake open between them.
  for (int tree = 0; tree < 44; ++tree) {
    // The gap widens with distance: a tree is at least 3.04 aside at z = 7 and 5.68 at z = 19.
    const float z = random.Range(7.0f, 19.0f), aside = 1.5f + 0.22f * z + random.Range(0.0f, 11.0f);
    // Drawn into variables first, because C++ leaves the order in which arguments are evaluated
    // open and the result could then vary between compilers.
    const float yaw = random.Range(0.0f, 360.0f), scale = random.Range(0.7f, 1.3f);
    AddPine(shapes, At(tree % 2 ? aside : -aside, z, yaw, scale), random.Range(0.0f, 0.5f));
  }
  for (int clump = 0; clump < 420; ++clump) {
    const Vector2 at = random.InsideUnitCircle() * 8.0f + Vector2(0, 4);
    const float yaw = random.Range(0.0f, 360.0f), scale = random.Range(0.6f, 1.3f);
    // Keeps the deck and the fire clear. The draws come before this test, so changing either
    // radius does not shift the clumps that remain.
    if (Length(at) < 1.8f || Distance(at, XZ(kFirePlace)) < 0.9f) continue;
    shapes.Place(At(at.x, at.y, yaw, scale)).Roughen(0.03f);
    if (clump % 30 == 0) {
      shapes.Paint(kStone).Ball(kUp * 0.05f, {0.3f, 0.2f, 0.24f}, 6, 4);
      continue;
    }
    shapes.Roughen(0).Paint(kGrass * 1.2f);
    for (float angle = 0; angle < 360; angle += 120)
      shapes.Taper(OnCircle(angle, 0.03f), OnCircle(angle, 0.1f) + kUp * 0.2f, 0.025f, 0, 3);
    // Flowers on each seventh clump: 7 is white, 14 is yellow. Multiples of 30 have already become
    // stones.
    if (clump % 7 == 0)
      shapes.Paint(clump % 2 ? kWhite : Color{1, 0.85f, 0.3f}).Ball(kUp * 0.2f, Vector3(0.035f), 8, 5);
  }
}

Ref<Mesh> Camp() {
  Shapes shapes;
  // All four draw into the same Shapes, so each sets its own place, roughness and paint before it
  // draws.
  for (const auto add : {AddDeck, AddTent, AddFirePlace, AddPlants}) add(shapes);
  return shapes.ToMesh("Camp");
}

void AddMountain(Shapes& shapes, const Matrix4& place, float height) {
  constexpr float kSnowyAbove = 32, kSide = 45;
  // Repeat turns 360 into 0, so the last side ends on exactly the corner where the first began.
  // The foot lies 4 below the ground, hidden under the water.
  const auto foot = [&](float angle) { return OnCircle(Repeat(angle, 360), height * 1.5f) + kDown * 4.0f; };
  // The shoulder is 72% of the way up from foot to peak, where the snow starts on mountains higher
  // than 32.
  const auto shoulder = [&](float angle) { return Lerp(foot(angle), kUp * height, 0.72f); };
  shapes.Place(place).Roughen(2.5f);
  for (float angle = 0; angle < 360; angle += kSide) {
    shapes.Paint(kHaze).Face({foot(angle), foot(angle + kSide), shoulder(angle + kSide), shoulder(angle)});
    shapes.Paint(height > kSnowyAbove ? kWhite : kHaze)
        .Face({shoulder(angle), shoulder(angle + kSide), kUp * height});
  }
}

Ref<Mesh> Land() {
  Shapes shapes;
  shapes.Place(At(0, 0)).Paint(kWater).Taper(kDown, kDown * 0.3f, 400, 400, 12);
  shapes.Paint(kSand).Taper(kDown * 0.4f, kDown * 0.05f, 28, 25, 24);
  // Small faces, since the fire lights their corners.
  shapes.Roughen(0, 0.035f);
  for (float x = -24; x < 24; ++x) {
    for (float z = -8; z < 24; ++z) {
      // Tests one corner of the square. The far corner is at most 1.42 further out, so the grass
      // ends within the sand's radius of 25.
      if (Length(Vector2(x, z)) > 23) continue;
      shapes.Paint(kGrass)
          .Face({{x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z + 1}})
          .Face({{x, 0, z}, {x + 1, 0, z + 1}, {x + 1, 0, z}});
    }
  }
  // Bare earth under the deck, 0.01 above the grass so that the two surfaces do not flicker
  // through each other.
  shapes.Roughen(0, 0).Paint(Lerp(kSand, kBark, 0.35f)).Taper(kDown, kUp * 0.01f, 1.7f, 1.7f, 11);
  // This patch overlaps the one under the deck, the centres being 2.64 apart and the radii 1.7 and
  // 1, hence its slightly greater height.
  shapes.Place(At(kFirePlace.x, kFirePlace.z)).Taper(kDown, kUp * 0.012f, 1, 1, 9);

  Random random(3);
  // Thirteen mountains, from -66 to 66 degrees, stand behind the camp. Even the farthest, at 260
  // with a foot of radius 66, is inside the water's 400.
  for (float angle = -66; angle < 70; angle += 11) {
    const Vector3 foot = OnCircle(angle, random.Range(190.0f, 260.0f));
    AddMountain(shapes, At(foot.x, foot.z, angle * 9), random.Range(22.0f, 44.0f));
  }
  return shapes.ToMesh("Land");
}

Ref<Mesh> Flames() {
  Shapes shapes;
  shapes.Place(At(kFirePlace.x, kFirePlace.z)).Roughen(0.02f, 0.1f);
  shapes.Paint({1, 0.8f, 0.25f}).Taper(kUp * 0.1f, kUp * 0.85f, 0.19f, 0, 5);
  // The outer flames start at 45 degrees, about halfway between the logs at 10 and 82, and lean
  // outwards.
  for (float angle = 45; angle < 360; angle += 72)
    shapes.Paint({1, 0.48f, 0.12f})
        .Taper(OnCircle(angle, 0.13f) + kUp * 0.08f, OnCircle(angle, 0.17f) + kUp * 0.55f, 0.11f, 0, 4);
  return shapes.ToMesh("Flames");
}

const Generator kCamp([](const Output& out) {
  out.Write("Scenes/Camp/Meshes.glb", EncodeMeshes({Camp(), Land(), Flames()}));
});

}  // namespace
}  // namespace qx::sample
