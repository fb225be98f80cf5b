/*
 * Moves character controllers among boxes, slopes, terrain and other colliders and checks where
 * they end and what they report. The first tests compare positions and flags with numbers worked
 * out from the geometry. The later ones feed the raw bytes of thousands of seeded random moves
 * into a SHA-256 digest, so one differing bit anywhere fails them. In those the order of draws,
 * moves and records is part of the expected figure, and changing any of it changes the digest.
 */
#include "engine/physics/character_controller.h"

#include "engine/base/crypto.h"
#include "engine/graphics/mesh.h"
#include "engine/math/random.h"
#include "engine/physics/bullet/collider_tree.h"
#include "engine/physics/rigid_body.h"
#include "tests/engine/physics_test_scene.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// A capsule 1.8 tall whose centre is 0.9 up, so that the object's position is at its feet. At rest
// on a floor at height 0 the feet are at kSkin, which stands for the controller's default skin
// width: the constructor does not set it.
class CapsuleController : public EngineTest {
 protected:
  static constexpr float kRadius = 0.3f, kSkin = 0.02f;

  CapsuleController() {
    controller_.SetRadius(kRadius);
    controller_.SetHeight(1.8f);
    controller_.SetCenter({0, 0.9f, 0});
  }

  Vector3 Feet() const { return controller_.Object().Position(); }
  void Put(const Vector3& feet) { controller_.Object().SetPosition(feet); }
  // Pressed to the ground. Gives all that it touched.
  CollisionFlags Walk(const Vector3& stride, int strides) {
    // The flags of all strides are joined, so a result of exactly kCollidedBelow proves that not
    // one stride touched a side or the head.
    CollisionFlags flags = 0;
    for (int i = 0; i < strides; ++i) flags |= controller_.Move(stride + kDown * 0.2f);
    return flags;
  }
  // It rises towards +z from the origin.
  static BoxCollider& AddSlope(float degrees) {
    BoxCollider& slope = AddBox(kZero, {20, 1, 40}, {-degrees, 0, 0});
    // Shifting the box down by half its thickness puts its top face through the object's origin,
    // about which it turns. The surface therefore passes through the origin at every angle.
    slope.SetCenter({0, -0.5f, 0});
    return slope;
  }

  CharacterController& controller_ = AddAt<CharacterController>({0, kSkin, 0});
};

TEST_F(CapsuleController, ReportsWhatItTouchesAndKeepsItsSkinClear) {
  AddFloor();
  AddBox({0, 3.5f, 0}, {10, 1, 10});
  AddBox({2.5f, 0, 0}, {1, 10, 10});
  EXPECT_EQ(controller_.Move(kUp * 9.0f), kCollidedAbove);
  EXPECT_EQ(controller_.Move(kRight * 9.0f), kCollidedSides);
  // The wall's face is at x = 2 and the ceiling's underside at y = 3. The head stops a skin below
  // 3, which leaves the feet at 3 - 1.8 - 0.02 = 1.18.
  EXPECT_THAT(Feet(), IsNear(Vector3(2 - kRadius - kSkin, 1.2f - kSkin, 0)));
  EXPECT_FALSE(controller_.IsGrounded());
  // One move far longer than the room is high must still stop at the floor and not pass through
  // it.
  EXPECT_EQ(controller_.Move(kDown * 500.0f), kCollidedBelow);
  EXPECT_NEAR(Feet().y, kSkin, 1e-4f);
  EXPECT_TRUE(controller_.IsGrounded());
  // The ray starts at about 2.52, below the ceiling and above the head, so the controller itself
  // is the first thing that it meets.
  EXPECT_EQ(Physics::Raycast({Feet() + kUp * 2.5f, kDown}).value().collider, &controller_);
  EXPECT_EQ(controller_.Move({NAN, 0, 0}), 0);
}

TEST_F(CapsuleController, PassesTriggersWaterIgnoredLayersAndItsOwnParts) {
  AddAt<BoxCollider>({0, 1, 1}).SetTrigger(true);
  AddAt<BoxCollider>({0, 1, 2}, Physics::kWaterLayer);
  AddAt<BoxCollider>({0, 1, 3}, 7);
  Physics::SetLayersCollide(7, 0, false);
  AddAt<SphereCollider>({0, 1, 0}).Object().SetParent(controller_.Object());
  // A single move of 5 crosses all three boxes, at 1, 2 and 3, while the ball parented to the
  // controller travels inside it. Flags of 0 mean that none of them was touched.
  EXPECT_EQ(controller_.Move({0, 0, 5}), 0);
  EXPECT_THAT(Feet(), IsNear(Vector3(0, kSkin, 5)));
}

TEST_F(CapsuleController, ClimbsStairsAlongAWall) {
  AddFloor();
  AddBox({1, 0, 0}, {1, 20, 40});
  // Eight steps, each 0.25 high and 0.3 deep: the first edge is at z = 1, the last at 3.1, and the
  // top is at 8 * 0.25 = 2.
  for (int i = 0; i < 8; ++i) AddBox({0, 0.125f + 0.25f * i, 11 + 0.3f * i}, {6, 0.25f, 20});
  for (float pace : {0.02f, 0.2f}) {
    Put({0, kSkin, 0});
    // Both paces add up to 5 along z, in 250 strides or in 25. The sideways part would lead to x =
    // 2.5, but the wall's face at 0.5 holds the capsule at 0.18 without costing it any way
    // forward.
    Walk(Vector3(0.5f, 0, 1) * pace, static_cast<int>(5 / pace));
    EXPECT_THAT(Feet(), IsNear(Vector3(0.5f - kRadius - kSkin, 2 + kSkin, 5), 0.01f)) << pace;
  }
}

TEST_F(CapsuleController, StopsAtAHighStepAndAtOneWithoutHeadroom) {
  AddFloor();
  AddBox({0, 0.175f, 2}, {2, 0.35f, 2});
  AddBox({0, 0.1f, -2}, {2, 0.2f, 2});
  // The underside is at 1.9, enough for the capsule on the floor. Above the step of 0.2 only 1.7
  // remains, so a step that is low enough to climb must still stop it.
  AddBox({0, 2.4f, -2}, {2, 1, 4});
  for (float way : {1.0f, -1.0f}) {
    // 40 strides make 4, far past either step, whose faces are at z = 1 and z = -1. The second
    // walk starts from where the first was stopped.
    EXPECT_TRUE(Walk({0, 0, 0.1f * way}, 40) & kCollidedSides);
    EXPECT_LT(std::abs(Feet().z), 0.85f);
    EXPECT_LT(Feet().y, 0.1f);
  }
}

TEST_F(CapsuleController, WalksUpAndStandsStillOnSlopesWithinTheLimitOnly) {
  AddFloor();
  BoxCollider& gentle = AddSlope(40);
  Put({0, kSkin, -1});
  EXPECT_EQ(Walk({0, 0, 0.1f}, 50), kCollidedBelow);
  // 50 strides of 0.1 from -1 end at 4: the climb takes nothing off the way forward. The 500
  // presses that follow must not make it creep downhill.
  EXPECT_NEAR(Feet().z, 4, 1e-3f);
  const Vector3 stand = Feet();
  Walk(kZero, 500);
  EXPECT_THAT(Feet(), IsNear(stand));

  gentle.SetEnabled(false);
  AddSlope(50);
  Put({0, kSkin, -1});
  Walk({0, 0, 0.1f}, 100);
  EXPECT_LT(Feet().y, 0.1f);
  // At z = 4 the slope of 50 degrees is about 4.77 high, so the capsule starts above it, is
  // pressed onto it and has to slide all the way to the floor.
  Put({0, 6, 4});
  Walk(kZero, 100);
  EXPECT_NEAR(Feet().y, kSkin, 1e-3f) << "it slides down";
}

TEST_F(CapsuleController, ComesToRestInAnAcuteCornerAndLeavesIt) {
  AddFloor();
  for (float side : {-1.0f, 1.0f})
    AddBox({0, 0, 5}, {1, 10, 20}, {0, -10 * side, 0}).SetCenter({side / 2, 0, 0});
  Walk({0.03f, 0, 0.2f}, 40);
  const Vector3 wedged = Feet();
  // The walls meet at z = 5, each 10 degrees off the z axis. A circle of radius 0.32 between them
  // stops 0.32 / sin(10°), about 1.84, short of the corner, so near z = 3.16.
  EXPECT_NEAR(wedged.z, 5 - (kRadius + kSkin) / std::sin(10 * kDegreesToRadians), 0.01f);
  for (int i = 0; i < 50; ++i) {
    // Pushing left and right in turn must not shake it out of place, nor let it gain a little with
    // each stride.
    Walk({i % 2 ? 0.03f : -0.03f, 0, 0.2f}, 1);
    ASSERT_THAT(Feet(), IsNear(wedged));
  }
  // Ten strides of 0.2 straight back must count in full, so the walls do not hold on to it.
  Walk({0, 0, -0.2f}, 10);
  EXPECT_NEAR(Feet().z, wedged.z - 2, 1e-3f);
}

TEST_F(CapsuleController, CrossesSeamsBetweenCollidersAndTilesAtFullSpeed) {
  // Floor and wall are rows of boxes 1 long, with a seam at each whole z. Near 3000 neighbouring
  // floats are about 0.00024 apart, so rounding weighs more here than at the origin.
  for (int i = 0; i < 10; ++i) {
    AddBox({3000, -0.5f, 2990.5f + i}, {4, 1, 1});
    AddBox({3001, 1, 2990.5f + i}, {1, 2, 1});
  }
  for (float z : {3000.0f, 3008.0f}) AddTerrain({2996, z}, 8, [](Vector2 p) { return (p.y - 3000) / 4; });
  Put({3000.18f, kSkin, 2991});
  Walk({0.0625f, 0, 0.125f}, 64);
  EXPECT_THAT(Feet(), IsNear(Vector3(3000.18f, kSkin, 2999), 0.02f));
  const float start = Feet().z;
  // 120 strides of 0.125 lead from 2999 to 3014, over the seam from boxes to terrain at 3000 and
  // the one between the two tiles at 3008. An edge taken for a wall would add kCollidedSides or
  // cost distance.
  EXPECT_EQ(Walk({-0.01f, 0, 0.125f}, 120), kCollidedBelow);
  EXPECT_NEAR(Feet().z, start + 15, 0.01f);
}

TEST_F(CapsuleController, GetsOutOfGeometryThatItStartsIn) {
  AddTerrain({-8, -8}, 16, [](Vector2) { return 0.0f; });
  AddBox({3, 2, 0}, {2, 8, 8});
  // The first start is inside the skin alone, the second has the capsule half sunk in the terrain,
  // and the third is in the ground and 0.2 past the box's face at x = 2. One move has to free it
  // each time.
  const struct {
    Vector3 start, end;
  } cases[] = {{{0, 0, 0}, {0, kSkin, 0}},
               {{0.2f, -0.9f, 0.3f}, {0.2f, kSkin, 0.3f}},
               {{2.2f, -0.1f, 0}, {2 - kRadius - kSkin, kSkin, 0}}};
  for (const auto& [start, end] : cases) {
    Put(start);
    Walk(kZero, 1);
    EXPECT_THAT(Feet(), IsNear(end, 0.01f));
  }
}

TEST_F(CapsuleController, NeverEndsInsideAnythingInAJumble) {
  Random random(7);
  AddTerrain({-16, -16}, 32, [](Vector2 p) { return Length(p) / 4 + std::sin(p.x) * std::cos(p.y) - 1; });
  for (int i = 0; i < 40; ++i) {
    // A box's corners reach about 1.15 from its middle, so a distance of at least 3 leaves the
    // start at the centre clear.
    const Vector2 place = Normalized(random.InsideUnitCircle()) * random.Range(3.0f, 9.0f);
    AddBox({place.x, random.Range(0.0f, 2.0f), place.y}, {2, 0.5f, 1}, random.InsideUnitSphere() * 180.0f);
  }
  // On a layer of its own the controller is left out of the overlap query below, which asks for
  // layer 0.
  controller_.Object().SetLayer(1);
  Vector3 stride;
  for (int i = 0; i < 20000; ++i) {
    // A new direction every 20 moves, with a pull towards the centre that grows with distance: 10
    // away it is 0.2 a move. This keeps the walk among the boxes.
    if (i % 20 == 0) stride = random.InsideUnitSphere() * 0.4f - Flattened(Feet()) * 0.02f;
    Walk(stride, 1);
    std::array<Handle<Collider>, 1> found;
    // The query uses the bare radius without the skin, with the ends of its segment at the centres
    // of the capsule's two round ends.
    ASSERT_EQ(Physics::OverlapCapsule({Feet() + kUp * 0.3f, Feet() + kUp * 1.5f, kRadius}, found, MaskOf(0)),
              0)
        << i;
    // The terrain's formula cannot go below 0 - 1 - 1 = -2, so feet lower than that have left the
    // ground.
    ASSERT_GT(Feet().y, -2) << i;
  }
}

// Positions reach the server, so a move must come out the same to the bit however its queries are made. Many
// moves, with random settings, among every kind of collider: terrain with holes, turned and scaled, far from
// the origin; boxes, balls, capsules, meshes and hulls; a kinematic body that moves between them, and
// another controller. The figure was taken from a controller whose every query looked afresh.
TEST_F(CapsuleController, MovesTheSameToTheBitAmongEveryKindOfCollider) {
  // Drawn one at a time, since the order in which arguments are evaluated differs between compilers.
  Random random(40);
  const auto draw = [&](const Vector3& min, const Vector3& max) {
    const float x = random.Range(min.x, max.x), y = random.Range(min.y, max.y);
    return Vector3(x, y, random.Range(min.z, max.z));
  };
  const auto add_ground = [&](const Vector3& origin) {
    // Bumps on a tilt, with no function whose last bit may differ between machines.
    std::vector<float> bumps(25 * 25);
    for (float& bump : bumps) bump = random.Range(-0.6f, 0.6f);
    // The heights refer to `bumps`, so they may be read only while add_ground runs. Corners are
    // whole numbers, which keeps the subtraction exact and lets the truncation pick the intended
    // entry, even at 3000.
    const auto bumpy = [&bumps](const Vector2& corner) {
      return [&bumps, corner](Vector2 p) {
        const Vector2 cell = p - corner;
        return bumps[static_cast<int>(cell.y) * 25 + static_cast<int>(cell.x)] + cell.x * 0.05f;
      };
    };
    std::vector<uint8_t> holes(24 * 24);
    for (int i = 0; i < 12; ++i) holes[random.Range(0, 24 * 24)] = 1;
    const Vector2 corner(origin.x - 12, origin.z - 12);
    AddTerrain(corner, 24, bumpy(corner), std::move(holes));
    TerrainCollider& turned = AddTerrain({0, 0}, 8, bumpy({0, 0}));
    turned.Object().SetPosition(origin + Vector3(-20, -0.5f, -4));
    turned.Object().SetEulerAngles({0, 30, 4});
    turned.Object().SetLocalScale({1.5f, 0.8f, 1.25f});
    for (int i = 0; i < 6; ++i) AddBox(origin + Vector3(4, 0.15f * i, -6 + 0.28f * i), {3, 0.3f, 2.5f});
    AddBox(origin + Vector3(-4, 1, 5), {0.5f, 3, 8}, {0, 25, 0});
    AddBox(origin + Vector3(0, -0.2f, 8), {6, 1, 6}, {-35, 10, 0});
    // A tilted ceiling with its underside near 1.85. With scales from 0.7 to 1.3 the controller is
    // 1.26 to 2.34 tall, so it fits below in some rounds and not in others.
    AddBox(origin + Vector3(-5, 2.1f, -5), {9, 0.5f, 9}, {3, 0, 2});
    for (int i = 0; i < 10; ++i) {
      const Vector3 place = origin + draw({-10, -0.5f, -10}, {10, 1, 10});
      switch (i % 5) {
        case 0:
          AddBox(place, {1, 0.6f, 1.4f}, draw(Vector3(-90), Vector3(90)));
          break;
        case 1:
          AddAt<SphereCollider>(place).SetRadius(0.7f);
          break;
        case 2:
          AddAt<CapsuleCollider>(place).Object().SetEulerAngles({80, 20, 0});
          break;
        default: {
          auto& mesh = AddAt<MeshCollider>(place);
          mesh.SetSharedMesh(Mesh::Of(i % 5 == 3 ? Primitive::Sphere : Primitive::Cube));
          // Of the mesh colliders, at i = 3, 4, 8 and 9, the last alone is a convex hull; the
          // others keep their triangles.
          mesh.SetConvex(i == 9);
          mesh.Object().SetLocalScale({1.5f, 0.7f, 1.5f});
          mesh.Object().SetEulerAngles({0, 40, 10});
        }
      }
    }
  };
  const Vector3 origins[] = {{0, 0, 0}, {3000, 2, -2500}};
  for (const Vector3& origin : origins) add_ground(origin);
  BoxCollider& lift = AddBox(kZero, {2, 0.4f, 2});
  lift.Object().AddComponent<RigidBody>().SetKinematic(true);
  auto& other = AddAt<CharacterController>(kZero);
  other.SetRadius(0.4f);
  other.SetHeight(1.2f);
  other.SetCenter({0, 0.6f, 0});
  Physics::SyncTransforms();

  Digest moves(Digest::Kind::Sha256);
  const auto record = [&](const auto& value) {
    // Bytes go in as they lie in memory, so 0 and -0 count as different. Types with padding must
    // not be passed, as its content is not defined.
    moves.Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
  };
  for (int i = 0; i < 3000; ++i) {
    // Twelve rounds of 250 moves, taking turns at the two grounds, each with settings and a scale
    // of its own.
    if (i % 250 == 0) {
      const Vector3& origin = origins[i / 250 % 2];
      Put(origin + draw({-8, 3, -8}, {8, 3, 8}));
      controller_.skin_width = random.Range(0.0f, 0.05f);
      controller_.step_offset = random.Range(0.0f, 0.5f);
      controller_.slope_limit = random.Range(20.0f, 70.0f);
      controller_.Object().SetLocalScale(Vector3(random.Range(0.7f, 1.3f)));
      other.Object().SetPosition(origin + draw({-3, 1, -3}, {3, 1, 3}));
    }
    if (i % 7 == 0) {
      // The lift may land right in the controller, so that some moves start inside a collider.
      lift.Object().SetPosition(Feet() + draw({-1.5f, -1, -1.5f}, {1.5f, 0.5f, 1.5f}));
      other.Move(draw({-0.5f, -0.8f, -0.5f}, {0.5f, 0.2f, 0.5f}));
      Physics::SyncTransforms();
    }
    const float reach = random.Value() < 0.1f ? 2.0f : 0.3f;
    Vector3 stride = draw(Vector3(-reach), Vector3(reach));
    if (random.Value() < 0.7f) stride.y = -std::abs(stride.y) - 0.1f;
    if (random.Value() < 0.05f) stride = kZero;
    // Now and then inside a search of the surroundings that some other query has opened.
    std::optional<Physics::Neighbourhood> opened;
    // The size is drawn from 0 upwards, so some of these searches are too small for the move,
    // which must come out the same all the same.
    if (i % 13 == 0) opened.emplace(Bounds{Feet(), Vector3(random.Range(0.0f, 6.0f))}, kAllLayers);
    const CollisionFlags flags = controller_.Move(stride);
    opened.reset();
    record(Feet());
    record(flags);
    record(controller_.IsGrounded());
    // Holes and outer edges let it fall. It is put back at the first ground whichever one the
    // round began at, and after the records, so the fall is in the digest too.
    if (Feet().y < -50) Put(origins[0] + kUp * 3.0f);
  }
  EXPECT_EQ(ToHex(moves.Finish()), "35644ac53af081ae70b80b7bbf305181fc303ad852231788beff3db28d9fc5e9");
}

// What a move leaves where other queries see it must be the same to the bit too: the proxy's box and pose,
// and the object's pose under a parent. A walker under the terrain and another at the top, on bumpy ground
// with a few solids, now and then set down elsewhere between moves. The figure was taken from a controller
// whose pose was made in full.
class ControllerPlacement : public EngineTest {};

TEST_F(ControllerPlacement, LeavesTheSameBitsWhereQueriesAndTheSceneSeeThem) {
  Random random(7);
  constexpr int kCells = 64;
  std::vector<float> bumps((kCells + 1) * (kCells + 1));
  for (float& bump : bumps) bump = random.Range(-0.4f, 0.4f);
  const auto height = [&bumps](Vector2 p) {
    return bumps[static_cast<int>(p.y) * (kCells + 1) + static_cast<int>(p.x)] + p.x * 0.03f;
  };
  TerrainCollider& terrain = AddTerrain({0, 0}, kCells, height);
  AddBox({30, 1.5f, 30}, {3, 1.2f, 3}, {0, 20, 0});
  AddBox({34, 2, 30}, {0.5f, 4, 6}, {0, 0, 10});
  AddAt<SphereCollider>({26, 1.5f, 32}).SetRadius(0.8f);
  auto& under = SceneObject::Create("Walker", terrain.Object()).AddComponent<CharacterController>();
  under.SetRadius(0.3f);
  under.SetHeight(1.8f);
  under.SetCenter(kUp * 0.9f);
  auto& top = AddAt<CharacterController>({30, 5, 30});
  Physics::SyncTransforms();

  Digest moves(Digest::Kind::Sha256);
  const auto record = [&](const auto& value) {
    moves.Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
  };
  for (int i = 0; i < 6000; ++i) {
    // Two moves in three go to the walker under the terrain. It is set down before the first of
    // them, so the second starts from what the first left behind.
    CharacterController& controller = i % 3 == 2 ? top : under;
    if (i % 3 == 0) {
      const float x = random.Range(8.0f, kCells - 8.0f), z = random.Range(8.0f, kCells - 8.0f);
      // The height is that of the nearest lower grid corner, not of the surface at the point
      // itself. With the random offset the walker starts in, on or above the ground.
      controller.Object().SetPosition({x, height({x, z}) + random.Range(-0.3f, 0.3f), z});
    }
    // As 500 is no multiple of 3, the new settings reach both walkers over time: move 0 changes
    // the one under the terrain, move 500 the one at the top.
    if (i % 500 == 0) {
      controller.skin_width = random.Range(0.0f, 0.05f);
      controller.step_offset = random.Range(0.0f, 0.5f);
      controller.slope_limit = random.Range(20.0f, 70.0f);
    }
    if (i % 1000 == 999) {
      const float x = random.Range(24.0f, 36.0f);
      top.Object().SetPosition({x, 5, random.Range(24.0f, 36.0f)});
    }
    const Vector3 direction = Euler(0, random.Range(0.0f, 360.0f), 0) * kForward;
    const float reach = random.Range(0.0f, 0.6f);
    const Vector3 motion = i % 17 == 0 ? kZero : direction * reach + kDown * random.Range(-0.2f, 0.4f);
    record(controller.Move(motion));
    record(controller.IsGrounded());
    record(controller.Object().Position());
    record(controller.Object().LocalPosition());
    const physics::Proxy& proxy = controller.GetProxy();
    for (const btVector3& v : {proxy.bounds.min, proxy.bounds.max, proxy.Target().pose.getOrigin()}) {
      // Axis by axis, since a btVector3 holds a fourth number that is no part of the position. The
      // rows of the turn are taken likewise.
      for (int axis = 0; axis < 3; ++axis) record(v[axis]);
    }
    const btMatrix3x3& turn = proxy.Target().pose.getBasis();
    for (int row = 0; row < 3; ++row) {
      for (int axis = 0; axis < 3; ++axis) record(turn[row][axis]);
    }
  }
  EXPECT_EQ(ToHex(moves.Finish()), "452be212a274a9af96dbb62a9d8346fcdd1d6b8d1dc1b1812f559e191d1db052");
}

// A move right after the controller's size or scale has changed, before anything has placed it again, goes by
// the new shape: its box and the queries near it are those of the shape that it moves with, not of the one
// that queries last saw. The figure was taken from moves whose box was measured from the shape in every move.
TEST_F(ControllerPlacement, MovesWithTheShapeItWasGivenSinceItWasLastPlaced) {
  Random random(11);
  constexpr int kCells = 32;
  std::vector<float> bumps((kCells + 1) * (kCells + 1));
  for (float& bump : bumps) bump = random.Range(-0.5f, 0.5f);
  AddTerrain({0, 0}, kCells, [&bumps](Vector2 p) {
    return bumps[static_cast<int>(p.y) * (kCells + 1) + static_cast<int>(p.x)] + p.y * 0.04f;
  });
  AddBox({16, 1, 20}, {6, 0.4f, 2}, {0, 15, 0});
  AddBox({20, 1, 12}, {0.5f, 4, 8});
  auto& walker = AddAt<CharacterController>({16, 2, 16});
  Physics::SyncTransforms();

  Digest moves(Digest::Kind::Sha256);
  const auto record = [&](const auto& value) {
    moves.Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
  };
  for (int i = 0; i < 2000; ++i) {
    // One property changes before every fourth move, with no SyncTransforms in between, so the
    // move itself has to notice. The height can be drawn below twice the radius, and such shapes
    // are part of the figure too.
    if (i % 4 == 0) {
      switch (random.Range(0, 4)) {
        case 0:
          walker.SetRadius(random.Range(0.1f, 0.8f));
          break;
        case 1:
          walker.SetHeight(random.Range(0.2f, 2.5f));
          break;
        case 2:
          walker.SetCenter(kUp * random.Range(0.0f, 1.2f));
          break;
        default:
          walker.Object().SetLocalScale(Vector3(random.Range(0.5f, 1.6f)));
      }
    }
    const Vector3& feet = walker.Object().Position();
    // Keeps the walker at least 4 from the terrain's edges and brings it back after a fall. Draws
    // here depend on where it goes, so one differing move can change all that follow.
    if (i % 150 == 0 || feet.x < 4 || feet.x > kCells - 4 || feet.z < 4 || feet.z > kCells - 4 ||
        feet.y < -5) {
      const float x = random.Range(8.0f, kCells - 8.0f);
      walker.Object().SetPosition({x, 2.5f, random.Range(8.0f, kCells - 8.0f)});
    }
    const Vector3 direction = Euler(0, random.Range(0.0f, 360.0f), 0) * kForward;
    const float reach = random.Range(0.0f, 0.8f);
    record(walker.Move(direction * reach + kDown * random.Range(0.0f, 0.5f)));
    record(walker.IsGrounded());
    record(walker.Object().Position());
    const physics::Proxy& proxy = walker.GetProxy();
    // The box is what a stale shape would get wrong, so it is recorded after each move together
    // with the position.
    for (const btVector3& v : {proxy.bounds.min, proxy.bounds.max}) {
      for (int axis = 0; axis < 3; ++axis) record(v[axis]);
    }
  }
  EXPECT_EQ(ToHex(moves.Finish()), "b827f49d258bb4c9a983294dcbde05de8708c8c27626b26f15d569d5bec665f3");
}

}  // namespace
}  // namespace qx
