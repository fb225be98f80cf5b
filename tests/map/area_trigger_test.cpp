/*
 * Checks that a map area builds one trigger volume from its bounds and reports to the scripts when
 * the local character enters it. The first test builds areas directly and inspects their
 * colliders; the second walks a character through a sphere, then calls the trigger handler by hand
 * with colliders it should pass over.
 */
#include "engine/physics/character_controller.h"
#include "map/map_area_trigger.h"
#include "movement/common/common_move_controller.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

using MapAreas = UnitsTest;

TEST_F(MapAreas, TakeTheShapeOfTheirBoundsOnTheInterfaceLayerAndBuildOneVolume) {
  const Bounds bounds = Bounds::FromSize({1, 2, 3}, {10, 2, 4});
  // Shape 1 gives a box, 2 a sphere, and 3 neither of them.
  for (const int shape : {1, 2, 3}) {
    SCOPED_TRACE(shape);
    SceneObject& object = SceneObject::Create("Area");
    auto& area = object.AddComponent<MapAreaTrigger>();
    area.ShapeType = static_cast<MapAreaTriggerShapeType>(shape);
    area.AreaBounds = bounds;
    area.Init();  // As a tile builds it; it is built again when it starts.
    Step();
    EXPECT_EQ(object.Layer(), GameLayer::LAYER_UI3D);
    // Building twice must still leave one collider, so the count is compared exactly.
    EXPECT_EQ(object.GetComponents<BoxCollider>().size(), shape == 1 ? 1u : 0u);
    EXPECT_EQ(object.GetComponents<SphereCollider>().size(), shape == 2 ? 1u : 0u);
    if (const auto box = object.GetComponent<BoxCollider>()) {
      EXPECT_TRUE(box->IsTrigger());
      EXPECT_EQ(box->Center(), bounds.center);
      EXPECT_EQ(box->Size(), bounds.Size());
    }
    if (const auto sphere = object.GetComponent<SphereCollider>()) {
      EXPECT_TRUE(sphere->IsTrigger());
      EXPECT_EQ(sphere->Center(), bounds.center);
      // The whole width of 10 becomes the radius, not half of it.
      EXPECT_EQ(sphere->Radius(), 10) << "the x of the size";
    }
    object.DestroyNow();
  }
}

TEST_F(MapAreas, TellTheScriptsEachTimeTheLocalCharacterWalksIn) {
  Slab({0, -0.5f, 0}, {100, 1, 100});
  Script(
      "require('Unit.Units').CreateLocalPlayer{roleId = '1', objectId = 1, position = Vector3.New(0, 0, 0)}");
  LocalCharactor& player = Load(*Units().GetLocalPlayer());
  Charactor& remote = Character(2, {20, 0, 0});
  SceneObject& object = SceneObject::Create("Area");
  // With a size of 1 the sphere reaches from z = 3 to z = 5, on the way of a character starting at
  // z = 0.
  object.SetPosition({0, 1, 4});
  auto& area = object.AddComponent<MapAreaTrigger>();
  area.ShapeType = MapAreaTriggerShapeType::Sphere;
  area.AreaID = 7;
  area.AreaBounds = Bounds::FromSize(kZero, Vector3(1));
  area.Init();
  Listen("enteredArea", 1);

  // Forwards through it, back out, and in again.
  const auto walk = [&](ControlEvent begin, ControlEvent end, int frames) {
    player.GetController<CommonMoveController>()->Move(begin, 100);
    for (int frame = 0; frame < frames; ++frame) Step();
    player.GetController<CommonMoveController>()->Move(end, 100);
    // Twenty more frames let him come to rest before the next walk begins.
    for (int frame = 0; frame < 20; ++frame) Step();
  };
  walk(ControlEvent::ForwardBegin, ControlEvent::ForwardEnd, 150);
  ASSERT_GT(player.Position().z, 6) << "he walked through it";
  walk(ControlEvent::BackwardBegin, ControlEvent::BackwardEnd, 150);
  // One report for each crossing: walking out of the sphere adds none.
  EXPECT_EQ(Heard(), "7 7");

  // Others, and what is not a character's controller, are passed over.
  area.OnTriggerEnter(*remote.MainObj()->GetComponent<CharacterController>());
  area.OnTriggerEnter(*object.GetComponent<SphereCollider>());
  EXPECT_EQ(Heard(), "");
  EXPECT_TRUE(
      MapAreaTrigger::CheckColliderIsLocalCharacter(*player.MainObj()->GetComponent<CharacterController>()));
}

}  // namespace
}  // namespace qx
