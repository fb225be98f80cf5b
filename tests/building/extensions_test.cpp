/*
 * Checks the geometry helpers beneath building: snapping to a grid, overlap of turned boxes,
 * physics queries that return components, adding colliders and bodies, and measuring bounds. The
 * grid and box tests are pure arithmetic and need no fixture; the others place real objects in the
 * scene. Two pieces of shared state matter to callers: sphere queries reuse a single result list,
 * and the global trigger setting affects some queries but not others.
 */
#include "building/extensions/building_box.h"
#include "building/extensions/math_extension.h"
#include "building/extensions/physic_extension.h"
#include "building/extensions/scene_object_extension.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/rigid_body.h"
#include "tests/building/building_test.h"

namespace qx {
namespace {

using namespace Building::Extensions;
using BuildingGeometry = BuildingTest;

TEST(GridSnapping, SendsHalvesToTheEvenStep) {
  // In steps of 0.5 these are 0.5, 1.5 and -0.5, which round to the even 0, 2 and 0, giving 0, 1
  // and 0.
  EXPECT_EQ(MathExtension::PositionToGridPosition(0.5f, 0, {0.25f, 0.75f, -0.25f}), Vector3(0, 1, 0));
  // The offset is taken off before rounding and added back after: 3 - 0.5 = 2.5 rounds to 2 and
  // returns as 2.5.
  EXPECT_EQ(MathExtension::PositionToGridPosition(1, 0.5f, {3, -1, 0.4f}), Vector3(2.5f, -1.5f, 0.5f));
  // Here the axis is rounded as it stands, then scaled and shifted: 3.5 gives 4 × 2 + 1 = 9, and
  // 2.5 gives 2 × 2 + 1 = 5.
  EXPECT_EQ(MathExtension::ConvertToGrid(2, 1, 3.5f), 9) << "the axis is not divided by the size first";
  EXPECT_EQ(MathExtension::ConvertToGrid(2, 1, 2.5f), 5);
}

TEST(OrientedBoxes, OverlapUnlessAnAxisSeparatesThem) {
  // Half sizes, so two unturned cubes touch at a distance of exactly 1, which still counts as
  // overlap.
  const Vector3 cube(0.5f);
  const Quaternion turned = AngleAxis(45, kUp);
  const struct {
    Vector3 other_center;
    Quaternion other_rotation;
    bool overlap;
  } cases[] = {
      {{1, 0, 0}, kIdentity, true},                                  // Faces that touch.
      {{1.001f, 0, 0}, kIdentity, false}, {kZero, kIdentity, true},  // Itself.
      {{1.2f, 0, 0}, turned, true},                                  // The corner reaches 0.5 + 0.707.
      {{1.21f, 0, 0}, turned, false},
  };
  for (const auto& [other_center, other_rotation, overlap] : cases) {
    SCOPED_TRACE(fmt::format("{}", other_center));
    EXPECT_EQ(BuildingBox::BuildingBoxIntersect(kZero, cube, kIdentity, other_center, cube, other_rotation),
              overlap);
  }
}

TEST(OrientedBoxes, BarsThatOnlyACrossAxisSeparatesAreApartAndTheSameBarsMovedTogetherMeet) {
  // Bars along x and z, tilted so that they cross over one another in x-z without touching.
  BuildingBox a{{0, 0, 0}, AngleAxis(20, kForward), {2, 0.05f, 0.05f}};
  BuildingBox b{{0, 0.4f, 0}, AngleAxis(-20, kRight), {0.05f, 0.05f, 2}};
  // Along either bar's own upward axis the centres are 0.4 × cos 20° ≈ 0.38 apart, yet the other
  // bar reaches 2 × sin 20° × cos 20° ≈ 0.64, so the face directions show no gap. Only the axis
  // perpendicular to both lengths does; a test limited to face directions would report a hit.
  EXPECT_FALSE(BuildingBox::BuildingBoxIntersect(a, b));
  b.center.y = 0;
  EXPECT_TRUE(BuildingBox::BuildingBoxIntersect(a, b));
}

TEST_F(BuildingGeometry, ABoxQueryListsAPieceOnceAndASphereQueryOnceForEachCollider) {
  PieceBehaviour& piece = Piece(kZero);
  // With the piece's own box this makes three colliders that all lead to the same PieceBehaviour,
  // found on the parent for these two.
  for (const float x : {-0.8f, 0.8f}) {
    SceneObject& part = SceneObject::Create("Part", &piece.Object());
    part.SetLocalPosition({x, 0, 0});
    part.SetLayer(GameLayer::LAYER_PIECE);
    part.AddComponent<BoxCollider>().SetSize(Vector3(0.2f));
  }
  const LayerMask pieces = MaskOf(GameLayer::LAYER_PIECE);
  EXPECT_EQ(PhysicExtension::GetNeighborsTypeByBox<PieceBehaviour>(kZero, kOne, kIdentity, pieces, 1).size(),
            1u);
  // The result is a reference to a reused list with an empty entry after the last hit. Readers
  // must stop at that entry and not rely on the list's size.
  const auto& touched = PhysicExtension::GetNeighborsTypeBySphere<PieceBehaviour>(kZero, 1, pieces, 1);
  EXPECT_EQ(touched[0], &piece);
  EXPECT_EQ(touched[2], &piece);
  EXPECT_FALSE(touched[3]) << "the list ends after three";
  EXPECT_TRUE(PhysicExtension::CheckSphereAndTargetIntersect(&piece, kZero, 1, pieces, 1));

  // A later query with fewer results ends the shared list where it ends.
  const auto& fewer =
      PhysicExtension::GetNeighborsTypeBySphere<PieceBehaviour>({0.8f, 0, 0}, 0.05f, pieces, 1);
  // Both names refer to one list, so the earlier results are already overwritten. Copy what is
  // needed before running another sphere query.
  EXPECT_EQ(&fewer, &touched);
  // The sphere covers x from 0.75 to 0.85 and touches just the right-hand part; the piece's own
  // box ends at 0.5.
  EXPECT_EQ(fewer[0], &piece);
  EXPECT_FALSE(fewer[1]);
  EXPECT_FALSE(PhysicExtension::CheckSphereAndTargetIntersect(&piece, {5, 0, 0}, 1, pieces, 1));
}

TEST_F(BuildingGeometry, ABoxQueryFindsTriggersWhateverTheGlobalSetting) {
  SceneObject& object = SceneObject::Create("Trigger");
  object.AddComponent<SphereCollider>().SetTrigger(true);
  Physics::queries_hit_triggers = false;
  // The last argument 0 leaves triggers to the query's default, and the box query then includes
  // them even though the global setting is off. With 1 it skips them.
  EXPECT_EQ(PhysicExtension::GetNeighborsTypeByBox<Collider>(kZero, kOne, kIdentity, kAllLayers, 0).size(),
            1u);
  EXPECT_FALSE(Physics::queries_hit_triggers) << "the setting is put back";
  EXPECT_TRUE(
      PhysicExtension::GetNeighborsTypeByBox<Collider>(kZero, kOne, kIdentity, kAllLayers, 1).empty());
  EXPECT_FALSE(PhysicExtension::GetNeighborsTypeBySphere<Collider>(kZero, 1, kAllLayers, 0)[0])
      << "a sphere query follows the setting";
  // The setting is static and outlives this test, so it must not be left off. The checks above are
  // EXPECTs, which let the test run on to this line after a failure.
  Physics::queries_hit_triggers = true;
  EXPECT_TRUE(PhysicExtension::GetNeighborsTypeBySphere<Collider>(kZero, 1, kAllLayers, 0)[0]);
}

TEST_F(BuildingGeometry, CollidersAreAddedOnlyToObjectsWithoutARigidBody) {
  SceneObject& free = SceneObject::Create("Free");
  SphereCollider* sphere = SceneObjectExtension::AddSphereCollider(&free, 2, {0, 1, 0}, true, 61);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(std::tuple(sphere->Radius(), sphere->Center(), sphere->IsTrigger()), std::tuple(2.0f, kUp, true));

  SceneObject& body = SceneObject::Create("Body");
  RigidBody* rigid = SceneObjectExtension::AddRigibody(&body, false, true, 10, 0);
  ASSERT_TRUE(rigid);
  EXPECT_TRUE(rigid->IsKinematic());
  // An object that already has a body gets that same body back, not a second one.
  EXPECT_EQ(SceneObjectExtension::AddRigibody(&body, true, false, 10, 0), rigid);
  // Refused with null because of the body; callers have to check the result before using it.
  EXPECT_FALSE(SceneObjectExtension::AddSphereCollider(&body, 1, kZero, true, 61));
  EXPECT_FALSE(SceneObjectExtension::AddBoxCollider(&body, kOne, kZero, true, 61));
  EXPECT_FALSE(SceneObjectExtension::AddBoxCollider(nullptr, kOne, kZero, true, 61));
}

TEST_F(BuildingGeometry, ALocalBoxKeepsItsSizeInTheWorld) {
  SceneObject& object = SceneObject::Create("Turned");
  object.SetPosition({1, 2, 3});
  object.SetRotation(AngleAxis(90, kUp));
  object.SetLocalScale(Vector3(2));
  const Bounds world = MathExtension::ConvertBoundsToWorld(&object, {{1, 0, 0}, {1, 2, 3}});
  // The centre takes the full transform: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and
  // moves to (1, 2, 1). The extents are neither scaled nor turned, so the result does not enclose
  // a scaled object.
  EXPECT_THAT(world.center, IsNear(Vector3(1, 2, 1)));
  EXPECT_EQ(world.extents, Vector3(1, 2, 3));
  // Without an object the box comes back in its local coordinates.
  EXPECT_EQ(MathExtension::ConvertBoundsToWorld(nullptr, {{1, 0, 0}, kOne}).center, kRight);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(BuildingGeometry, MeasureTheMeshesOfAnObjectAtRest) {
  SceneObject& object = SceneObject::Create("Measured");
  object.SetPosition({10, 0, 0});
  object.SetRotation(AngleAxis(45, kUp));
  object.SetLocalScale(Vector3(3));
  MeshRenderer::Create(Mesh::Of(Primitive::Cube), {}, &object);  // One metre at the object's origin.
  MeshRenderer& offset = MeshRenderer::Create(Mesh::Of(Primitive::Cube), {}, &object);
  offset.Object().SetLocalPosition({1.04f, 0, 0});
  // A mesh on the object itself, the only one GetParentBounds counts. GetChildsBounds takes in the
  // offset child as well.
  object.AddComponent<MeshRenderer>().mesh = Mesh::Of(Primitive::Cube);

  const Bounds all = MathExtension::GetChildsBounds(object);
  // The cubes span x from -0.5 to 1.04 + 0.5 = 1.54, so the centre is 0.52 and the half width
  // 1.02. The object's position of 10 does not enter.
  EXPECT_THAT(all.center, IsNear(Vector3(0.52f, 0, 0)));
  EXPECT_THAT(all.extents, IsNear(Vector3(1.02f, 0.5f, 0.5f))) << "unrotated and unscaled";
  const Bounds own = MathExtension::GetParentBounds(object);
  EXPECT_THAT(own.extents, IsNear(Vector3(0.5f)));
  // Measuring happens as if the object were unturned and unscaled, so its scale and rotation have
  // to be the same afterwards as before.
  EXPECT_EQ(object.LocalScale(), Vector3(3)) << "put back";
  EXPECT_THAT(object.Rotation() * kForward, IsNear(AngleAxis(45, kUp) * kForward));
}

}  // namespace
}  // namespace qx
