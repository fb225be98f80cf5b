/*
 * Builds one object per test, gives it components that mark or place it, steps a frame and reads
 * back what they did to that object. Bounds and server coordinates are set before the step, since
 * the results are checked after it. The two components that act are checked by layer, box and
 * position, the others for being creatable from their registered names.
 */
#include "engine/physics/collider.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"
#include "world/streaming/scene_markers.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/terrain_material_area_trigger.h"

namespace qx {
namespace {

using Markers = EngineTest;

TEST_F(Markers, AGroundMaterialAreaIsATriggerBoxOnTheBunkerLayer) {
  SceneObject& area = SceneObject::Create("Area");
  area.AddComponent<BoxCollider>();
  auto& trigger = area.AddComponent<TerrainMaterialAreaTrigger>();
  trigger.MaterialType = 4;
  trigger.AreaBounds = Bounds::FromSize({0, 1, 0}, {4, 2, 4});
  Step();
  EXPECT_EQ(area.Layer(), 26);
  EXPECT_EQ(area.GetComponents<BoxCollider>().size(), 1u) << "the box that is there serves";
  EXPECT_TRUE(area.GetComponent<BoxCollider>()->IsTrigger());
  EXPECT_EQ(area.GetComponent<BoxCollider>()->Size(), Vector3(4, 2, 4));
  // What is not a character's controller is passed over.
  trigger.OnTriggerEnter(*area.GetComponent<BoxCollider>());
}

TEST_F(Markers, APlaceGivenInServerCoordinatesStaysWhenTheCentreMoves) {
  SceneObject& place = SceneObject::Create("Place");
  place.AddComponent<PositionConverter>().ServerPos = {1500, 30, 2500};
  SubSceneManager::DynamicWorldCenter = {1000, 0, 2000};
  Step();
  EXPECT_EQ(place.Position(), Vector3(500, 30, 500));
  // Client position is server position minus centre: 1500 - 1400 = 100 and 2500 - 2400 = 100. The
  // height of 30 stays because the centre's y is 0.
  SubSceneManager::DynamicWorldCenter = {1400, 0, 2400};
  Step();
  EXPECT_EQ(place.Position(), Vector3(100, 30, 100));
  // The centre is static and outlives this test's objects, so it goes back to zero here.
  SubSceneManager::DynamicWorldCenter = kZero;
}

// Tools put these in scenes and content; the game only has to be able to load them.
TEST_F(Markers, ComponentsWithoutBehaviourCanBeMadeByName) {
  SceneObject& holder = SceneObject::Create("Holder");
  for (const char* name : {"AssetPlacement", "QualityController", "ObjDebugInfo", "SubSceneDebuger"}) {
    const TypeInfo* type = TypeInfo::Named(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(&holder.AddComponent(*type).Type(), type) << name;
  }
  EXPECT_NE(TypeInfo::Named("ShaderIncludes"), nullptr);
  Step();
}

}  // namespace
}  // namespace qx
