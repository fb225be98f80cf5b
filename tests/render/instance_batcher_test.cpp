/*
 * Tests the chain that turns placed trees, objects and grass into instanced draws. A fill picks a
 * level for each instance by distance and writes matrices into lists per asset and level; drawing
 * uses those lists, and colliders and replacement objects reach the host a frame later. An asset
 * must be prepared and drawn before a fill takes it, so many tests run two frames before they
 * look. Server instances can displace trees, and radius searches publish their results by a swap.
 * Settings and search records are static state that scripts reach too.
 */
#include <chrono>
#include <thread>

#include "core/services/worker_thread_queue.h"
#include "render/instances/batching/asset_instance_batcher_proxy.h"
#include "render/instances/batching/matrix_helper.h"
#include "render/settings/game_shader_ids.h"
#include "tests/engine/graphics_support.h"
#include "tests/render/batcher_fixture.h"
#include "world/terrain/hexagon_cell_helper.h"

namespace qx {
namespace {

using Slot = EViewLOD;

TEST(InstanceMatrices, CarryPositionServerPositionAndFadeBesideTheTurn) {
  Matrix4 matrix;
  // The first vector is the drawn position and fills the last group of four, with the fade behind
  // it. The server position takes the fourth place of the first three groups. So 4, 5 and 6 stand
  // beside the scaled axes, and 1, 2, 3, 0.5 come at the end.
  MatrixHelper::TRS(matrix, {1, 2, 3}, {4, 5, 6}, Vector3Int(0, 0, 0), 2, 0.5f);
  EXPECT_EQ(matrix, Matrix4(2, 0, 0, 4, 0, 2, 0, 5, 0, 0, 2, 6, 1, 2, 3, 0.5f));

  MatrixHelper::TRS(matrix, kZero, kZero, Vector3Int(0, 90, 0), 1, 1);
  EXPECT_THAT(Vector3(matrix[0]), IsNear(Vector3(0, 0, -1)));
  EXPECT_THAT(Vector3(matrix[2]), IsNear(Vector3(1, 0, 0)));
  EXPECT_EQ(MatrixHelper::Turn(450), MatrixHelper::Turn(90));
  EXPECT_EQ(MatrixHelper::Turn(360), MatrixHelper::Turn(0));

  MatrixHelper::TRS(matrix, kZero, kZero, 450, 2, 3, 1);
  EXPECT_THAT(Vector3(matrix[0]), IsNear(Vector3(0, 0, -3)));
  EXPECT_THAT(Vector3(matrix[1]), IsNear(Vector3(0, 2, 0)));
  const Quaternion half_turn = MatrixHelper::EulerToQuaternion(90);
  EXPECT_THAT(Vector4(half_turn.x, half_turn.y, half_turn.z, half_turn.w),
              IsNear(Vector4(0, 0.7071068f, 0, 0.7071068f), 1e-6f));
  // Angles are rounded to steps: 91 degrees gives exactly the quaternion of 90, whose y and w are
  // sin 45 and cos 45.
  EXPECT_EQ(MatrixHelper::EulerToQuaternion(91), half_turn);
  MatrixHelper::TRS(matrix, kZero, kZero, half_turn, 1, 1, 1);
  EXPECT_THAT(Vector3(matrix[0]), IsNear(Vector3(0, 0, 1))) << "the quaternion form turns the other way";

  // Level ground keeps the tuft upright, with its height apart from its width.
  const MatrixHelper::Basis upright = MatrixHelper::GetNormalMatrix(kUp, 2, 1);
  EXPECT_THAT(upright[0], IsNear(Vector3(0.9999f, 0, 0), 1e-6f));
  EXPECT_THAT(upright[1], IsNear(Vector3(0, 1.9998f, 0), 1e-6f));
  EXPECT_THAT(upright[2], IsNear(Vector3(0, 0, 0.9999f), 1e-6f));
}

TEST(InstanceBuffers, ComeInPowersOfTwoFrom32To256) {
  // The LOD0 cases fit rounding to the nearest power of two, held between 32 and 256: 40 is nearer
  // to 32 than to 64, and 48, halfway, goes up. The slot matters as well, since 20 gives 64 at
  // LOD2. A list can be smaller than the count asked for, so a filler must be ready to take
  // another.
  const struct {
    Slot slot;
    int per_cell, capacity;
  } cases[] = {{Slot::LOD0, 0, 32},
               {Slot::LOD0, 48, 64},
               {Slot::LOD0, 40, 32},
               {Slot::LOD2, 20, 64},
               {Slot::Shadow, 300, 256}};
  for (const auto& [slot, per_cell, capacity] : cases) {
    auto buffer = AssetInstanceBufferPool::GetNewMatrixList(slot, per_cell);
    EXPECT_EQ(buffer->MaxCount(), capacity) << per_cell;
    AssetInstanceBufferPool::RecycleMatrixList(std::move(buffer));
  }

  AssetInstanceBuffer buffer(32);
  for (int i = 0; i < 25; ++i) buffer.MoveNext();
  const std::vector<Matrix4> more(10);
  // The return value says how many were taken: 25 + 6 = 31, one below the capacity of 32. The
  // caller has to put the other 4 elsewhere.
  EXPECT_EQ(buffer.AddToBuffer(more), 6);
  EXPECT_EQ(buffer.Count(), 31);
  EXPECT_EQ(buffer.AddToBuffer(more), 0);  // Never past the end, however full.
}

TEST(GrassFades, ContinueWithoutLosingStepsAfterManyFrames) {
  GrassFadeGrid fades;
  const Vector2 tuft(3, 4);
  // Advance takes the tuft, the frame number, the initial fade and the step. The jumps between
  // these starts are gaps, so the tuft begins again at 0 + 5. Large frame numbers must still tell
  // one frame from the next.
  for (const int start : {10, 18'000, 5'000'000}) {
    EXPECT_EQ(fades.Advance(tuft, start, 0, 5), 5) << "a tuft that was not seen starts over";
    EXPECT_EQ(fades.Advance(tuft, start + 1, 0, 5), 10) << start;
    EXPECT_EQ(fades.Advance(tuft, start + 1, 0, 5), 10) << "a second look in one frame adds nothing";
    EXPECT_EQ(fades.Advance(tuft, start + 2, 0, 5), 15) << start;
  }
  EXPECT_EQ(fades.Advance(tuft, 5'000'010, 100, -5), 95) << "after a gap a tuft starts from its initial fade";
}

TEST_F(BatcherTest, FillsAnAssetOnlyOnceItHasBeenPreparedAndDrawn) {
  AddItem(kTree, {Place({20, 0, 0})});
  Fill();
  // The first fill registers the layer without adding a matrix; the tree appears after a frame has
  // drawn the asset.
  ASSERT_NE(batcher_.FindLayer(GuidOf(kTree)), nullptr);
  EXPECT_THAT(Filled(kTree, Slot::LOD0), IsEmpty());
  Frame();
  EXPECT_EQ(Filled(kTree, Slot::LOD0).size(), 1u);
}

TEST_F(BatcherTest, PutsTreesInTheLevelsOfTheirDistanceAndCrossFadesAtTheBorders) {
  EngineRenderSettings::EnableVegetationLODFade = true;
  // The tree at 250 m lies beyond the last level and appears in none of the three lists.
  const std::vector<uint16_t> trees{Place({50.03f, 0, 0}), Place({100, 0, 0}), Place({125, 0, 0}),
                                    Place({149.4f, 0, 0}), Place({180, 0, 0}), Place({250, 0, 0})};
  AddItem(kTree, trees);
  Frame();
  Frame();
  const auto xs = [](const std::vector<Matrix4>& matrices) {
    std::vector<float> found;
    for (const Matrix4& matrix : matrices) found.push_back(std::round(PositionOf(matrix).x));
    return found;
  };
  // The tree at 100 m lies in the band where the first two levels overlap, and the one at 149 m in the next.
  EXPECT_THAT(xs(Filled(kTree, Slot::LOD0)), ElementsAre(50, 100));
  EXPECT_THAT(xs(Filled(kTree, Slot::LOD1)), ElementsAre(100, 125, 149));
  EXPECT_THAT(xs(Filled(kTree, Slot::LOD2)), ElementsAre(149, 180));
  const float fading_out = FadeOf(Filled(kTree, Slot::LOD0)[1]),
              fading_in = FadeOf(Filled(kTree, Slot::LOD1)[0]);
  EXPECT_GT(fading_out, 0);
  EXPECT_LT(fading_out, 1);
  EXPECT_GT(fading_in, 0);
  EXPECT_LT(fading_in, 1);
  EXPECT_EQ(FadeOf(Filled(kTree, Slot::LOD0)[0]), 1);

  // Row 3 carries the server position, from which the key of a tree is made.
  EXPECT_THAT(Vector3(Filled(kTree, Slot::LOD0)[0][0][3], Filled(kTree, Slot::LOD0)[0][1][3],
                      Filled(kTree, Slot::LOD0)[0][2][3]),
              IsNear(Vector3(2550, 0, 3750), 0.1f));
  EXPECT_EQ(host_.colliders.size(), 0u) << "colliders are handed on in the next frame";
  Frame();
  ASSERT_EQ(host_.colliders.size(), 1u) << "small trees have colliders within 60 m";
  EXPECT_EQ(host_.colliders[0].Id, KeyOf(trees[0]));
}

// The fill of the last test, on the worker.
class FillTask : public GameThreadTask {
 public:
  void RunThreadTask() override { fill_(); }
  std::function<void()> fill_;
};

TEST_F(BatcherTest, FillsOnTheWorkerWhileTheMainThreadDrawsTheFrameBefore) {
  std::vector<uint16_t> trees;
  for (int i = 0; i < 300; ++i) trees.push_back(Place({5 + static_cast<float>(i % 20), 0, 5 + i / 20.0f}));
  AddItem(kTree, trees);
  FillTask task;
  task.fill_ = [this] { Fill(); };
  // The order within a round matters: wait for the fill, draw its lists, clear them, then start
  // the next fill. Drawing or clearing before WaitForFinish would touch lists that the worker is
  // still writing.
  for (int frame = 1; frame <= 5; ++frame) {
    WorkerThreadQueue::WaitForFinish();
    batcher_.RreRenderInstanceBatcher(&host_, {}, 1.0f / 60, frame);
    batcher_.RenderInstanceBatcher({});
    // Leaving here, after the wait and before another DoTask, means that no fill runs while the
    // lists are read or when task goes out of scope.
    if (frame == 5) break;
    batcher_.ClearInstanceBatcher(false);
    WorkerThreadQueue::DoTask(task);
    Step();
  }
  EXPECT_EQ(Filled(kTree, Slot::LOD0).size(), 300u);
  EXPECT_GE(batcher_.StatsRenderBatches, 2);
}

TEST_F(BatcherTest, FillsWhatThePerCellPassFindsInView) {
  const uint16_t tree = Place({40, 0, 40});
  AddItem(kTree, {tree});
  AssetInstanceBatcher::GetInstanceInfo(701, 100);
  // The lambda must return void for ASSERT_TRUE to compile, and a failure leaves the lambda, not
  // the test.
  const auto fill = [&] {
    ASSERT_TRUE(HexagonTerrainCellHelper::UpdateVisibleHexagonCellLOD(Cell(), hexagon_, kZero,
                                                                      GameGlobalSetting::AssetLODDistance2));
    HexagonTerrainCellHelper::UpdateFillInstanceBatcher(*tile_, Cell(), hexagon_, *ground_, batcher_);
  };
  fill();
  Frame();
  // Frame fills the lists as well. Clearing them makes sure that the count of 1 comes from the
  // second per-cell fill alone.
  batcher_.ClearInstanceBatcher(false);
  fill();
  EXPECT_EQ(Filled(kTree, Slot::LOD0).size(), 1u);
  HexagonTerrainCellHelper::UpdateSearchRadiusInstances(*tile_, Cell(), *ground_, batcher_);
  // Positions found by a search stay hidden until the filling side marks them complete and a swap
  // publishes them, in that order. The tree is about 57 m from the centre, within the radius of
  // 100.
  AssetInstanceBatcher::ThreadMarkSearchRadiusInstancesCanSwap();
  AssetInstanceBatcher::SwapFilledSearchRadiusInstances();
  EXPECT_EQ(AssetInstanceBatcher::GetInstanceInfo(701, 100)->Positions.size(), 1u);
}

TEST_F(BatcherTest, HoldsAtMost256InstancesInEachDraw) {
  std::vector<uint16_t> trees;
  for (int i = 0; i < 600; ++i) trees.push_back(Place({5 + static_cast<float>(i % 30), 0, 5 + i / 30.0f}));
  AddItem(kTree, trees);
  Frame();
  Frame();
  size_t total = 0;
  // Two lists hold at most 512, so 600 trees need at least three. The sum shows that no tree is
  // lost or doubled where one list ends and the next begins.
  for (const auto& buffer : batcher_.FindLayer(GuidOf(kTree))->Buffers(Slot::LOD0)) {
    EXPECT_LE(buffer->Count(), 256);
    total += buffer->Count();
  }
  EXPECT_EQ(total, 600u);
  Frame();
  EXPECT_GE(batcher_.StatsRenderBatches, 3);
}

TEST_F(BatcherTest, SkipsEmptySlotsBadIndexesAndEliminatedPlaces) {
  const uint16_t kept = Place({10, 0, 0}), hidden = Place({30, 0, 0});
  // 0 stands for an empty slot, and 4000 is an index with no instance behind it. Neither may end
  // the loop, or the places after them would be lost. The host eliminates places from x = 20 on,
  // which takes out hidden.
  AddItem(kTree, {0, kept, 4000, hidden});
  host_.eliminated_from_x = 20;
  Frame();
  Frame();
  ASSERT_EQ(Filled(kTree, Slot::LOD0).size(), 1u);
  EXPECT_THAT(PositionOf(Filled(kTree, Slot::LOD0)[0]), IsNear(Vector3(10, -0.025f, 0), 0.1f));
}

TEST_F(BatcherTest, DrawsNothingOfAnAssetWhoseSlicesLieBeyondItsTextureArray) {
  const struct {
    // The array has two slices, so 0 and 1 exist. For the second slice -1 means none and is
    // accepted, but -2 and 2 are not. One bad slice is enough to keep the whole asset from being
    // drawn.
    int slice, slice2;
    size_t drawn;
  } cases[] = {{0, -1, 1}, {1, 0, 1}, {0, -2, 0}, {2, -1, 0}, {0, 2, 0}};
  CollectionOf(kTree).AssetMaterial->SetTexture(
      "_DiffuseArryTex",
      MakeAsset<TextureArray>(std::vector<Ref<Texture>>{MakeAsset<Texture>(4, 4), MakeAsset<Texture>(4, 4)}));
  AddItem(kTree, {Place({20, 0, 0})});
  for (int frame = 1; const auto& [slice, slice2, drawn] : cases) {
    SCOPED_TRACE(testing::Message() << slice << " " << slice2);
    InfoOf(kTree).TextureIndex = slice;
    InfoOf(kTree).Texture2Index = slice2;
    Frame(frame++);
    Frame(frame++);
    EXPECT_EQ(Filled(kTree, Slot::LOD0).size(), drawn);
  }
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u) << "said once";
  EXPECT_THAT(errors[0], HasSubstr("names texture slices 0 and -2, but its material has 2"));
}

TEST_F(BatcherTest, SkipsAnItemWhoseNotePointsPastTheLayers) {
  GameAssetLayerItems& item = AddItem(kTree, {Place({10, 0, 0})});
  // An item carries the index of its layer. Both lookups check it and give null for 7, instead of
  // reading past the end.
  item.BatcherIndex = 7;
  std::array<EViewLOD, 3> levels{};
  EXPECT_EQ(batcher_.GetLayerBatch(item), nullptr);
  EXPECT_EQ(batcher_.ProcessInstanceOverrideLOD(levels, *ground_, Cell(), item, hexagon_), nullptr);
}

TEST_F(BatcherTest, LetsServerInstancesTakeThePlaceOfTreesAndGrowThemBack) {
  const uint16_t shown = Place({10, 0, 0}), taken = Place({20, 0, 0}), hidden = Place({30, 0, 0});
  AddItem(kTree, {shown, taken, hidden});
  const int64_t taken_key = KeyOf(taken), hidden_key = KeyOf(hidden);
  int notices = 0;
  // Both keys hide their tree, but this one also has a callback. That makes the host build an
  // object, and the tree keeps its shadow until then. The tree without a callback vanishes
  // together with its shadow.
  AssetInstanceBatcher::CreateServerInstance(
      taken_key, ServerInstanceInfo::ObjectFunctionCallback([&](const AnyRef&) { ++notices; }));
  AssetInstanceBatcher::CreateServerInstance(hidden_key, {});
  Frame();
  Frame();
  EXPECT_EQ(Filled(kTree, Slot::LOD0).size(), 1u);
  // The tree that an object is about to replace still casts its shadow.
  EXPECT_EQ(Filled(kTree, Slot::Shadow).size(), 1u) << "the nearer shadow has the finer mesh";
  ASSERT_EQ(Filled(kTree, Slot::Shadow_LOD).size(), 1u);
  EXPECT_THAT(PositionOf(Filled(kTree, Slot::Shadow_LOD)[0]), IsNear(Vector3(20, -0.025f, 0), 0.1f));
  EXPECT_THAT(host_.made, IsEmpty());

  Frame();
  ASSERT_EQ(host_.made.size(), 1u);
  EXPECT_EQ(host_.made[0]->ServerInstanceID, taken_key) << "nobody waits for the other";
  EXPECT_EQ(host_.made[0]->Flag, InstanceFlag::Flag_Destorying);
  EXPECT_EQ(host_.made[0]->ItemID, 701);
  EXPECT_THAT(host_.made[0]->Pos, IsNear(Vector3(20, -0.025f, 0), 0.1f));

  AssetInstanceBatcher::RemoveServerInstance(taken_key);
  Frame();
  Frame();
  ASSERT_EQ(Filled(kTree, Slot::LOD0).size(), 2u);
  // The length of the first axis is the width scale. A tree that comes back starts close to 0 and
  // has to reach full size within the 30 frames below.
  const float growing = Length(Vector3(Filled(kTree, Slot::LOD0)[1][0]));
  EXPECT_GT(growing, 0);
  EXPECT_LT(growing, 0.2f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(Length(Vector3(Filled(kTree, Slot::LOD0)[1][0])), 1);
}

TEST_F(BatcherTest, RemovesServerInstancesAfterTheFirstDelayUnlessTheyAreCancelled) {
  const uint16_t kept = Place({10, 0, 0}), gone = Place({20, 0, 0});
  AddItem(kTree, {kept, gone});
  for (const uint16_t tree : {kept, gone})
    AssetInstanceBatcherProxy::CreateServerInstance(static_cast<uint64_t>(KeyOf(tree)), {});
  AssetInstanceBatcherProxy::EnableDelayRemoveServerInstance(2, static_cast<uint64_t>(KeyOf(gone)));
  // The shorter second request must not win: with 0.5 seconds the tree would be back at the check
  // after one second.
  AssetInstanceBatcherProxy::EnableDelayRemoveServerInstance(0.5f, static_cast<uint64_t>(KeyOf(gone)));
  AssetInstanceBatcherProxy::EnableDelayRemoveServerInstance(1, static_cast<uint64_t>(KeyOf(kept)));
  const auto drawn = [&] {
    Frame();
    Frame();
    return Filled(kTree, Slot::LOD0).size();
  };
  EXPECT_EQ(drawn(), 0u);
  Step(50);  // A second.
  AssetInstanceBatcherProxy::DisableDelayRemoveServerInstance(static_cast<uint64_t>(KeyOf(kept)));
  EXPECT_EQ(drawn(), 0u) << "the first delay of two seconds stands";
  // With the 50 steps before, this makes 110 steps or 2.2 seconds, past the delay of 2.
  Step(60);
  EXPECT_EQ(drawn(), 1u);
  Step(100);
  EXPECT_EQ(drawn(), 1u) << "the cancelled removal never comes";
}

TEST_F(BatcherTest, LetScriptsHideTreesByTheKeysOfTheirPositions) {
  const uint16_t tree = Place({20, 0, 0});
  AddItem(kTree, {tree, Place({30, 0, 0})});
  // A key comes from the x and z of the server position, which is the tile's base plus the place
  // within the tile. Height plays no part.
  const Vector3 server = ground_->BaseTerrainPosition + tile_->InstanceAt(tree)->position;
  EXPECT_EQ(RunScript(fmt::format("return tostring(AssetInstanceBatcher.EncodePosition({}, {}))", server.x,
                                  server.z))
                .ToText(),
            std::to_string(KeyOf(tree)));
  RunScript(fmt::format(
      "made = 0 AssetInstanceBatcherProxy.CreateServerInstance('{}', function() made = made + 1 end)",
      KeyOf(tree)));
  Frame();
  Frame();
  EXPECT_EQ(Filled(kTree, Slot::LOD0).size(), 1u);
  Frame();
  EXPECT_EQ(host_.made.size(), 1u);
  RunScript("AssetInstanceBatcher.RenderTree = false");
  EXPECT_FALSE(AssetInstanceBatcher::RenderTree);
}

TEST_F(BatcherTest, FindsThePlacedInstancesOfAnItemAroundTheViewCentre) {
  GameAssetLayerItems& item = AddItem(kTree, {0, Place({10, 0, 0}), Place({40, 0, 0}), Place({15, 0, 5})});
  // An item has one search record. The second request returns the same one, but raises the common
  // search radius to 50.
  const auto search = AssetInstanceBatcher::GetInstanceInfo(701, 20);
  EXPECT_EQ(AssetInstanceBatcher::GetInstanceInfo(701, 50), search);
  EXPECT_EQ(search->SearchRadius, 20) << "a record keeps its first radius";
  EXPECT_EQ(AssetInstanceBatcher::InstanceSearchRadius(), 50);
  ASSERT_EQ(AssetInstanceBatcher::GetAssetGUIDInSearchItemID(GuidOf(kTree)), 701);
  EXPECT_EQ(AssetInstanceBatcher::GetAssetGUIDInSearchItemID(GuidOf(kObject)), -1);

  // The record's own radius of 20 decides. The places at 10 m and at (15, 5), about 15.8 m away,
  // are found, while the one at 40 m is left out although it lies within the common 50.
  AssetInstanceBatcher::FillSearchRadiusInstances(0, 701, *ground_, *tile_, Cell(), item);
  EXPECT_THAT(search->Positions, IsEmpty()) << "nothing shows until the swap";
  AssetInstanceBatcher::ThreadMarkSearchRadiusInstancesCanSwap();
  AssetInstanceBatcher::SwapFilledSearchRadiusInstances();
  ASSERT_EQ(search->Positions.size(), 2u);
  EXPECT_THAT(search->Positions[0], IsNear(Vector3(10, 0, 0), 0.1f));
  EXPECT_THAT(search->Positions[1], IsNear(Vector3(15, 0, 5), 0.1f));

  AssetInstanceBatcher::ThreadMarkSearchRadiusInstancesCanSwap();
  AssetInstanceBatcher::SwapFilledSearchRadiusInstances();
  EXPECT_THAT(search->Positions, IsEmpty()) << "a search without hits publishes an empty list";
}

// A record that scripts asked for is the one that the render task fills.
TEST_F(BatcherTest, ScriptsTouchASearchRecordOnlyBetweenTasks) {
  GameAssetLayerItems& item = AddItem(kTree, {Place({10, 0, 0})});
  AssetInstanceBatcher::GetInstanceInfo(701, 20);
  FillTask task;
  // The 30 ms keep the worker busy while the script runs. Each use of the record therefore has to
  // wait for the task, and TaskRunning being false afterwards shows that it did.
  task.fill_ = [&] {
    // A fill that takes a while.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
    AssetInstanceBatcher::FillSearchRadiusInstances(0, 701, *ground_, *tile_, Cell(), item);
    AssetInstanceBatcher::ThreadMarkSearchRadiusInstancesCanSwap();
  };
  for (const char* use : {"record:SwapFilledInstances()", "record:AddInfo(Vector3.New(1, 0, 1))",
                          "record:Clear()", "record:MarkCanSwap()", "record.SearchRadius2 = 400",
                          "AssetInstanceBatcher.SwapFilledSearchRadiusInstances()"}) {
    WorkerThreadQueue::DoTask(task);
    RunScript(fmt::format("local record = AssetInstanceBatcher.GetInstanceInfo(701, 20) {}", use));
    EXPECT_FALSE(WorkerThreadQueue::TaskRunning()) << use;
    WorkerThreadQueue::WaitForFinish();
  }
}

TEST_F(BatcherTest, GrowsGrassWithoutABandWhenItsDistancesMeet) {
  // The settings hold squared distances, so 40 * 40 means 40 m. With equal borders the fade band
  // between them has no width, and a fade taken as a share of that band would divide by zero.
  GameGlobalSetting::AssetLODDistance2[0] = GameGlobalSetting::AssetLODDistance2[2] = 40 * 40;
  GameGlobalSetting::AssetLODDistance2[1] = 40 * 40;
  EngineRenderSettings::EnableVegetationDistFade = false;
  // Patches of density 14 at full scale, 10 and 30 m from the view centre.
  const auto word = [](int x, int z) { return static_cast<uint16_t>(x | (z & 0x7F) << 9); };
  AddItem(kGrass, {word(4, 0), word(12, 0), word(100, 0)}, {0xFC, 0xFC, 0xFC});
  Frame();
  Frame();
  const std::vector<Matrix4> blades = Filled(kGrass, Slot::LOD0);
  ASSERT_FALSE(blades.empty());
  for (const Matrix4& blade : blades) {
    EXPECT_TRUE(std::isfinite(blade[0][0]) && std::isfinite(blade[3][0])) << "no division by a zero band";
    EXPECT_EQ(FadeOf(blade), 0) << "grass carries its slice in the fade's place";
    EXPECT_EQ(blade[2][3], 1) << "a fade of 1 without distance fading";
    EXPECT_LT(PositionOf(blade).x, 40);
  }
}

TEST_F(BatcherTest, FadesGrassInWhereItWasInViewAlready) {
  EngineRenderSettings::EnableVegetationDistFade = true;
  AddItem(kGrass, {4}, {0xFC});
  Frame(10);
  Frame(11);
  std::vector<Matrix4> blades = Filled(kGrass, Slot::LOD0);
  ASSERT_FALSE(blades.empty());
  const float first = blades[0][2][3];
  EXPECT_LT(first, 0.1f) << "before the first refresh everything counts as in view";
  Frame(12);
  blades = Filled(kGrass, Slot::LOD0);
  EXPECT_GT(blades[0][2][3], first);
}

TEST_F(BatcherTest, FadesGrassInAsFastAtAHighFrameRateAsAtALowOne) {
  EngineRenderSettings::EnableVegetationDistFade = true;
  AddItem(kGrass, {4}, {0xFC});
  // A tenth of a second in 6 frames, then in 100 frames, after the frame that first shows the grass.
  for (const auto& [start, frames] : {std::pair(10, 6), std::pair(1000, 100)}) {
    // The loop runs one frame extra, because the first one shows the grass. A fade near 0.3 after
    // a tenth of a second means 3 per second: 0.05 a frame in the slow run, 0.003 in the fast one.
    // The tolerance of 0.02 is less than one slow step. The starts lie far apart, so the second
    // run begins from nothing.
    for (int i = 0; i <= frames; ++i) Frame(start + i, 0.1f / static_cast<float>(frames));
    const std::vector<Matrix4> blades = Filled(kGrass, Slot::LOD0);
    ASSERT_FALSE(blades.empty());
    EXPECT_NEAR(blades[0][2][3], 0.3f, 0.02f) << frames << " frames";
  }
}

TEST_F(BatcherTest, StandsObjectsOnTheGroundOrAtTheirStoredHeightAndGivesFarOnesNoCollider) {
  GameGlobalSetting::AssetLODDistance2[7] = 100 * 100;
  const uint16_t near = Place({20, 3, 0}), far = Place({120, 3, 0});
  AddItem(kObject, {near, far});
  Frame();
  Frame();
  Frame();
  ASSERT_EQ(Filled(kObject, Slot::LOD0).size(), 1u);
  // The object was placed at height 3, but snapping ignores that and gives -0.025. With
  // EnableTerrainSnap off, the stored 3 counts.
  EXPECT_NEAR(PositionOf(Filled(kObject, Slot::LOD0)[0]).y, -0.025f, 1e-4f);
  EXPECT_EQ(Filled(kObject, Slot::LOD2).size(), 1u);
  ASSERT_EQ(host_.colliders.size(), 1u);
  EXPECT_EQ(host_.colliders[0].Id, KeyOf(near));

  InfoOf(kObject).EnableTerrainSnap = false;
  Frame();
  EXPECT_NEAR(PositionOf(Filled(kObject, Slot::LOD0)[0]).y, 3, 0.1f);
}

TEST_F(BatcherTest, GivesTheShadersTheWavingDistancesOfTheAsset) {
  InfoOf(kTree).OverrideGlobalLOD = true;
  InfoOf(kTree).LOD0Distance = 30;
  InfoOf(kTree).Texture2Index = -1;
  AddItem(kTree, {Place({10, 0, 0})});
  Frame();
  Frame();
  const PropertyBlock& block = *batcher_.FindLayer(GuidOf(kTree))->Style()->MaterialBlock;
  // x is the asset's LOD0 distance squared, 900. w is -5 / 225, about -0.022, from a distance of
  // 15.
  EXPECT_EQ(block.GetVector(GameShaderIDs::WaveAndDistanceID).x, 30 * 30);
  EXPECT_EQ(block.GetVector(GameShaderIDs::WaveAndDistanceID).w, -5.0f / (15 * 15))
      << "its own LOD2 distance";
  EXPECT_EQ(block.GetVector(GameShaderIDs::TextureIndex), Vector4(0, 0, 0, 0)) << "slice -1 is its place";
}

TEST_F(BatcherTest, KeepsTheLevelMaterialsInStepWithTheSettings) {
  CollectionOf(kObject).EnableObjectCutoff = true;
  EngineRenderSettings::EnableVegetationWaving = false;
  // The first call creates one material for each of three levels. The second applies the settings
  // to these same materials, so references taken earlier stay current.
  const std::array<Ref<Material>, 3> first = batcher_.GetMaterialInstance(CollectionOf(kObject), false);
  EXPECT_EQ(first[2]->Queue(), first[0]->Queue() + 2);
  EXPECT_FALSE(first[0]->HasKeyword(GameShaderIDs::_VEGETATION_WAVING_FAST));
  EXPECT_TRUE(first[1]->HasKeyword(GameShaderIDs::_VEGETATION_WAVING_FAST));
  EXPECT_FALSE(first[0]->HasKeyword(GameShaderIDs::_ALPHATEST_ON)) << "no setting is applied at first";
  EXPECT_TRUE(first[0]->HasKeyword(GameShaderIDs::_GRASS_INTERACT_OFF))
      << "the collection does not react to the player";

  const std::array<Ref<Material>, 3> second = batcher_.GetMaterialInstance(CollectionOf(kObject), false);
  EXPECT_EQ(second[0], first[0]);
  // The shader has a depth-only pass, so a cut-out object lays its depth down first and cuts there.
  EXPECT_FALSE(second[2]->HasKeyword(GameShaderIDs::_ALPHATEST_ON));
  EXPECT_EQ(second[2]->GetFloat(GameShaderIDs::ZTest), 3);
  EXPECT_EQ(second[0]->Queue(), 2450);
  EXPECT_EQ(second[2]->Queue(), 2452);

  CollectionOf(kObject).EnableObjectCutoff = false;
  // The result can be ignored, since second holds the same materials and shows the change. Without
  // the cutoff the queue goes back to the shader's own.
  batcher_.GetMaterialInstance(CollectionOf(kObject), true);
  EXPECT_EQ(second[0]->Queue(), second[0]->shader->queue);
  EXPECT_TRUE(second[1]->HasKeyword(GameShaderIDs::_VEGETATION_ELIMINATE_ON));
  EXPECT_FALSE(second[2]->HasKeyword(GameShaderIDs::_VEGETATION_ELIMINATE_ON))
      << "only trees at the last level";
}

// A camera two metres above the tile's corner that looks along +z, and the sun.
class BatcherPictureTest : public BatcherTest {
 protected:
  BatcherPictureTest() {
    Screen::Resize(160, 120);
    camera_.Object().SetPosition({3, 0.5f, -6});
    camera_.clear = ClearMode::Color;
    camera_.background = kBlack;
    SceneObject::Create("Sun").AddComponent<Light>().Object().SetRotation(Euler(50, 30, 0));
  }

  Color32 Shoot(const Vector3& at) {
    // Two frames prepare the asset and fill its lists. The draw after them is followed by no clear
    // or fill, so the lists stay untouched until Step has rendered them and Capture reads the
    // picture.
    Frame();
    Frame();
    batcher_.RreRenderInstanceBatcher(&host_, {}, 1.0f / 60, 3);
    batcher_.RenderInstanceBatcher({});
    Step();
    picture_ = Graphics::Capture();
    const Vector3 point = camera_.WorldToScreenPoint(at);
    return picture_.At(FloorToInt(point.x), FloorToInt(point.y));
  }

  // This initialiser runs before the constructor body, which already uses the camera.
  Camera& camera_ = SceneObject::Create("Camera").AddComponent<Camera>();
  Image picture_;
};

TEST_F(BatcherPictureTest, DrawsTreesThatTheCameraSees) {
  AddItem(kTree, {Place({3, 0, 2})});
  // The background is black, so green above 40 at the tree's place has to come from the draw.
  EXPECT_GT(Shoot({3, 0.4f, 2}).g, 40);
  EXPECT_EQ(picture_.At(2, 2).g, 0);
}

TEST_F(BatcherPictureTest, DrawsTuftsOfGrass) {
  CollectionOf(kGrass).AssetMaterial->SetKeyword("_GRASS", true);
  CollectionOf(kGrass).AssetMaterial->SetColor(kColorProperty, kPureGreen);
  EngineRenderSettings::EnableVegetationDistFade = false;
  InfoOf(kGrass).Texture2Index = -1;
  // A dense patch whose tufts are cubes a metre wide.
  AddItem(kGrass, {static_cast<uint16_t>(1 | 1 << 9)}, {0xFC});
  EXPECT_GT(Shoot({3.5f, 0.3f, 3.5f}).g, 40);
  EXPECT_EQ(picture_.At(2, 118).g, 0) << "the sky is left black";
}

}  // namespace
}  // namespace qx
