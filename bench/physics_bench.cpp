/*
 * Measures a line query and a capsule move over a wavy terrain, each beside a plain version of the
 * same query. Measure draws places and directions, calls the work on them in turn and counts its
 * allocations; its seed is fixed, so both versions get the same input. OurTerrain puts the heights
 * into the engine's scene, while the plain versions use them directly, through PlainLinecast or
 * physics::Cast.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "engine/math/random.h"
#include "engine/physics/bullet/height_field_shape.h"
#include "engine/physics/bullet/narrow_phase.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/height_field.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "tests/support/allocations.h"

namespace qx {
namespace {

using physics::ToBullet;

constexpr int kCells = 128;
constexpr float kHighest = 4, kRadius = 0.3f, kHeight = 1.8f;

float HeightAt(float x, float z) { return kHighest * std::sin(x * 0.1f) * std::cos(z * 0.08f); }

// Rows of z, with x running fastest: 129 by 129 corners for 128 by 128 cells, so corner (x, z) is
// at z * 129 + x. PlainLinecast reads them by the same rule.
std::vector<float> Heights() {
  std::vector<float> heights;
  for (float z = 0; z <= kCells; ++z) {
    for (float x = 0; x <= kCells; ++x) heights.push_back(HeightAt(x, z));
  }
  return heights;
}

struct OurTerrain {
  OurTerrain() {
    object.AddComponent<TerrainCollider>().SetHeights(
        MakeAsset<HeightField>(Vector2Int(kCells + 1), Vector2(kCells), Heights()));
    Physics::SyncTransforms();
  }
  ~OurTerrain() { object.DestroyNow(); }

  SceneObject& object = SceneObject::Create("Terrain");
};

// Calls `work` with a place just above the ground and a level direction.
template <class Work>
void Measure(benchmark::State& state, Work work) {
  Random random(1);
  std::array<std::pair<Vector3, Vector3>, 256> places;
  for (auto& [place, direction] : places) {
    // Places keep 20 from the edges, so a ray that reaches 8 to either side stays over the
    // terrain.
    const float x = random.Range(20.0f, kCells - 20.0f), z = random.Range(20.0f, kCells - 20.0f);
    place = {x, HeightAt(x, z) + 0.05f, z};
    direction = Euler(0, random.Range(0.0f, 360.0f), 0) * kForward;
  }
  // One call ahead of the loop, so that what the work allocates on first use is not counted.
  work(places[0].first, places[0].second);
  // Wraps from 255 to 0, which fits exactly 256 places.
  uint8_t next = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const auto& place = places[next++];
    allocations += AllocationsIn([&] { benchmark::DoNotOptimize(work(place.first, place.second)); });
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Half of them look for the ground, and half aim at it from the side.
std::pair<Vector3, Vector3> RayAt(const Vector3& place, const Vector3& direction) {
  // The place is the middle of the segment. Straight down, it runs from 4 above to 4 below and
  // meets the ground after about 4.05 of 8, a fraction near 0.51; slanted, it covers 16 level and
  // 8 down.
  const Vector3 reach = kUp * 4.0f + (direction.x > 0 ? direction * 8.0f : kZero);
  return {place + reach, place - reach};
}

void RaycastOurs(benchmark::State& state) {
  const OurTerrain terrain;
  Measure(state, [](const Vector3& place, const Vector3& direction) {
    const auto [from, to] = RayAt(place, direction);
    return Physics::Linecast(from, to).has_value();
  });
}

// The plainest nearest hit on the same heights: the cells that the segment crosses, in order from its start,
// and of those that reach its height there, both triangles under the library's test for a ray, until one is
// hit from the front.
std::optional<double> PlainLinecast(const std::vector<float>& heights, const Vector3& from,
                                    const Vector3& to) {
  struct Nearest final : btTriangleRaycastCallback {
    Nearest(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    // What this returns becomes m_hitFraction, so a later triangle counts only when it is hit
    // nearer.
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override { return fraction; }
  } ray(ToBullet(from), ToBullet(to));
  const auto corner = [&](int x, int z) { return btVector3(x, heights[z * (kCells + 1) + x], z); };
  const auto test_cell = [&](int x, int z, float y_in, float y_out) {
    if (x < 0 || z < 0 || x >= kCells || z >= kCells) return;
    const btVector3 near = corner(x, z), far = corner(x + 1, z + 1);
    // Both triangles are wound so that their normals point up, and the filter above drops hits
    // from behind. With the corners reversed, rays from above would find nothing.
    btVector3 left[] = {near, corner(x, z + 1), far}, right[] = {near, far, corner(x + 1, z)};
    const auto [low, high] = std::minmax({near.y(), far.y(), left[1].y(), right[2].y()});
    if (high < std::min(y_in, y_out) || low > std::max(y_in, y_out)) return;
    ray.processTriangle(left, 0, 0);
    ray.processTriangle(right, 0, 0);
  };

  const Vector3 path = to - from;
  int x = FloorToInt(from.x), z = FloorToInt(from.z);
  const int step_x = path.x > 0 ? 1 : -1, step_z = path.z > 0 ? 1 : -1;
  // Fractions of the segment: each_x is what one column takes, next_x where the next border lies.
  // With from.x 30.25 and path.x 16, each_x is 0.0625 and next_x 0.75 * 0.0625, about 0.047.
  // Without motion on an axis its border is at infinity, so a vertical segment tests one cell and
  // ends.
  const float each_x = path.x != 0 ? std::abs(1 / path.x) : kInfinity;
  const float each_z = path.z != 0 ? std::abs(1 / path.z) : kInfinity;
  float next_x = path.x != 0 ? (path.x > 0 ? x + 1 - from.x : from.x - x) * each_x : kInfinity;
  float next_z = path.z != 0 ? (path.z > 0 ? z + 1 - from.z : from.z - z) * each_z : kInfinity;
  for (float entered = 0; entered <= 1;) {
    const float leaves = std::min({next_x, next_z, 1.0f});
    test_cell(x, z, from.y + path.y * entered, from.y + path.y * leaves);
    // Cells come in order along the segment, so the first one hit holds the nearest hit.
    if (ray.m_hitFraction < 1) return ray.m_hitFraction;
    if (next_x < next_z) {
      x += step_x, entered = next_x, next_x += each_x;
    } else {
      z += step_z, entered = next_z, next_z += each_z;
    }
  }
  return std::nullopt;
}

void RaycastFloor(benchmark::State& state) {
  const std::vector<float> heights = Heights();
  Measure(state, [&](const Vector3& place, const Vector3& direction) {
    const auto [from, to] = RayAt(place, direction);
    return PlainLinecast(heights, from, to).has_value();
  });
}

Vector3 Stride(const Vector3& direction) { return direction * 0.2f + kDown * 0.15f; }

void CapsuleMoveOurs(benchmark::State& state) {
  const OurTerrain terrain;
  auto& controller = SceneObject::Create("Walker", terrain.object).AddComponent<CharacterController>();
  controller.SetRadius(kRadius);
  controller.SetHeight(kHeight);
  controller.SetCenter(kUp * (kHeight / 2));
  Measure(state, [&](const Vector3& place, const Vector3& direction) {
    // Set before every move, so that no move starts where the last one ended.
    controller.Object().SetPosition(place);
    return controller.Move(Stride(direction));
  });
}

// One sweep of the same capsule over the same ground, straight from the narrow phase that the controller's
// sweeps use, with no collider lookup, skin or sliding.
void CapsuleMoveFloor(benchmark::State& state) {
  const physics::HeightFieldShape ground(
      MakeAsset<HeightField>(Vector2Int(kCells + 1), Vector2(kCells), Heights()), Vector3(1));
  const physics::Placed target{&ground, btTransform::getIdentity()};
  // Bullet's capsule height is the distance between the centres of its caps: 1.8 - 0.6 = 1.2.
  const btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
  Measure(state, [&](const Vector3& place, const Vector3& direction) {
    const Vector3 motion = Stride(direction);
    const physics::Probe probe{&capsule, ToBullet(place + kUp * (kHeight / 2), kIdentity)};
    return physics::Cast(probe, ToBullet(Normalized(motion)), Length(motion), target).has_value();
  });
}

BENCHMARK(RaycastOurs)->Name("Raycast/ours");
BENCHMARK(RaycastFloor)->Name("Raycast/floor");
BENCHMARK(CapsuleMoveOurs)->Name("CapsuleMove/ours");
BENCHMARK(CapsuleMoveFloor)->Name("CapsuleMove/floor");

}  // namespace
}  // namespace qx
