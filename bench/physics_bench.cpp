#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "engine/math/random.h"
#include "engine/physics/bullet/shape.h"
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

struct BareTerrain {
  BareTerrain() {
    object.setCollisionShape(&shape);
    object.setWorldTransform(ToBullet({kCells / 2, 0, kCells / 2}, kIdentity));
    world.addCollisionObject(&object);
  }

  std::vector<float> heights = Heights();
  btHeightfieldTerrainShape shape{kCells + 1, kCells + 1, heights.data(), -kHighest, kHighest, 1, true};
  btCollisionObject object;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

// Calls `work` with a place just above the ground and a level direction.
template <class Work>
void Measure(benchmark::State& state, Work work) {
  Random random(1);
  std::array<std::pair<Vector3, Vector3>, 256> places;
  for (auto& [place, direction] : places) {
    const float x = random.Range(20.0f, kCells - 20.0f), z = random.Range(20.0f, kCells - 20.0f);
    place = {x, HeightAt(x, z) + 0.05f, z};
    direction = Euler(0, random.Range(0.0f, 360.0f), 0) * kForward;
  }
  work(places[0].first, places[0].second);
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

void RaycastFloor(benchmark::State& state) {
  const BareTerrain terrain;
  Measure(state, [&](const Vector3& place, const Vector3& direction) {
    const auto [from, to] = RayAt(place, direction);
    btCollisionWorld::ClosestRayResultCallback result(ToBullet(from), ToBullet(to));
    terrain.world.rayTest(ToBullet(from), ToBullet(to), result);
    return result.hasHit();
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
    controller.Object().SetPosition(place);
    return controller.Move(Stride(direction));
  });
}

void CapsuleMoveFloor(benchmark::State& state) {
  const BareTerrain terrain;
  const btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
  Measure(state, [&](const Vector3& place, const Vector3& direction) {
    const Vector3 from = place + kUp * (kHeight / 2), to = from + Stride(direction);
    btCollisionWorld::ClosestConvexResultCallback result(ToBullet(from), ToBullet(to));
    terrain.world.convexSweepTest(&capsule, ToBullet(from, kIdentity), ToBullet(to, kIdentity), result);
    return result.hasHit();
  });
}

BENCHMARK(RaycastOurs)->Name("Raycast/ours");
BENCHMARK(RaycastFloor)->Name("Raycast/floor");
BENCHMARK(CapsuleMoveOurs)->Name("CapsuleMove/ours");
BENCHMARK(CapsuleMoveFloor)->Name("CapsuleMove/floor");

}  // namespace
}  // namespace qx
