/*
 * Takes a player through a streamed world of 1250 m tiles and checks what is built around him,
 * when the entry callback comes and what is let go. A test usually enters at a place in server
 * coordinates, runs frames until the tiles have settled, and compares the map picture, heights,
 * colliders or counts. Client coordinates are server coordinates minus a static world centre that
 * entering moves, so points are converted after the entry. Other tests feed damaged or cached
 * files, or drive a single tile and its sketch directly.
 */
#include "core/devtools/scene_tools.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/assets/catalogue.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/terrain_data.h"
#include "engine/physics/physics.h"
#include "resources/resource_manager.h"
#include "script/lua_game_scene_switcher.h"
#include "tests/support/allocations.h"
#include "tests/world/world_test.h"
#include "world/streaming/map_template_event_monitor.h"
#include "world/streaming/sub_scene_chunk.h"
#include "world/streaming/sub_scene_sketch.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_height_map.h"
#include "world/tilescene/world_serializers.h"

namespace qx {
namespace {

using Streaming = WorldTest;

// The spawn lies in column 2, since 3100.5 / 1250 = 2.48, and in row 3, since 4400.25 / 1250 =
// 3.52. The built tiles, shown as #, are columns 1 to 3 and rows 2 to 4 around it, with one more
// ring marked ~ outside them.
constexpr const char* kAroundSpawn =
    ".......\n"
    "~~~~~..\n"
    "~###~..\n"
    "~###~..\n"
    "~###~..\n"
    "~~~~~..\n"
    ".......\n";

TEST_F(Streaming, EnteringLoadsThePlayersTileFirstThenItsNeighboursAndCallsBackOnce) {
  Enter(kSpawn);
  EXPECT_EQ(SubSceneManager::DynamicWorldCenter, Vector3(3100.5f, 0, 4400.25f));
  EXPECT_TRUE(WasLogged("World Center Init......(3100.5, 0, 4400.25)"));
  std::vector<Vector2Int> built;
  ASSERT_TRUE(StepUntilLoaded([&] {
    Frame(kSpawn);
    for (int x = 1; x <= 3; ++x) {
      for (int z = 2; z <= 4; ++z) {
        // A tile is noted in the first frame that finds it built. Tiles built within one frame are
        // noted in loop order, by x and then by z.
        if (IsBuilt(x, z) && std::ranges::find(built, Vector2Int(x, z)) == built.end())
          built.emplace_back(x, z);
      }
    }
  }));
  EXPECT_THAT(built, ElementsAre(Vector2Int(2, 3), Vector2Int(1, 2), Vector2Int(1, 3), Vector2Int(1, 4),
                                 Vector2Int(2, 2), Vector2Int(2, 4), Vector2Int(3, 2), Vector2Int(3, 3),
                                 Vector2Int(3, 4)));
  EXPECT_EQ(Map(), kAroundSpawn);
  Frame(kSpawn);
  EXPECT_EQ(finished, 1);
  // Only the three by three around a place must be there; a tile two away may be missing.
  EXPECT_FALSE(SubSceneManager::IsSubScenesResetNeedLoading({3700, 12, kSpawn.z}));
  // 3700 is still in column 2, whose neighbours are built. 3800 is in column 3, and its neighbour
  // column 4 is not there.
  EXPECT_TRUE(SubSceneManager::IsSubScenesResetNeedLoading({3800, 12, kSpawn.z}));
  EXPECT_NEAR(landed_height, SubSceneManager::SampleSubSceneTerrainHeight(kSpawn) + 0.1f, 1e-3f);
  EXPECT_THAT(landed, IsNear(Vector3(kSpawn.x, landed_height, kSpawn.z)));
  EXPECT_FLOAT_EQ(SubSceneManager::GetLoadingProgress(), 1);
}

// A script that enters the world at no number gets an error in the log, and the world it was entering stays.
TEST_F(Streaming, APlaceThatIsNoNumberIsRefusedAndTheWorldBeingEnteredStays) {
  Enter(kSpawn);
  // The script itself sees no error, hence the empty string: the refusal goes to the log and the
  // script runs on.
  EXPECT_EQ(ErrorOf([&] {
              RunScript(
                  "LuaGameSceneSwitcher.PrepearInitSubScenes('Elsewhere', Vector3.New(0, 0, 1),"
                  "  Vector3.New(0/0, 12, 0), function() error('entered') end)");
            }),
            "");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot be entered")));
  EXPECT_EQ(SubSceneManager::ActivedMapName, kMap);
  EXPECT_EQ(SubSceneManager::DynamicWorldCenter, Vector3(3100.5f, 0, 4400.25f));
  EXPECT_THAT(GameGlobalSetting::PlayerPosition, IsNear(Vector3(0, 12, 0)));
  EXPECT_TRUE(SubSceneManager::IsSubSceneInitLoading()) << "the first entry is still on its way";
}

TEST_F(Streaming, TheTileToolOutlinesEachBuiltTile) {
  Enter(kSpawn);
  ASSERT_TRUE(StepUntilLoaded([&] { Frame(kSpawn); }));
  SceneObject::Create("Tool").AddComponent<SubSceneTest>();
  DebugDraw::Show(true);
  Frame(kSpawn);
  // That makes 72 lines for the sphere and 108 for nine boxes of twelve edges, 180 in all.
  EXPECT_EQ(DebugDraw::Segments().size(), 3u * 24u + 9u * 12u);  // The sphere, and the three by three.
  // The low corner of tile (1, 2), the first column and row of the nine: 1 * 1250 and 2 * 1250.
  // Lines are drawn in client coordinates, so it is converted first.
  const Vector3 corner = SubSceneManager::ServerToClientPosition({1250, 0, 2500});
  EXPECT_TRUE(std::ranges::any_of(DebugDraw::Segments(), [&](const auto& line) {
    return Distance(line.from, corner) < 0.01f || Distance(line.to, corner) < 0.01f;
  }));
}

TEST_F(Streaming, BehindALoadingScreenFourTilesLoadAtOnce) {
  ResourceManager::SetBackgroundLoadingPriority(true);
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  ResourceManager::SetBackgroundLoadingPriority(false);
  EXPECT_EQ(Map(), kAroundSpawn);
  EXPECT_EQ(finished, 1);
}

TEST_F(Streaming, WalkingEastLoadsTheNextColumnAndLetsTheLastGoOnlyBeyondTheMargin) {
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  // Across the border, and still within 75 m of it.
  ASSERT_TRUE(Settle({3800, 12, kSpawn.z}));
  EXPECT_EQ(Map(),
            ".......\n"
            "~~~~~~.\n"
            "~####~.\n"
            "~####~.\n"
            "~####~.\n"
            "~~~~~~.\n"
            ".......\n");
  // The border between columns 2 and 3 is at 3750, so 3800 was 50 m past it and 3830 is 80 m past
  // it. That is beyond the 75 m margin, and column 1 goes now.
  ASSERT_TRUE(Settle({3830, 12, kSpawn.z}));
  EXPECT_EQ(Map(),
            ".......\n"
            ".~~~~~.\n"
            ".~###~.\n"
            ".~###~.\n"
            ".~###~.\n"
            ".~~~~~.\n"
            ".......\n");
}

TEST_F(Streaming, NeighbouringTilesMeetWithoutASeam) {
  // Ten metres west of the border at 3750, in tile (2, 3), so that tile (3, 3) is among the
  // neighbours that get built.
  Enter({3740, 12, 4000});
  ASSERT_TRUE(Settle({3740, 12, 4000}));
  SubSceneSerializer& west = *SubSceneManager::FindTile(HTerrainID::GetTerrainID(2, 3));
  SubSceneSerializer& east = *SubSceneManager::FindTile(HTerrainID::GetTerrainID(3, 3));
  for (float z = 3750; z <= 5000; z += 97.3f) {
    const Vector3 border = SubSceneManager::ServerToClientPosition({3750, 0, z});
    EXPECT_NEAR(west.SampleTerrainHeight(border), east.SampleTerrainHeight(border), 1e-3f) << z;
    // Nobody falls through: the colliders of both sides are there.
    for (const float side : {-0.05f, 0.05f}) {
      // The ray falls from 500 m above client height zero, 5 cm to one side of the border, so each
      // tile's own collider has to be there to stop it.
      const auto hit = Physics::Raycast({border + Vector3(side, 500, 0), kDown}, 1000,
                                        GameLayer::Mask(GameLayer::LAYER_TREEAIN));
      ASSERT_TRUE(hit) << z;
      EXPECT_NEAR(hit->point.y, west.SampleTerrainHeight(border), 0.05f) << z;
    }
  }
}

TEST_F(Streaming, ATeleportMovesTheKeptTilesAndKeepsTheirHeights) {
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  const std::array<Vector3, 3> points{Vector3(3040, 0, 4460), Vector3(3340.7f, 0, 4010.2f),
                                      Vector3(3900, 0, 4700)};
  std::vector<float> before;
  for (const Vector3& point : points) before.push_back(SubSceneManager::SampleSubSceneTerrainHeight(point));
  const Handle<SceneObject> terrain = SubSceneManager::GetSubSceneHexagonTerrain(kZero)->Object();
  const Vector3 terrain_was = terrain->Position();

  // The new place (3600.5, 4100.25) is still in tile (2, 3), so the same nine tiles are wanted
  // after the move.
  const Vector3 moved_to = kSpawn + Vector3(500, 0, -300);
  Enter(moved_to);
  // No frame has run since the entry. The centre moved by (500, 0, -300), so a tile that stands
  // still in the world moves by the opposite in client coordinates.
  EXPECT_EQ(terrain->Position(), terrain_was - Vector3(500, 0, -300)) << "kept, and moved at once";
  ASSERT_TRUE(Settle(moved_to));
  EXPECT_EQ(finished, 2);
  for (size_t i = 0; i < points.size(); ++i) {
    // Three heights have to agree at each point: the sampled one with its value before the move,
    // then the collider's and the drawn terrain's with the sampled one.
    const Vector3 client = SubSceneManager::ServerToClientPosition(points[i]);
    const float sampled = SubSceneManager::SampleSubSceneTerrainHeight(points[i]);
    EXPECT_NEAR(sampled, before[i], 1e-3f);
    const auto collided =
        Physics::Raycast({client + kUp * 500.0f, kDown}, 1000, GameLayer::Mask(GameLayer::LAYER_TREEAIN));
    ASSERT_TRUE(collided);
    EXPECT_NEAR(collided->point.y, sampled, 0.02f);
    const Handle<HexagonTerrain> tile = SubSceneManager::GetSubSceneHexagonTerrain(client);
    EXPECT_NEAR(tile->SampleTerrain(client).y, sampled, 0.02f) << "drawn";
  }
}

TEST_F(Streaming, ATeleportIntoUnloadedTilesFindsTheGroundWhereTheWorldWasStarted) {
  // Up a hill on a kept tile with the column beyond it missing, and on that column itself.
  for (const Vector3& there : {Vector3(3900, 30, 4400), Vector3(5300, 30, 4000)}) {
    SCOPED_TRACE(fmt::format("{}", there));
    // Each round goes back to the spawn first, so that tiles around the destination are missing
    // again whatever the round before had loaded.
    Enter(kSpawn);
    ASSERT_TRUE(Settle(kSpawn));
    ASSERT_TRUE(SubSceneManager::IsSubScenesResetNeedLoading(there));
    std::optional<RaycastHit> under_him;
    float ground = 0;
    SubSceneManager::PrepearInitSubScenes(there, kForward, [&](Vector3 put_at, float height) {
      landed = put_at;
      landed_height = height;
      // Measured inside the callback, as the ground has to be ready at that moment and not just
      // some frames later. The ray is 1 m long and starts about 0.1 m above the ground.
      ground = SubSceneManager::SampleSubSceneTerrainHeight(there);
      under_him = Physics::Raycast({SubSceneManager::ServerToClientPosition(put_at), kDown}, 1,
                                   GameLayer::Mask(GameLayer::LAYER_TREEAIN));
    });
    // Until the callback puts him there, the player still stands where he was.
    ASSERT_TRUE(StepUntilLoaded([&] { Frame(kSpawn); }));
    ASSERT_TRUE(under_him) << "the ground's collider is there when he is put on it";
    // Were both grounds equally high, landing at the spawn's height would pass unnoticed, so they
    // must differ by more than a metre.
    EXPECT_GT(std::abs(ground - SubSceneManager::SampleSubSceneTerrainHeight(kSpawn)), 1)
        << "tells them apart";
    EXPECT_NEAR(landed_height, ground + 0.1f, 1e-3f);
    EXPECT_THAT(landed, IsNear(Vector3(there.x, landed_height, there.z)));
    EXPECT_NEAR(under_him->point.y, ground, 0.02f);
  }
}

TEST_F(Streaming, ATileThatLeavesWhileLoadingLetsGoOfEverything) {
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  ASSERT_TRUE(SettleLoads(kSpawn));
  const size_t held = Catalogue::HeldCount();
  // Column 4 starts to load, and is no longer wanted one frame later.
  Frame({3800, 12, kSpawn.z});
  Frame({3800, 12, kSpawn.z});
  Frame(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  for (int i = 0; i < 20; ++i) Frame(kSpawn);
  ASSERT_TRUE(SettleLoads(kSpawn));
  EXPECT_EQ(Map(), kAroundSpawn);
  EXPECT_EQ(Catalogue::HeldCount(), held);
}

TEST_F(Streaming, RoundTripsAndSwitchesLeaveCountsLevel) {
  // Inactive objects are counted too, because pooled instances wait switched off and would
  // otherwise be missed if they piled up.
  const auto counts = [] {
    size_t objects = 0;
    Scenes::Walk(Inactive::Include, [&](SceneObject&) {
      ++objects;
      return true;
    });
    return std::pair(objects, Catalogue::HeldCount());
  };
  // This lies in tile (3, 2) and the spawn in (2, 3). The two squares of nine share four tiles,
  // columns 2 and 3 by rows 2 and 3, so a trip both keeps tiles and swaps them.
  const Vector3 away{4600, 12, 3300};
  std::optional<std::pair<size_t, size_t>> travelling, switched;
  for (int trip = 0; trip < 20; ++trip) {
    for (const Vector3& place : {kSpawn, away}) {
      Enter(place);
      ASSERT_TRUE(Settle(place));
    }
    ASSERT_TRUE(SettleLoads(away));
    // Idle pooled objects may go meanwhile, but nothing may pile up.
    if (!travelling) travelling = counts();
    EXPECT_LE(counts().first, travelling->first) << trip;
    EXPECT_LE(counts().second, travelling->second) << trip;
    // After trips 4, 9, 14 and 19 everything is released. The first of these sets the counts that
    // the later three must meet exactly.
    if (trip % 5 != 4) continue;
    SubSceneManager::ReleaseAllSubScenes();
    Step(2);
    if (!switched) switched = counts();
    EXPECT_EQ(counts(), *switched) << trip;
  }
}

// Tiles and their sketches come and go by the column as the player goes to and fro: making one again and
// letting it go take nothing for its paths.
TEST_F(Streaming, ATileAndItsSketchThatComeAgainMakeTheirPathsWithoutAllocating) {
  SubSceneManager::ActivedMapName = kMap;
  const SubSceneIndex index{.X = 2, .Z = 2, .LoadSubScene = true, .ActorIn = true};
  std::optional<SubSceneSketch> sketch;
  std::optional<SubSceneChunk> chunk;
  // Until the tile and its sketch have come or gone and nothing is on its way, however slowly the loading
  // threads run.
  const auto settle = [&](bool present) {
    // When the tile should be gone the chunk is already reset and must not be asked, so the test
    // for present comes first.
    const auto done = [&] {
      return HasSketch(2, 2) == present && (!present || chunk->IsSubSceneLoadFinished());
    };
    // At least five frames run even if all seems done, and the cap of 20000 frames ends the wait
    // if loading never finishes.
    for (int frame = 0; frame < 20000 && (ResourceManager::LoadsInFlight() > 0 || frame < 5 || !done());
         ++frame) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const uint64_t made = AllocationsIn([&] {
      sketch.emplace(index);
      chunk.emplace(index);
      chunk->LoadSubSceneStart();
    });
    settle(true);
    EXPECT_TRUE(HasSketch(2, 2));
    EXPECT_TRUE(chunk->IsSubSceneLoadFinished());
    const uint64_t gone = AllocationsIn([&] {
      sketch.reset();
      chunk.reset();
    });
    settle(false);
    EXPECT_FALSE(HasSketch(2, 2));
    // The first round may allocate what later rounds then reuse; rounds 1 and 2 must take nothing.
    if (round == 0) continue;
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(gone, 0u);
  }
}

// What the render worker does when it finds cells of a tile in view: here all of them.
int QueueEveryCell(SubSceneSerializer& tile, int terrain_id) {
  std::set<int> cells;
  for (const SceneObjectSerializer& record : tile.SceneObjects) {
    // Records already loading or loaded are left out, as are those with ChunkID 0, and the set
    // names each cell once however many records it has.
    if (record.State == LoadingState::None && record.ChunkID != 0) cells.insert(record.ChunkID);
  }
  const std::vector<float> layers(32, 0);
  for (const int cell : cells) SubSceneManager::VisibleSubSceneCellThread(terrain_id, cell, 1e6f, layers);
  return static_cast<int>(
      std::ranges::count(tile.SceneObjects, LoadingState::Loading, &SceneObjectSerializer::State));
}

int CountLoaded(const SubSceneSerializer& tile) {
  return static_cast<int>(
      std::ranges::count(tile.SceneObjects, LoadingState::Loaded, &SceneObjectSerializer::State));
}

TEST_F(Streaming, TemplatesThatComeIntoViewAreCreatedFiveAFrame) {
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  const int id = HTerrainID::GetTerrainID(2, 3);
  SubSceneSerializer& tile = *SubSceneManager::FindTile(id);
  int left = QueueEveryCell(tile, id);
  // Twelve or more means at least three frames, two full ones of five and a last one that may be
  // smaller.
  ASSERT_GE(left, 12);
  while (left > 0) {
    const int before = CountLoaded(tile);
    Frame(kSpawn);
    const int created = CountLoaded(tile) - before;
    EXPECT_EQ(created, std::min(5, left));
    left -= created;
  }
}

// Stands for a unit that the server made for a placed object.
struct Receiver : Tracked, MapTemplateEventReceiver {
  void TemplateObjAppear(Handle<SceneObject> object) override {
    held = object;
    ++appeared;
  }
  void TemplateObjDisappear() override { held = nullptr; }
  Handle<SceneObject> held;
  int appeared = 0;
};

TEST_F(Streaming, AUnitBoundToAPlaceLosesItWithItsTileAndGetsItBack) {
  Receiver receiver;
  MapTemplateEventMonitor::AddMapTemplateEventReceiver("signpost", &receiver);
  const int id = HTerrainID::GetTerrainID(2, 3);
  for (int visit = 1; visit <= 2; ++visit) {
    Enter(kSpawn);
    ASSERT_TRUE(Settle(kSpawn));
    QueueEveryCell(*SubSceneManager::FindTile(id), id);
    ASSERT_TRUE(StepUntil([&] {
      Frame(kSpawn);
      return static_cast<bool>(receiver.held);
    }));
    EXPECT_EQ(receiver.held->Name(), "Signpost");
    EXPECT_EQ(receiver.appeared, visit);
    // Far enough east that the spawn's tile goes.
    Enter({5600, 12, 3000});
    ASSERT_TRUE(Settle({5600, 12, 3000}));
    EXPECT_FALSE(IsBuilt(2, 3));
    EXPECT_FALSE(receiver.held);
  }
  // The monitor was handed a pointer to a local object, so the entry has to go before the test
  // returns.
  MapTemplateEventMonitor::RemoveMapTemplateEventReceiver("signpost");
}

// A world of three by three flat tiles at height 5, some of whose files are damaged.
std::map<std::string, std::string> DamagedWorld() {
  std::map<std::string, std::string> files;
  const std::string ground(AsText(TerrainData(3, {1250, 10, 1250}, std::vector<float>(9, 0.5f)).Encode()));
  TerrainHeightMap heights;
  heights.HeightmapWidth = heights.HeightmapHeight = 2;
  heights.TerrainSize = {1250, 10, 1250};
  heights.HeightmapScale = {1250, 1, 1250};
  heights.Heights.assign(4, 5);
  const std::string height_map(AsText(heights.Encode()));
  for (int x = 0; x <= 2; ++x) {
    for (int z = 0; z <= 2; ++z) {
      const std::string base = TileFile::BasePath("Damaged", x, z);
      SubSceneSerializer tile;
      tile.TerrainName = fmt::format("Terrain_{}_{}", x, z);
      SceneObjectSerializer& terrain = tile.AddSceneObjectSerializer();
      terrain.Name = tile.TerrainName;
      terrain.Layer = 9;
      terrain.WorldPosition = terrain.LocPosition = Vector3(x, 0, z) * 1250.0f;
      terrain.Components.push_back(std::make_unique<TerrainComponentSerializer>());
      if (x == 1 && z == 1) {
        SceneObjectSerializer& place = tile.AddSceneObjectSerializer();
        place.Name = "Place";
        place.Layer = 9;
        auto marker = std::make_unique<MapDataDescriptorComponentSerializer>();
        marker->MapEditorStam = "centre";
        place.Components.push_back(std::move(marker));
      }
      // The cut below shortens the data that Serialize wrote, so it has to come after this call
      // and before Encode. The file can then still be decoded, and only its last record is short.
      tile.Serialize();
      // Its last record is cut short.
      if (x == 1 && z == 0) tile.ComponentDatas.resize(tile.ComponentDatas.size() - 3);
      std::string scene(AsText(tile.Encode()));
      // Skipping here leaves out all three files of tile (0, 1). The two cases below damage only
      // the scene file and keep the ground and the height map.
      if (x == 0 && z == 1) continue;                          // missing
      if (x == 2 && z == 1) scene.resize(scene.size() / 2);    // cut short
      if (x == 1 && z == 2) std::ranges::fill(scene, '\x7F');  // garbage
      files[base + "_world.tile.asset.bytes"] = scene;
      files[base + "_terrain.terrain.asset.bytes"] = ground;
      files[base + "_heightmap.heights.asset.bytes"] = height_map;
    }
  }
  return files;
}

TEST_F(Streaming, DamagedNeighboursNeitherBlockEntryNorCrash) {
  UseContent(DamagedWorld());
  SubSceneManager::ActivedMapName = "Damaged";
  // 1875 = 1.5 * 1250, the middle of tile (1, 1), so the other eight tiles are its neighbours.
  const Vector3 centre{1875, 50, 1875};
  SubSceneManager::PrepearInitSubScenes(centre, kForward, [this](Vector3, float height) {
    ++finished;
    landed_height = height;
  });
  ASSERT_TRUE(Settle(centre));
  EXPECT_EQ(finished, 1);
  // The flat ground at 5 plus the 0.1 that landing adds.
  EXPECT_NEAR(landed_height, 5.1f, 1e-3f);
  EXPECT_TRUE(SubSceneManager::IsSubSceneLoaded(centre));
  for (const Vector2Int& tile : {Vector2Int(0, 1), Vector2Int(2, 1), Vector2Int(1, 2)})
    EXPECT_FALSE(IsBuilt(tile.x, tile.y)) << tile.x << " " << tile.y;
  EXPECT_TRUE(IsBuilt(1, 0)) << "built as far as it goes";
  EXPECT_FALSE(TakeErrors().empty());
}

TEST_F(Streaming, ATileWhoseSceneIsCachedIsBuiltOnceWithItsTerrain) {
  UseContent(DamagedWorld());
  const std::string scene = TileFile::BasePath("Damaged", 1, 1) + TileFile::kScene;
  // With the scene file already loaded, the entry below finds it at hand while the ground and the
  // height map were not asked for yet. One appearance of the marker shows that the tile was built
  // once.
  ASSERT_TRUE(ResourceManager::LoadResourceSync<SubSceneSerializer>(scene));
  Receiver receiver;
  MapTemplateEventMonitor::AddMapTemplateEventReceiver("centre", &receiver);
  SubSceneManager::ActivedMapName = "Damaged";
  const Vector3 centre{1875, 50, 1875};
  SubSceneManager::PrepearInitSubScenes(centre, kForward, {});
  ASSERT_TRUE(Settle(centre));
  EXPECT_EQ(receiver.appeared, 1);
  EXPECT_TRUE(SubSceneManager::IsSubSceneLoaded(centre));
  MapTemplateEventMonitor::RemoveMapTemplateEventReceiver("centre");
  TakeErrors();
}

TEST_F(Streaming, TheScriptsSpawnIsLoggedAsItIsAndPutOnTheGroundUnlessItIsAboveIt) {
  LogSubsystem::bPrintLogImmediate = true;
  // The lambda enters the world once to learn the ground height. It returns a value, so it uses
  // EXPECT_TRUE: a failing ASSERT_TRUE returns nothing and would not compile there.
  const float ground = 0.1f + [&] {
    Enter(kSpawn);
    EXPECT_TRUE(Settle(kSpawn));
    return SubSceneManager::SampleSubSceneTerrainHeight(kSpawn);
  }();
  const struct {
    float height;
    const char* logged;
    float put_at;
  } cases[] = {{-50.5f, "PrepearInitSubScenes Pos: (3100.5, -50.5, 4400.25)", ground},
               {500, "PrepearInitSubScenes Pos: (3100.5, 500, 4400.25)", 500}};
  // -50.5 is under the ground and ends at the ground height plus 0.1, while 500 is above it and is
  // kept.
  for (const auto& [height, logged, put_at] : cases) {
    std::optional<Vector3> put;
    LuaGameSceneSwitcher::PrepearInitSubScenes(kMap, kForward, {kSpawn.x, height, kSpawn.z},
                                               [&](Vector3 at) { put = at; });
    EXPECT_TRUE(WasLogged(logged)) << logged;
    ASSERT_TRUE(StepUntil([&] {
      Frame(kSpawn);
      return put.has_value();
    }));
    EXPECT_THAT(*put, IsNear(Vector3(kSpawn.x, put_at, kSpawn.z)));
  }
}

TEST_F(Streaming, WithoutAMapTheFinishCallbackComesAtOnceAndTheCentreStays) {
  // No map name is set, so there is nothing to wait for: the callback runs inside the call, before
  // any frame. The centre stays at zero, which makes the conversion below change nothing.
  SubSceneManager::PrepearInitSubScenes({5000, 12, 7000}, kForward, [&](Vector3, float) { ++finished; });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(SubSceneManager::DynamicWorldCenter, kZero);
  SubSceneManager::ReleaseAllSubScenes();
  EXPECT_EQ(SubSceneManager::ServerToClientPosition({1, 2, 3}), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace qx
