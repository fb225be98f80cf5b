/*
 * Checks how tiles are written, read and built, with records made directly instead of exported
 * from a scene. AddObject and Add fill a tile, Reloaded takes it through its bytes, Deserialize
 * builds its objects and ReleaseSerializers takes them down again. Payload does the same on a
 * smaller scale, feeding hand-written bytes to a single reader. The tests cover damaged data,
 * limits on counts, memory use on repeated reads, old payloads and assets that arrive late. The
 * last two leave the tile format for pooled places and for terrain data that must wait for a
 * worker's task.
 */
#include <thread>

#include "audio_fx/table_sounds.h"
#include "core/services/worker_thread_queue.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lod_group.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "map/map_area_trigger.h"
#include "movement/water_fall.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/weather_zone.h"
#include "tests/support/allocations.h"
#include "tests/world/world_test.h"
#include "world/streaming/map_template_event_monitor.h"
#include "world/streaming/template_instance_pool.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_height_map.h"
#include "world/tilescene/blob_stream.h"
#include "world/tilescene/engine_serializers.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/world_serializers.h"

namespace qx {
namespace {

using TileScenes = WorldTest;

// Writes and reads like a real serializer, under a name that the registry may not know.
struct Named : SerializerHandler {
  explicit Named(std::string name = "Unregistered") : name(std::move(name)) {}
  std::string_view TypeName() const override { return name; }
  // One function serves both ways: the stream takes the value when a tile is written and sets it
  // when one is read.
  void Transfer(BlobStream& stream) override { stream(value); }
  void CreateComponent(const BuildSite&) override {}
  std::string name;
  int value = 7;
};

template <class Serializer>
Serializer& Add(SceneObjectSerializer& record) {
  // The record owns the component through a pointer, so the reference stays good while more
  // components are added. The cast is right because the entry was made as a Serializer just now.
  return static_cast<Serializer&>(*record.Components.emplace_back(std::make_unique<Serializer>()));
}

SceneObjectSerializer& AddObject(SubSceneSerializer& tile, std::string name, int layer = 9) {
  SceneObjectSerializer& record = tile.AddSceneObjectSerializer();
  record.Name = std::move(name);
  record.Layer = static_cast<uint8_t>(layer);
  return record;
}

// A tile that has been through the file, as the streamer gets it.
Ref<SubSceneSerializer> Reloaded(SubSceneSerializer& tile) {
  tile.Serialize();
  return SubSceneSerializer::Decode(tile.Encode());
}

TEST_F(TileScenes, DamageStopsTheReadAndKeepsWhatCameBefore) {
  // Three of the cases leave the first of the three records whole, so First should be built though
  // Third should not. The impossible count is written near the start of the data, where it can
  // spoil First too, so First is not looked for in that case.
  const struct {
    const char* what;
    std::function<void(SubSceneSerializer&)> damage;
    const char* logged;
  } cases[] = {
      {"an unknown type", [](auto& tile) { Add<Named>(tile.SceneObjects[1]); },
       "Deserialize Unregistered Failed"},
      {"an empty type",
       [](auto& tile) { tile.SceneObjects[1].Components.push_back(std::make_unique<Named>("")); },
       "Deserialize  Failed"},
      {"a short blob",
       [](auto& tile) {
         Add<MapDataDescriptorComponentSerializer>(tile.SceneObjects[1]).MapEditorStam = "cut";
         // Serializes here so that there are bytes to cut. The loop below then finds
         // ComponentDatas filled and does not serialize again, which would undo the damage.
         tile.Serialize();
         tile.ComponentDatas.resize(tile.ComponentDatas.size() - 12);
       },
       "cut short"},
      {"an impossible count",
       [](auto& tile) {
         tile.Serialize();
         tile.ComponentDatas[4] = 0xFF;
         tile.ComponentDatas[5] = 0xFF;
       },
       "impossible"},
  };
  for (const auto& [what, damage, logged] : cases) {
    SCOPED_TRACE(what);
    SubSceneSerializer tile;
    tile.TerrainName = "Damaged";
    Add<LightComponentSerializer>(AddObject(tile, "First"));
    AddObject(tile, "Second");
    AddObject(tile, "Third");
    damage(tile);
    if (tile.ComponentDatas.empty()) tile.Serialize();
    const Ref<SubSceneSerializer> read = SubSceneSerializer::Decode(tile.Encode());
    read->Deserialize();
    const std::vector<std::string> errors = TakeErrors();
    // One error, not one for each record that follows: the read gives up at the first fault.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(logged));
    EXPECT_THAT(errors[0], HasSubstr("Damaged"));
    EXPECT_FALSE(read->IsSubSceneReleased());
    EXPECT_FALSE(Scenes::Find("Third"));
    if (std::string_view(what) != "an impossible count") {
      EXPECT_TRUE(Scenes::Find("First"));
    }
    read->ReleaseSerializers();
  }
}

// Tiles come back again and again as the player goes to and fro: reading one as it came before takes nothing
// for its paths, its records' lists of components or their types' names, nor for the watch of its cells.
TEST_F(TileScenes, ATileReadAgainAllocatesNothingForItsPathsAndRecords) {
  SubSceneSerializer tile;
  tile.TerrainName = "Again";
  for (const char* path : {"Scenes/GameWorld/Island/Props/Lamp", "Scenes/GameWorld/Island/Props/Bench"})
    tile.AddTmpAssetResHash(path);
  for (const char* name : {"First", "Second", "Third"}) {
    SceneObjectSerializer& record = AddObject(tile, name);
    Add<LightComponentSerializer>(record);
    Add<MapDataDescriptorComponentSerializer>(record);
    // Ties the record to the cell with key 1 in BatchedCellBounds below, so that the watch of
    // cells is part of what is measured.
    record.BatchedChunkID = 1;
  }
  tile.BatchedCellBounds = {{1, Bounds::FromSize(kZero, Vector3(10))}};
  // The frame's lists of newcomers, which take turns, each get their room in one of the first two.
  for (int before = 0; before < 2; ++before) {
    const Ref<SubSceneSerializer> read = Reloaded(tile);
    read->Deserialize();
    read->ReleaseSerializers();
    Step();
  }
  const Ref<SubSceneSerializer> read = Reloaded(tile);
  EXPECT_EQ(AllocationsIn([&] { read->Deserialize(); }), 0u);
  // Without these checks a read that stopped early could pass as well, since it might allocate
  // nothing either.
  EXPECT_TRUE(read->SceneObjects[2].Object);
  EXPECT_TRUE(read->SceneObjects[2].Object->GetComponent<Light>());
  EXPECT_TRUE(read->SceneObjects[2].Object->GetComponent<MapDataDescriptor>());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(TileScenes, ListsTooLongForTheirCountAreRefusedWhenWritten) {
  SubSceneSerializer tile;
  SceneObjectSerializer& crowded = AddObject(tile, "Crowded");
  // The limit is what one byte can count, 0 to 255, so 256 components are one too many.
  for (int i = 0; i < 256; ++i) Add<Named>(crowded);
  EXPECT_THAT(ErrorOf([&] { tile.Serialize(); }), HasSubstr("256 entries cannot be stored: 255 is the most"));

  auto& curve = Add<MaterialColorModifyComponentSerializer>(AddObject(tile, "Curved")).Items.emplace_back();
  curve.RenderCurve.keys.resize(256);
  // Brings the first record back within its limit, so the error that follows has to come from the
  // curve's 256 keys.
  tile.SceneObjects[0].Components.resize(255);
  EXPECT_THAT(ErrorOf([&] { tile.Serialize(); }), HasSubstr("256 entries"));
  curve.RenderCurve.keys.resize(255);
  // 255 is still allowed, and the two failures before have not spoilt the tile for writing. An
  // empty text means that nothing was thrown.
  EXPECT_EQ(ErrorOf([&] { tile.Serialize(); }), "");
}

TEST_F(TileScenes, EveryRecordTypeBuilds) {
  SubSceneSerializer tile;
  tile.TerrainName = "Everything";
  SceneObjectSerializer& world = AddObject(tile, "World", 12);
  Add<WeatherZoneComponentSerializer>(world).BlendDistance = 4;
  Add<MaterialColorModifyComponentSerializer>(world).Items.emplace_back().ColorID = 3;
  // Unowned places are hidden unless they say otherwise.
  auto& place = Add<MapDataDescriptorComponentSerializer>(world);
  place.MapEditorStam = "everything";
  place.DefaultShow = true;
  auto& area = Add<MapAreaTriggerComponentSerializer>(world);
  area.ShapeType = static_cast<int>(MapAreaTriggerShapeType::Sphere);
  area.AreaID = 11;
  area.Center = {0, 1, 0};
  area.Size = Vector3(2);
  Add<LightComponentSerializer>(world).Intensity = 3;
  Add<RigidbodyComponentSerializer>(world).Constraints = 4;
  auto& box = Add<ColliderComponentSerializer>(world);
  box.Type = ColliderType::Collider_Box;
  box.Size = {1, 2, 3};
  // This scale ends up on the object itself: (1, 2, 3) is checked below as World's LocalScale.
  Add<WaterFallSerializer>(world).Scale = {1, 2, 3};
  Add<LODGroupComponentSerializer>(world).Levels.push_back({0.1f, 0.5f, 0});
  SceneObjectSerializer& child = AddObject(tile, "Child", 12);
  // The parent is named by its index in SceneObjects: World was added first, so 0.
  child.ParentSerializerIndex = 0;
  child.Scale = {-2, 3, 4};  // Only the size of x counts.
  Add<MeshRenderComponentSerializer>(child).DisableShadow = true;
  SceneObjectSerializer& birds = AddObject(tile, "Birds", 9);
  birds.AudioNode = true;
  Add<AudioObjectSerializer>(birds).AudioID = 22;

  const Ref<SubSceneSerializer> read = Reloaded(tile);
  read->Deserialize();
  const Handle<SceneObject> built = Scenes::Find("World");
  ASSERT_TRUE(built);
  EXPECT_EQ(built->GetComponent<WeatherZone>()->blend_distance, 4);
  EXPECT_EQ(built->GetComponent<MaterialColorModify>()->Items.at(0).ColorID, 3);
  EXPECT_EQ(built->GetComponent<MapDataDescriptor>()->m_sMapEditorStam, "everything");
  EXPECT_EQ(built->GetComponent<MapAreaTrigger>()->AreaID, 11);
  EXPECT_TRUE(built->GetComponent<SphereCollider>()->IsTrigger()) << "the area's trigger is built";
  EXPECT_EQ(built->GetComponent<SphereCollider>()->Center(), Vector3(0, 1, 0));
  EXPECT_EQ(built->GetComponent<WaterFall>()->FallType, WaterFall::WaterFallType::Middle);
  EXPECT_EQ(built->LocalScale(), Vector3(1, 2, 3));
  EXPECT_EQ(built->GetComponent<Light>()->intensity, 3);
  EXPECT_EQ(built->GetComponent<RigidBody>()->constraints, 4);
  EXPECT_TRUE(built->GetComponent<BoxCollider>()->IsTrigger()) << "a waterfall's box is a trigger";
  EXPECT_EQ(built->GetComponent<LodGroup>()->Levels().size(), 1u);
  EXPECT_EQ(built->Find("Child")->GetComponent<MeshRenderer>()->shadows, ShadowCasting::Off);
  EXPECT_EQ(built->Find("Child")->LocalScale(), Vector3(2));
  EXPECT_EQ(Scenes::FindComponent<AudioTimeTask>(Inactive::Include)->AudioId, 22);
  read->ReleaseSerializers();
  EXPECT_FALSE(Scenes::Find("World"));
}

// Bytes of a payload, as an older writer made them, to be read.
struct Payload {
  // The types of the arguments fix the width of the fields, so callers write int32_t{0} for four
  // bytes and uint8_t{0} for one.
  template <class... Values>
  explicit Payload(Values... values) {
    BlobStream writer;
    writer(values...);
    bytes = writer.TakeBytes();
    // Reads from the member rather than from the writer's result, so the bytes last as long as the
    // stream over them. A stream made without bytes, like the writer above, writes.
    stream = BlobStream(bytes);
  }
  Bytes bytes;
  BlobStream stream;
};

// A reader that keeps its list of texts reads each tile's over the last one's: it holds no more and no other
// items than the tile's own, whatever came before, and one that is cut short leaves the next read whole.
TEST_F(TileScenes, AListReadOverAnotherHoldsOnlyItsOwnItems) {
  // The order matters, since these are read one over another: three items shrink to one and then
  // to none, and later grow to five. The long text needs memory of its own, unlike the short ones.
  const std::vector<std::vector<std::string>> lists = {
      {"Props/Lamp", "Props/Bench", "Props/A path too long to be kept within the text itself"},
      {"x"},
      {},
      {"", "Props/Bench"},
      {"a", "b", "c", "d", "e"}};
  const auto bytes_of = [](std::vector<std::string> list) {
    BlobStream writer;
    writer.List<int32_t>(list);
    return writer.TakeBytes();
  };
  std::vector<std::string> kept;
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    const Bytes bytes = bytes_of(lists[i]);
    BlobStream(bytes).List<int32_t>(kept);
    EXPECT_EQ(kept, lists[i]);
    Bytes cut = bytes_of(lists[(i + 1) % lists.size()]);
    // An empty list is no more than its four-byte count, so it has no item to cut short. This is
    // the case when i is 1, as the next list is the empty one.
    if (cut.size() > 4) {
      cut.pop_back();
      EXPECT_THROW(BlobStream(cut).List<int32_t>(kept), std::exception);
    }
  }
  // The last round also ended in a cut read, with no round after it to show the recovery, so one
  // more whole read follows. The temporary bytes last until the statement ends.
  BlobStream(bytes_of(lists[1])).List<int32_t>(kept);
  EXPECT_EQ(kept, lists[1]);
}

TEST_F(TileScenes, CurvesKeepTheirWeightsAndWrapModes) {
  Curve stored{{{0, 1, 2, 3, 0.5f, 0.75f, WeightedMode::Out}, {1, 4, 5, 6, 0.25f, 1, WeightedMode::Both}},
               WrapMode::Default,
               WrapMode::ClampForever};
  Payload payload(stored);
  ASSERT_GE(payload.bytes.size(), 3u);
  // The count of keys comes first, 2, then one byte for each wrap mode: 0 for Default and 8 for
  // ClampForever.
  EXPECT_EQ(Bytes(payload.bytes.begin(), payload.bytes.begin() + 3), (Bytes{2, 0, 8}));
  // Starts as another curve with keys of its own, so that whatever the read fails to replace would
  // show.
  Curve read = Curve::Linear(0, 0, 1, 1);
  payload.stream(read);
  EXPECT_EQ(read.pre_wrap, WrapMode::Default);
  EXPECT_EQ(read.post_wrap, WrapMode::ClampForever);
  ASSERT_EQ(read.keys.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const Keyframe &was = stored.keys[i], &is = read.keys[i];
    EXPECT_EQ(
        std::tuple(is.time, is.value, is.in_tangent, is.out_tangent, is.in_weight, is.out_weight),
        std::tuple(was.time, was.value, was.in_tangent, was.out_tangent, was.in_weight, was.out_weight));
    EXPECT_EQ(is.weighted, was.weighted);
  }
}

TEST_F(TileScenes, AStoredMeshSetsOnlyTheArraysThatItFills) {
  const MeshData quad = *Mesh::Of(Primitive::Quad);
  Mesh stored(MeshData{.positions = quad.positions, .indices = quad.indices});
  Payload payload(stored);
  Mesh read(quad);
  // Spoils one position, so that the equality below proves that the stored ones were written over
  // it.
  read.positions[0] = Vector3(9);
  payload.stream(read);
  EXPECT_EQ(read.positions, quad.positions);
  EXPECT_EQ(read.normals, quad.normals) << "no normals were stored";
  EXPECT_EQ(read.uvs, quad.uvs);
}

TEST_F(TileScenes, OldPayloadsReadWithTheDefaultsOfWhatTheyLack) {
  // A serializer from the pool keeps what it read last, so the old version must reset it.
  ColliderComponentSerializer collider;
  // These are the opposite of what is expected afterwards, so a field that the read leaves alone
  // is caught.
  collider.IsTrigger = collider.Convex = true;
  collider.Actived = false;
  Payload old_collider(int32_t{0}, uint8_t{0}, int32_t{0}, Vector3(), Vector3(1), 0.0f, 0.0f, 0);
  collider.Transfer(old_collider.stream);
  EXPECT_FALSE(collider.IsTrigger || collider.Convex);
  EXPECT_TRUE(collider.Actived);

  LightComponentSerializer light;
  light.BounceIntensity = 5;
  Payload old_light(int32_t{0}, uint8_t{2}, uint8_t{0}, 1.0f, Vector3(1), 2.0f, 1, false, false, false, false,
                    false);
  light.Transfer(old_light.stream);
  EXPECT_EQ(light.BounceIntensity, 1);
  EXPECT_EQ(light.Intensity, 2);

  WeatherZoneComponentSerializer zone;
  zone.ProfileColor = kWhite;
  Payload old_zone(int32_t{0}, 3.0f, int32_t{0});
  zone.Transfer(old_zone.stream);
  // The payload ends before any colour, so the white set above must give way to the default, a
  // green at a quarter opacity.
  EXPECT_EQ(zone.ProfileColor, Color(0, 1, 0, 0.25f));
}

TEST_F(TileScenes, AWeatherZoneTakesItsProfileWithItsBlendAndColourWhenItArrives) {
  UseContent({{"Weather/Drizzle.asset.json", R"({"type": "WeatherProfile", "rainIntensity": 0.4})"}});
  SubSceneSerializer tile;
  auto& stored = Add<WeatherZoneComponentSerializer>(AddObject(tile, "Drizzle", 0));
  stored.BlendDistance = 12;
  // The path goes in without its ending: "Weather/Drizzle" finds Weather/Drizzle.asset.json.
  stored.ProfileHash = tile.AddTmpAssetResHash("Weather/Drizzle");
  stored.ProfileColor = kWhite;
  const Ref<SubSceneSerializer> read = Reloaded(tile);
  read->Deserialize();
  const Handle<WeatherZone> zone = Scenes::Find("Drizzle")->GetComponent<WeatherZone>();
  // The zone is there at once, but its profile has to load. Blend and colour are checked after it
  // has come, so its arrival must not reset them.
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(zone->profile); }));
  EXPECT_EQ(zone->profile->rainIntensity, 0.4f);
  EXPECT_EQ(zone->blend_distance, 12);
  EXPECT_EQ(zone->color, kWhite);
  read->ReleaseSerializers();
}

TEST_F(TileScenes, EachMaterialGoesToItsOwnSlot) {
  SubSceneSerializer tile;
  auto& renderer = Add<MeshRenderComponentSerializer>(AddObject(tile, "Painted", 12));
  // The middle path has no asset. A renderer that closed up the gap would put Painted in slot 1
  // instead of slot 2.
  renderer.MaterialsHash = {tile.AddTmpAssetResHash("World/Sea"), tile.AddTmpAssetResHash("World/Nowhere"),
                            tile.AddTmpAssetResHash("World/Painted")};
  const Ref<SubSceneSerializer> read = Reloaded(tile);
  read->Deserialize();
  const Handle<MeshRenderer> built = Scenes::Find("Painted")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(StepUntil([&] { return built->materials.size() == 3 && built->materials[2]; }));
  // Slot 2 may fill before slot 0, and the missing material may fail later still, so a few more
  // frames are given.
  Step(5);
  EXPECT_EQ(built->materials[0]->Name(), "Sea");
  EXPECT_FALSE(built->materials[1]);
  EXPECT_EQ(built->materials[2]->Name(), "Painted");
  TakeErrors();
  read->ReleaseSerializers();
}

TEST_F(TileScenes, WaterGoesToTheReflectionPassOnceItsMaterialHasCome) {
  SubSceneSerializer tile;
  auto& surface = Add<MeshRenderComponentSerializer>(AddObject(tile, "Water", 4));
  surface.MaterialsHash = {tile.AddTmpAssetResHash("World/Sea")};
  surface.WaterRenderVisibleFlag = 1;
  const Ref<SubSceneSerializer> read = Reloaded(tile);
  read->Deserialize();
  const Handle<MeshRenderer> built = Scenes::Find("Water")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(StepUntil([&] { return built->materials.size() == 1 && built->materials[0]; }));
  EXPECT_FALSE(built->IsEnabled()) << "the normal passes leave it to the reflection pass";
  // Counts rather than searches, because a second entry would be as wrong as none. The handle is
  // turned into one of Renderer to match the list.
  EXPECT_EQ(std::ranges::count(EngineRenderSettings::ReflectionPassAddtionRenders,
                               Handle<Renderer>(built.Get()), &RenderVisibleInfo::Render),
            1);
  read->ReleaseSerializers();
}

// Stands for a unit that waits for a placed object.
struct Receiver : Tracked, MapTemplateEventReceiver {
  void TemplateObjAppear(Handle<SceneObject> object) override { held = object; }
  void TemplateObjDisappear() override { held = nullptr; }
  Handle<SceneObject> held;
};

TEST_F(TileScenes, APooledPlaceIsWithdrawnAndAnnouncedAgain) {
  SceneObject& placed = TemplateInstancePool::NewSceneObject("Placed", false);
  MapDataDescriptor& descriptor = placed.AddComponent<MapDataDescriptor>();
  descriptor.m_sMapEditorStam = "placed";
  Receiver receiver;
  MapTemplateEventMonitor::AddMapTemplateEventReceiver("placed", &receiver);
  Step();
  EXPECT_EQ(receiver.held, &placed);

  TemplateInstancePool::RecycleSceneObject(placed, false);
  EXPECT_FALSE(receiver.held);
  // With Appeared cleared the place counts as not announced, so it can be announced again when the
  // pool hands it out.
  EXPECT_FALSE(descriptor.Appeared);
  SceneObject& again = TemplateInstancePool::NewSceneObject("Placed", false);
  ASSERT_EQ(&again, &placed);
  MapDataDescriptor::AnnounceAll(again);
  EXPECT_EQ(receiver.held, &placed);
  // The monitor was given a pointer to a local, so it must drop it before the test ends.
  MapTemplateEventMonitor::RemoveMapTemplateEventReceiver("placed");
}

// Stands for the render task: it takes a while, and notes what it saw change under it.
struct SlowTask : GameThreadTask {
  void RunThreadTask() override {
    started = true;
    const Ref<TerrainHeightMap> seen = terrain->HeightMapData;
    // Leaves the test's thread time to change the terrain under the running task, if nothing holds
    // it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    changed_under_it = terrain->HeightMapData != seen || terrain->GrassDatas;
    finished = true;
  }
  Handle<HexagonTerrain> terrain;
  // Both are written by the worker while the test's thread may read them, hence atomic. The plain
  // changed_under_it is read only after WaitForFinish.
  std::atomic<bool> started = false, finished = false;
  bool changed_under_it = false;
};

TEST_F(TileScenes, LateTerrainDataWaitsForTheRenderTask) {
  SceneObject& tile = SceneObject::Create("Tile");
  HexagonTerrain& terrain = tile.AddComponent<HexagonTerrain>();
  // The height map must go first: both cases share one terrain, and grass left by an earlier case
  // would look like a change to SlowTask. The plus signs turn the lambdas into plain function
  // pointers, which gives the list a single type.
  const auto cases = {+[](HexagonTerrain& to) { to.SyncHeightmap(MakeAsset<TerrainHeightMap>()); },
                      +[](HexagonTerrain& to) { to.SyncGrassInstance(MakeAsset<GameAssetInstances>()); }};
  for (const auto arrive : cases) {
    SlowTask task;
    task.terrain = terrain;
    WorkerThreadQueue::DoTask(task);
    while (!task.started) std::this_thread::yield();
    arrive(terrain);
    EXPECT_TRUE(task.finished);
    // The task is a local of this round, so the worker has to be through with it before the round
    // ends.
    WorkerThreadQueue::WaitForFinish();
    EXPECT_FALSE(task.changed_under_it);
  }
  WorkerThreadQueue::Shotdown();
}

}  // namespace
}  // namespace qx
