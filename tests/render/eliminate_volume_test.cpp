/*
 * Follows the volumes that hide vegetation from the component to its effects: membership of the
 * eliminate and block sets, the answer to whether a tree position is hidden, the fade, and the
 * texture drawn about the player. Frames drive all of this, so a test changes a volume, steps, and
 * then looks. Part of the work runs on the worker queue, which has to finish before fades or
 * hidden positions are read. The last tests cover volumes managed by key and the quad tree, which
 * is filled by hand.
 */
#include "engine/graphics/texture.h"
#include "render/instances/asset_instance_manager.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "render/instances/eliminate/quad_tree.h"
#include "render/settings/game_global_setting.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// A renderer at work, with the player at the origin, and volumes about it.
class EliminateVolumeTest : public EngineTest {
 protected:
  // The player's position is set before the manager's first frame, since the distances and the
  // texture coordinates in the tests are measured from the origin.
  EliminateVolumeTest() {
    GameGlobalSetting::PlayerPosition = kZero;
    manager_ = AssetInstanceManager::Manager();
    Step();
  }

  static AssetInstanceEliminateRender& AddVolume(const Vector3& position, EliminateType type,
                                                 const Vector3& size = {10, 10, 10},
                                                 EliminateShape shape = EliminateShape::Eliminate_Sphere) {
    SceneObject& object = SceneObject::Create("Volume");
    object.SetPosition(position);
    auto& volume = object.AddComponent<AssetInstanceEliminateRender>();
    volume.Eliminate = type;
    volume.Shape = shape;
    volume.Size = size;
    // This is the level that the fade climbs to; ActiveEliminateIntensity holds how far it has
    // come.
    volume.EliminateIntensity = 1;
    return volume;
  }

  static bool InEliminateSet(const AssetInstanceEliminateRender& volume) {
    // Exactly one entry is demanded, so a volume that was registered twice fails just like a
    // missing one.
    return std::ranges::count(AssetInstanceManager::CachedEliminateRenders(), &volume,
                              &Handle<AssetInstanceEliminateRender>::Get) == 1;
  }
  static bool InBlockSet(const AssetInstanceEliminateRender& volume) {
    return std::ranges::count(AssetInstanceManager::CachedBlockEliminateRenders(), &volume,
                              &Handle<AssetInstanceEliminateRender>::Get) == 1;
  }
  // As the fill asks about a tree.
  bool HidesTreesAt(const Vector3& position) const {
    // The blocks are worked out on the worker queue; asking before it is done could give the
    // answer of an earlier frame.
    WorkerThreadQueue::WaitForFinish();
    return manager_->ContainsInEliminateBlock(position);
  }

  Handle<AssetInstanceManager> manager_;
};

// Grass volumes drop out somewhere between 40 and 60 m, the other kinds tried here between 200 and
// 260 m. Eliminate_TreeObj joins only the block set, while Eliminate_None joins both, just as
// Eliminate_All does.
TEST_F(EliminateVolumeTest, EachKindJoinsItsSetsWhenNearEnough) {
  const struct {
    EliminateType type;
    float distance;
    bool eliminates, blocks;
  } cases[] = {
      {EliminateType::Eliminate_Grass, 40, true, false}, {EliminateType::Eliminate_Grass, 60, false, false},
      {EliminateType::Eliminate_All, 200, true, true},   {EliminateType::Eliminate_TreeObj, 200, false, true},
      {EliminateType::Eliminate_None, 200, true, true},  {EliminateType::Eliminate_All, 260, false, false},
  };
  std::vector<AssetInstanceEliminateRender*> volumes;
  for (const auto& c : cases) volumes.push_back(&AddVolume({c.distance, 0, 0}, c.type));
  Step(2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(InEliminateSet(*volumes[i]), cases[i].eliminates);
    EXPECT_EQ(InBlockSet(*volumes[i]), cases[i].blocks);
  }
}

TEST_F(EliminateVolumeTest, TreesInsideAreHiddenUntilTheVolumeGoes) {
  auto& volume =
      AddVolume({10, 0, 10}, EliminateType::Eliminate_All, {8, 8, 8}, EliminateShape::Eliminate_Box);
  Step(2);
  EXPECT_TRUE(HidesTreesAt({10, 0, 10}));
  // The box ends at x = 14, so this point is 16 m clear of it.
  EXPECT_FALSE(HidesTreesAt({30, 0, 10}));

  volume.Object().Destroy();
  Step(2);
  EXPECT_FALSE(HidesTreesAt({10, 0, 10}));
  EXPECT_THAT(AssetInstanceManager::CachedEliminateRenders(), IsEmpty());
}

TEST_F(EliminateVolumeTest, AMoveWhoseNumbersSumToNothingIsStillFollowed) {
  auto& volume =
      AddVolume({10, 0, 10}, EliminateType::Eliminate_All, {4, 4, 4}, EliminateShape::Eliminate_Box);
  Step(2);
  ASSERT_THAT(volume.Bound.center, IsNear(Vector3(10, 0, 10)));

  // Both positions have components that sum to 20, so change detection that compared sums would
  // miss this move.
  volume.Object().SetPosition({11, 0, 9});
  Step(2);
  EXPECT_THAT(volume.Bound.center, IsNear(Vector3(11, 0, 9)));
  EXPECT_TRUE(volume.Intersect({12.9f, 0, 7.1f}));
  // This point lies in the old box, 8 to 12 on both axes, but not in the new one, 9 to 13 by 7 to
  // 11.
  EXPECT_FALSE(volume.Intersect({8.5f, 0, 11.5f}));
}

TEST_F(EliminateVolumeTest, BlocksAreTheSixMetreSquaresThatTheBoundsTouch) {
  // From x = -1 to 7, and z = 1 to 5.
  auto& volume = AddVolume({3, 0, 3}, EliminateType::Eliminate_All, {8, 4, 4}, EliminateShape::Eliminate_Box);
  Step(2);
  std::vector<int> columns;
  for (const Vector2Int& block : volume.GetBlockIndex()) {
    EXPECT_EQ(block.y, 0);
    columns.push_back(block.x);
  }
  // Block indices round down: -1 / 6 gives -1 and 7 / 6 gives 1. Rounding towards zero would merge
  // the squares on either side of the origin and lose column -1.
  EXPECT_THAT(columns, ElementsAre(-1, 0, 1));
  EXPECT_NE(AssetInstanceEliminateBlocker::GetBlockGUID(-1, 0),
            AssetInstanceEliminateBlocker::GetBlockGUID(0, 0));
}

TEST_F(EliminateVolumeTest, ACircleIgnoresHeights) {
  auto& volume = AddVolume({0, 0, 0}, EliminateType::Eliminate_Grass, {10, 1, 10});
  Step();
  // A size of 10 means a radius of 5. The point (3, 3.9) is 4.92 from the centre and (3, 4.1) is
  // 5.08; the height of 50 plays no part, though the volume is only 1 high.
  EXPECT_TRUE(volume.Intersect({3, 50, 3.9f}));
  EXPECT_FALSE(volume.Intersect({3, 0, 4.1f}));
}

TEST_F(EliminateVolumeTest, VolumesInBothSetsFadeInTwiceAsFastAndAChangeOfKindStartsAgain) {
  auto& all = AddVolume({5, 0, 0}, EliminateType::Eliminate_All);
  auto& grass = AddVolume({-5, 0, 0}, EliminateType::Eliminate_Grass);
  Step(4);
  WorkerThreadQueue::WaitForFinish();
  // The volume in both sets gains time at double rate, as the grass volume is in one set only.
  EXPECT_FLOAT_EQ(all.GameTime, 2 * grass.GameTime);
  Step(50);
  WorkerThreadQueue::WaitForFinish();
  // After 54 frames both have stopped at the intensity asked for, whatever their speed.
  EXPECT_FLOAT_EQ(all.ActiveEliminateIntensity, 1);
  EXPECT_FLOAT_EQ(grass.ActiveEliminateIntensity, 1);

  grass.Eliminate = EliminateType::Eliminate_All;
  Step();
  WorkerThreadQueue::WaitForFinish();
  EXPECT_TRUE(InBlockSet(grass));
  // One frame after the change the volume is in its new set, but its intensity has dropped from 1
  // to below half, so the fade has restarted.
  EXPECT_LT(grass.ActiveEliminateIntensity, 0.5f);
}

TEST_F(EliminateVolumeTest, TheTextureShowsWhatEachVolumeTakesAway) {
  AddVolume({10, 0, 10}, EliminateType::Eliminate_All);
  AddVolume({-20, 0, -20}, EliminateType::Eliminate_Grass);
  AddVolume({-20, 0, 20}, EliminateType::Eliminate_Grass, {10, 10, 10}, EliminateShape::Eliminate_Box);
  // Enough frames for the fades to bring the texels above the 200 that is checked below.
  Step(40);
  ASSERT_TRUE(manager_->IsEliminateRenderEnable());
  const Image image = manager_->EliminateRenderTex()->Read();
  // The texture covers 100 m about the player, from its lower left corner.
  const auto texel = [&](float x, float z) {
    // 512 texels span 100 m with the player in the middle, so x = 10 falls on texel 0.6 * 512,
    // rounded down to 307.
    return image.At(FloorToInt((x / 100 + 0.5f) * 512), FloorToInt((z / 100 + 0.5f) * 512));
  };
  EXPECT_GT(texel(10, 10).r, 200);
  EXPECT_GT(texel(10, 10).g, 200);
  // Eliminate_All writes red and green, Eliminate_Grass red only.
  EXPECT_GT(texel(-20, -20).r, 200);
  EXPECT_EQ(texel(-20, -20).g, 0);
  EXPECT_EQ(texel(30, 30).r, 0);
  // Of the two of the same size, only the box reaches into its corners.
  EXPECT_EQ(texel(-20 + 3.9f, -20 + 3.9f).r, 0);
  // This far along both axes is 5.5 m from the centre: outside a circle of radius 5, inside a box
  // that reaches 5 m each way.
  EXPECT_GT(texel(-20 + 3.9f, 20 + 3.9f).r, 200);
  EXPECT_EQ(texel(-20 + 5.5f, 20).r, 0);
  // Scale and offset from world to texture: 0.01 is one over the 100 m covered, and 0.5 puts the
  // player in the middle.
  EXPECT_THAT(AssetInstanceManager::EliminateVolumeCoord, IsNear(Vector4(0.01f, 0.01f, 0.5f, 0.5f)));
}

TEST_F(EliminateVolumeTest, AKeyGetsAVolumeAgainAfterItsOwnWasDestroyed) {
  AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender("7", {5, 0, 5}, Vector3(20));
  const Handle<AssetInstanceEliminateRender> first = AssetInstanceEliminateRenderManager::Find("7");
  ASSERT_TRUE(first);
  // Destroyed behind the manager's back, so the key still exists but its handle has gone dead; the
  // next update must notice that and make another volume.
  first->Object().Destroy();
  Step();

  AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender("7", {5, 0, 5}, Vector3(20));
  const Handle<AssetInstanceEliminateRender> second = AssetInstanceEliminateRenderManager::Find("7");
  ASSERT_TRUE(second);
  Step(2);
  EXPECT_TRUE(second->IsRunning());
  EXPECT_TRUE(InBlockSet(*second));
  EXPECT_TRUE(HidesTreesAt({5, 0, 5}));
}

TEST_F(EliminateVolumeTest, RemovedKeysLendTheirVolumesToNewOnesButNeverShareOne) {
  AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender("a", {5, 0, 5}, Vector3(20));
  const Handle<AssetInstanceEliminateRender> a = AssetInstanceEliminateRenderManager::Find("a");
  AssetInstanceEliminateRenderManager::RemoveAssetInstanceEliminateRender("a");
  // Removing a key switches its volume off but keeps the object, which is why the handle can still
  // be used here.
  EXPECT_FALSE(a->IsEnabled());
  Step(2);
  EXPECT_FALSE(InBlockSet(*a));

  AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender("b", {-5, 0, 5}, Vector3(20));
  AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender("a", {5, 0, 5}, Vector3(20));
  // The new key takes over the idle volume. When "a" returns it must get a different one, or the
  // two keys would move the same object.
  EXPECT_EQ(AssetInstanceEliminateRenderManager::Find("b"), a);
  EXPECT_NE(AssetInstanceEliminateRenderManager::Find("a"), a);
  Step(2);
  EXPECT_TRUE(InBlockSet(*AssetInstanceEliminateRenderManager::Find("a")));

  AssetInstanceEliminateRenderManager::Clear();
  Step();
  // Unlike a removal, Clear destroys the volumes, the reused one among them.
  EXPECT_FALSE(a);
  EXPECT_THAT(AssetInstanceManager::CachedEliminateRenders(), IsEmpty());
}

TEST_F(EliminateVolumeTest, AQuadTreeFindsAVolumeInEveryLeafThatItOverlaps) {
  QuadTree tree;
  tree.UpdateBounds({0, 0, 0}, {80, 10, 80});
  EXPECT_FALSE(tree.Intersect({0, 0, 0})) << "nothing stored yet";
  auto& middle =
      AddVolume({0, 0, 0}, EliminateType::Eliminate_All, {50, 4, 50}, EliminateShape::Eliminate_Box);
  auto& corner =
      AddVolume({-35, 0, 35}, EliminateType::Eliminate_All, {4, 4, 4}, EliminateShape::Eliminate_Box);
  // A frame lets the volumes work out their bounds before the tree sorts them by those bounds.
  Step();
  EXPECT_TRUE(tree.Add(middle));
  EXPECT_TRUE(tree.Add(corner));
  int leaves_with_middle = 0;
  for (const ChunkQuadTree& chunk : tree.Children) {
    for (const SubChunkQuadTree& leaf : chunk.Children)
      leaves_with_middle += static_cast<int>(
          std::ranges::count(leaf.Renders, &middle, &Handle<AssetInstanceEliminateRender>::Get));
  }
  // The 80 m square is split in four twice, giving 16 leaves of 20 m. The middle box runs from -25
  // to 25 and so touches all four columns and all four rows.
  EXPECT_EQ(leaves_with_middle, 16);
  for (const Vector3& inside :
       {Vector3(-24, 0, -24), Vector3(24, 0, 24), Vector3(0, 0, 0), Vector3(-35, 0, 36)})
    EXPECT_TRUE(tree.Intersect(inside)) << fmt::format("{}", inside);
  // The first two points are in leaves that hold the middle volume but outside the volume itself,
  // so finding the leaf is not enough. The third is outside the tree.
  for (const Vector3& outside : {Vector3(30, 0, 0), Vector3(35, 0, -35), Vector3(90, 0, 0)})
    EXPECT_FALSE(tree.Intersect(outside)) << fmt::format("{}", outside);
  // Equal points give quarter 0, so a tie has a fixed side; a difference along both x and z gives
  // 3.
  EXPECT_EQ(QuadTree::GetChunkIndex({1, 0, 1}, {1, 0, 1}), 0);
  EXPECT_EQ(QuadTree::GetChunkIndex({1, 0, 1}, {2, 0, 2}), 3);

  tree.UpdateBounds({500, 0, 500}, {80, 10, 80});
  EXPECT_FALSE(tree.Intersect({500, 0, 500}));
}

}  // namespace
}  // namespace qx
