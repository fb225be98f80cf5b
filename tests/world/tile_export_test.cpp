/*
 * Builds small scenes by hand, turns them into tile records and checks both the records and the
 * objects built again from them. ExportScene gathers the objects and hands them to a
 * SubSceneSerializer; Serialize, Encode and Decode take the tile through its stored form, and
 * Deserialize puts the objects of the tile that was read into the game. Assets and templates may
 * arrive some frames later, so checks that need them wait with StepUntil first. Other tests cover
 * what is refused with an error, a hut of the game's own island, the choice of serializer for a
 * component and the path of the saved file.
 */
#include "audio_fx/table_sounds.h"
#include "core/game_layer.h"
#include "engine/assets/catalogue.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lod_group.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "map/map_area_trigger.h"
#include "movement/water_fall.h"
#include "render/settings/weather_zone.h"
#include "tests/world/world_test.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/tilescene/engine_serializers.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/serialize_helper.h"
#include "world/tilescene/world_serializers.h"

namespace qx {
namespace {

using TileExport = WorldTest;

// A scene as a tool holds it before the export, outside every scene of the game. Its top objects stand
// for the scene's own.
struct ExportScene {
  std::unique_ptr<SceneObject> root = SceneObject::CreateDormant("Scene");

  // Without a parent the object goes right under the root and becomes one of the tops that
  // ExportInto hands over. The position is local, so Porch moves and turns with Shelter.
  SceneObject& Add(std::string name, const Vector3& position, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::Create(std::move(name), parent ? parent : root.get());
    object.SetLocalPosition(position);
    return object;
  }
  // Hands over the tops alone, since the tile follows their children by itself: the four tops of
  // the first test give five records, Porch being the fifth.
  void ExportInto(SubSceneSerializer& tile) {
    for (SceneObject* top : root->Children()) tile.AddSceneObjectSerializer(*top);
  }
};

// Serialize must come before Encode, as it turns the records into the data that Encode packs. The
// result is a new tile made from bytes, so nothing found in it can be left over from the one that
// was written.
Ref<SubSceneSerializer> ThroughTheFile(SubSceneSerializer& tile) {
  tile.Serialize();
  return SubSceneSerializer::Decode(tile.Encode());
}

TEST_F(TileExport, ASceneOfObjectsIsBuiltAgainAsItWas) {
  ExportScene scene;
  SceneObject& shelter = scene.Add("Shelter", {2, 1, 3});
  shelter.SetLayer(GameLayer::LAYER_OBJECT);
  shelter.SetTag("Shelter");
  shelter.SetLocalEulerAngles({0, 35, 0});
  auto& walls = shelter.AddComponent<MeshRenderer>();
  walls.mesh = Catalogue::Require<Mesh>("World/Models/Hut.glb");
  walls.materials = {Catalogue::Require<Material>("World/Painted.material.json")};
  walls.shadows = ShadowCasting::Off;
  shelter.AddComponent<MeshCollider>().SetSharedMesh(walls.mesh);
  auto& lamp = shelter.AddComponent<Light>();
  lamp.intensity = 3;
  lamp.culling_mask = 6;
  shelter.AddComponent<LightOptimize>().DynamicIntensity = true;
  shelter.AddComponent<RigidBody>().constraints = 16;
  shelter.AddComponent<WeatherZone>().blend_distance = 7;
  shelter.AddComponent<MaterialColorModify>().Items.emplace_back().ColorID = 3;

  // Each collider of an object is its own record.
  SceneObject& porch = scene.Add("Porch", {0, 0, -3}, &shelter);
  porch.SetLocalScale(Vector3(2));
  porch.AddComponent<MeshRenderer>().mesh = Catalogue::Require<Mesh>("World/Models/Boulder.glb");
  porch.AddComponent<BoxCollider>().SetSize({1, 2, 3});
  porch.AddComponent<CapsuleCollider>().SetDirection(2);
  // The level points at Porch's renderer, so Porch must have it by now. The link crosses from one
  // object to another and has to lead to the new renderer once both are built again.
  shelter.AddComponent<LodGroup>().SetLevels({{0.3f, 0.1f, {porch.GetComponent<Renderer>()}}});
  scene.Add("Sketch", kZero, &shelter).SetTag("EditorOnly");
  scene.Add("Unfinished", kZero, &shelter).SetActive(false);

  SceneObject& fall = scene.Add("Fall", {-3, 0, 0});
  fall.SetLocalScale({1, 4, 1});
  // Nothing here makes this box a trigger, yet the built one has to be: the WaterFall beside it
  // decides that.
  fall.AddComponent<BoxCollider>();
  fall.AddComponent<WaterFall>().FallType = WaterFall::WaterFallType::Bottom;
  SceneObject& birds = scene.Add("Birds", {0, 0, 4});
  auto& song = birds.AddComponent<AudioTimeTask>();
  std::tie(song.StartTime, song.StopTime, song.AudioId) = std::tuple(5.0f, 19.0f, 22);
  auto& area = birds.AddComponent<MapAreaTrigger>();
  area.AreaID = 11;
  // Made from a full size but compared by extents, which are half of it: (4, 2, 4) is checked as
  // (2, 1, 2).
  area.AreaBounds = Bounds::FromSize({0, 1, 0}, {4, 2, 4});

  // A template instance brings its own components and children; only its markers are stored.
  SceneObject& sign = scene.Add("Signpost", {4, 0, 0});
  sign.AddComponent<TemplateSource>().TemplatePath = "Scenes/Outpost/Signpost.template.json";
  sign.AddComponent<MapDataDescriptor>().m_sMapEditorStam = "signpost";
  sign.AddComponent<RigidBody>();
  scene.Add("Board", kZero, &sign).AddComponent<RigidBody>();

  SubSceneSerializer tile;
  tile.TerrainName = "Terrain_0_0";
  scene.ExportInto(tile);
  // Shelter, Porch, Fall, Birds and Signpost; Sketch, Unfinished and Board leave no record.
  EXPECT_EQ(tile.SceneObjects.size(), 5u);
  const Ref<SubSceneSerializer> read = ThroughTheFile(tile);
  read->Deserialize();

  const Handle<SceneObject> built = Scenes::Find("Shelter");
  ASSERT_TRUE(built);
  EXPECT_EQ(built->Tag(), "Shelter");
  EXPECT_EQ(built->Layer(), GameLayer::LAYER_OBJECT);
  EXPECT_THAT(built->Position(), IsNear(Vector3(2, 1, 3)));
  EXPECT_THAT(built->EulerAngles(), IsNear(Vector3(0, 35, 0), 1e-3f));
  const Handle<MeshRenderer> renderer = built->GetComponent<MeshRenderer>();
  // The object stands at once, but its mesh, material and mesh collider may need more frames. The
  // size is tested before materials[0], which must not be read while the list is still empty.
  ASSERT_TRUE(StepUntil([&] {
    return renderer->mesh && renderer->materials.size() == 1 && renderer->materials[0] &&
           built->GetComponent<MeshCollider>();
  }));
  EXPECT_EQ(renderer->mesh->Name(), "Hut");
  EXPECT_EQ(renderer->materials[0]->Name(), "Painted");
  EXPECT_EQ(renderer->shadows, ShadowCasting::Off);
  EXPECT_EQ(built->GetComponent<MeshCollider>()->SharedMesh()->Name(), "Hut");
  EXPECT_EQ(built->GetComponent<Light>()->intensity, 3);
  EXPECT_EQ(built->GetComponent<Light>()->culling_mask, 6);
  EXPECT_TRUE(built->GetComponent<LightOptimize>()->DynamicIntensity);
  EXPECT_EQ(built->GetComponent<RigidBody>()->constraints, 16);
  EXPECT_EQ(built->GetComponent<WeatherZone>()->blend_distance, 7);
  EXPECT_EQ(built->GetComponent<MaterialColorModify>()->Items.at(0).ColorID, 3);
  ASSERT_EQ(built->GetComponent<LodGroup>()->Levels().size(), 1u);

  const Handle<SceneObject> porch_built = built->Find("Porch");
  ASSERT_TRUE(porch_built);
  EXPECT_EQ(built->ChildCount(), 1) << "what the editor alone sees, or is switched off, stays behind";
  EXPECT_EQ(porch_built->LocalScale(), Vector3(2));
  EXPECT_EQ(porch_built->GetComponent<BoxCollider>()->Size(), Vector3(1, 2, 3));
  EXPECT_EQ(porch_built->GetComponent<CapsuleCollider>()->Direction(), 2);
  EXPECT_EQ(built->GetComponent<LodGroup>()->Levels()[0].renderers.at(0),
            porch_built->GetComponent<Renderer>());

  const Handle<SceneObject> fall_built = Scenes::Find("Fall");
  EXPECT_EQ(fall_built->GetComponent<WaterFall>()->FallType, WaterFall::WaterFallType::Bottom);
  EXPECT_EQ(fall_built->LocalScale(), Vector3(1, 4, 1));
  EXPECT_TRUE(fall_built->GetComponent<BoxCollider>()->IsTrigger());
  // Records lie in the order of the export, a child after its parent: Shelter 0, Porch 1, Fall 2,
  // Birds 3.
  EXPECT_TRUE(read->SceneObjects[3].AudioNode);
  EXPECT_EQ(Scenes::FindComponent<AudioTimeTask>(Inactive::Include)->AudioId, 22);
  const Handle<MapAreaTrigger> area_built = Scenes::FindComponent<MapAreaTrigger>(Inactive::Include);
  EXPECT_EQ(area_built->AreaID, 11);
  EXPECT_EQ(area_built->AreaBounds.extents, Vector3(2, 1, 2));

  // The sign is made from a template that has to load first, so unlike Shelter it is not looked
  // for right after Deserialize.
  ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scenes::Find("Signpost")); }));
  const Handle<SceneObject> post = Scenes::Find("Signpost");
  EXPECT_THAT(post->Position(), IsNear(Vector3(4, 0, 0)));
  EXPECT_EQ(post->GetComponent<MapDataDescriptor>()->m_sMapEditorStam, "signpost");
  EXPECT_FALSE(post->GetComponent<RigidBody>()) << "the template brings its own components";
  EXPECT_FALSE(post->Find("Board")) << "and its own children";
  read->ReleaseSerializers();
}

TEST_F(TileExport, WhatCannotBeStoredIsLoggedAndTheRestGoes) {
  ExportScene scene;
  SceneObject& odd = scene.Add("Odd", kZero);
  odd.AddComponent<ExportTemplateInfo>();
  // A mesh made in memory has no path to refer to. The renderer keeps its record all the same,
  // with a MeshHash of 0.
  odd.AddComponent<MeshRenderer>().mesh = MakeAsset<Mesh>();
  // A terrain's object has to bear the tile's TerrainName. This one is called Odd and the tile
  // Terrain_1_2, so an error is logged and the terrain gets no record.
  odd.AddComponent<HexagonTerrain>();
  odd.AddComponent<RigidBody>().constraints = 2;
  // A tool that made a mesh says where it saved it.
  SceneObject& made = scene.Add("Made", kZero);
  const Ref<Mesh> river = MakeAsset<Mesh>();
  made.AddComponent<MeshRenderer>().mesh = river;
  made.AddComponent<MeshReplacement>().MeshPath = "Assets/World/Models/River.glb";
  // MeshReplacement speaks for the renderer alone: the collider has the very same mesh but still
  // counts as having no path, which brings the fourth error.
  made.AddComponent<MeshCollider>().SetSharedMesh(river);

  SubSceneSerializer tile;
  tile.TerrainName = "Terrain_1_2";
  scene.ExportInto(tile);
  // The order counts too: Odd's components as they were added, then Made's.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("[Serializer] ExportTemplateInfo - Odd"),
                                        HasSubstr("the mesh \"\" of \"Scene/Odd\" has no path"),
                                        "[ERROR] TERRAIN NAME NOT MATCH FOUND IN SCENE : Terrain_1_2 - Odd",
                                        HasSubstr("the mesh \"\" of \"Scene/Made\" has no path")));
  ASSERT_EQ(tile.SceneObjects.size(), 2u);
  const auto& kept = tile.SceneObjects[0].Components;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->TypeName(), "MeshRenderComponentSerializer");
  EXPECT_EQ(static_cast<MeshRenderComponentSerializer&>(*kept[0]).MeshHash, 0);
  EXPECT_EQ(static_cast<RigidbodyComponentSerializer&>(*kept[1]).Constraints, 2);
  const auto& drawn = static_cast<MeshRenderComponentSerializer&>(*tile.SceneObjects[1].Components[0]);
  // Asking again for a path's hash gives the same number, so the check can name the path. It has
  // lost its first folder and its ending: "Assets/World/Models/River.glb" is stored as
  // "World/Models/River".
  EXPECT_EQ(drawn.MeshHash, tile.AddTmpAssetResHash("World/Models/River"));
  EXPECT_TRUE(drawn.DisableShadow);
  EXPECT_EQ(static_cast<ColliderComponentSerializer&>(*tile.SceneObjects[1].Components[1]).MeshHash, 0)
      << "its collider mesh was not saved";
}

TEST_F(TileExport, TheIslandsExportedHutStandsOnceItsCellIsInView) {
  // The streaming around the player has to settle first, as the tile must be there for FindTile
  // below.
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  const int id = HTerrainID::GetTerrainID(2, 3);
  const auto& records = SubSceneManager::FindTile(id)->SceneObjects;
  const auto hut = std::ranges::find(records, "Hut", &SceneObjectSerializer::Name);
  ASSERT_NE(hut, records.end());
  // Reports the cell named in the hut's own record as visible, so the player can stay at the spawn
  // point.
  SubSceneManager::VisibleSubSceneCellThread(id, hut->ChunkID, 1e6f, std::vector<float>(32, 0));
  Handle<SceneObject> built;
  ASSERT_TRUE(StepUntil([&] {
    // Runs a frame of the game before looking again. The handle lives outside the lambda because
    // the checks below use the last one found.
    Frame(kSpawn);
    built = Scenes::Find("Hut");
    const Handle<MeshRenderer> drawn = built ? built->GetComponent<MeshRenderer>() : nullptr;
    return drawn && drawn->mesh && !drawn->materials.empty() && drawn->materials[0] &&
           built->GetComponent<MeshCollider>();
  }));
  EXPECT_EQ(built->GetComponent<MeshRenderer>()->materials[0]->Name(), "Painted");
  EXPECT_EQ(built->GetComponent<MeshCollider>()->SharedMesh()->Name(), "Hut");
  // Built objects stand in the client's coordinates, so the position is turned into the server's
  // before it is compared.
  EXPECT_THAT(SubSceneManager::ClientToServerPosition(built->Position()), IsNear(Vector3(3122, 12, 4428)));
}

// Stores rigid bodies too, under a name of its own.
struct OtherBodies : RigidbodyComponentSerializer {
  std::string_view TypeName() const override { return "OtherBodies"; }
  // Claims two component types that other serializers already hold, RigidBody and BoxCollider, so
  // the test can see that neither changes hands.
  static std::vector<ComponentSerialzeAttribute> Registrations() {
    return {{&TypeOf<RigidBody>(), {&TypeOf<BoxCollider>()}}};
  }
};

TEST_F(TileExport, TheFirstSerializerOfAComponentTypeHolds) {
  using Registry = ComponentSerializerTypeMapping;
  Registry::RegistExternObjectSerializerType<OtherBodies>();
  Registry::RegistExternObjectSerializerType<OtherBodies>();
  ExportScene scene;
  SceneObject& body = scene.Add("Body", kZero);
  EXPECT_EQ(Registry::CreateInstance(body.AddComponent<RigidBody>())->TypeName(),
            "RigidbodyComponentSerializer");
  EXPECT_TRUE(Registry::CreateSerializerHandle("OtherBodies")) << "it can be read at once";
  EXPECT_FALSE(Registry::CreateInstance(body.AddComponent<LightOptimize>())) << "it goes with a light";
  EXPECT_EQ(Registry::CreateInstance(body.AddComponent<BoxCollider>())->TypeName(),
            "ColliderComponentSerializer");
}

TEST_F(TileExport, TheTileIsSavedBesideItsScene) {
  const Path folder = folder_ / "Island/SubScenes/Terrain_2_3";
  ExportScene scene;
  scene.Add("Lone", {2510, 4, 3760}).AddComponent<RigidBody>();
  SubSceneSerializer tile;
  tile.TerrainName = "Terrain_2_3";
  scene.ExportInto(tile);
  // Given the scene's path, Serialize writes the tile and returns where: "_scene.scene.json" gives
  // way to "_world.tile.asset.bytes" in the same folder.
  const std::string saved = tile.Serialize((folder / "Terrain_2_3_scene.scene.json").string());
  EXPECT_EQ(saved, (folder / "Terrain_2_3_world.tile.asset.bytes").string());
  const std::optional<Bytes> bytes = SerializeHelper::GetByteFromFile(saved);
  ASSERT_TRUE(bytes);
  const Ref<SubSceneSerializer> read = SubSceneSerializer::Decode(*bytes);
  ASSERT_EQ(read->SceneObjects.size(), 1u);
  EXPECT_EQ(read->SceneObjects[0].WorldPosition, Vector3(2510, 4, 3760));
  EXPECT_NE(read->SceneObjects[0].ChunkID, 0) << "it waits for its cell";
  // A path without the scene's ending gives no tile path, so the call throws and its message names
  // the ending it wants.
  EXPECT_THAT(ErrorOf([&] { tile.Serialize("Terrain_2_3.json"); }), HasSubstr("scene.scene.json"));
}

}  // namespace
}  // namespace qx
