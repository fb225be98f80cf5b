/*
 * Checks how FOWManager tracks which blocks of the ground are revealed, keeping one 64-bit mask
 * for each tile of 8 by 8 blocks. Masks come from the server through SetFOWVisibles, while the
 * position of the view only causes reports through FOWChangedCallback. Revealed blocks become
 * instance quads, and tiles queued by UpdateTerrainFOW are drawn into the fog texture. Records,
 * queue and callback are static and shared by the tests, and destroying the manager clears the
 * records and the callback.
 */
#include "engine/graphics/texture.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"
#include "render/view/fow_manager.h"
#include "tests/support/engine_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr float kTile = SubSceneManager::GlobalSubSceneTerrainSize, kBlock = FOWTerrainInfo::BLOCK_SIZE;

// The middle of a block of a tile, in server coordinates.
Vector3 BlockCentre(int tile_x, int tile_z, int column, int row) {
  // The half block keeps the position away from block edges, where rounding could pick a
  // neighbour.
  return {tile_x * kTile + (static_cast<float>(column) + 0.5f) * kBlock, 3,
          tile_z * kTile + (static_cast<float>(row) + 0.5f) * kBlock};
}

// Rows of eight, so column 2 of row 3 is bit 26. The one has to be 64 bits wide, since the shift
// goes up to 63.
uint64_t Bit(int column, int row) { return uint64_t{1} << (8 * row + column); }

class FogOfWar : public EngineTest {
 protected:
  FogOfWar() {
    FOWManager::FOWChangedCallback = [this](FOWTerrainInfo* info, int index, int visible) {
      reports_.push_back(fmt::format("{} {} {} {}", info->XIndex, info->ZIndex, index, visible));
    };
  }

  FOWManager& Start() {
    FOWManager& manager = SceneObject::Create("Renderer").AddComponent<FOWManager>();
    FOWManager::StartFOWManager();
    return manager;
  }

  static void StandAt(const Vector3& server_position) {
    // The conversion depends on DynamicWorldCenter, so a test that moves the centre does so before
    // standing anywhere.
    CameraHelper::CameraPosition = SubSceneManager::ServerToClientPosition(server_position);
  }

  std::vector<std::string> reports_;
};

TEST_F(FogOfWar, AHiddenBlockIsReportedEveryFrameUntilTheServerRevealsIt) {
  SubSceneManager::DynamicWorldCenter = {1300, 0, 200};
  Start();
  StandAt(BlockCentre(1, 0, 2, 3));
  Step(3);
  // Tile 1 0, index 3 * 8 + 2 = 26, and 4 = 1 << 2, the block's bit within its row. Reporting does
  // not reveal the block, so the report repeats with every frame.
  EXPECT_THAT(reports_, ElementsAre("1 0 26 4", "1 0 26 4", "1 0 26 4"));
  EXPECT_FALSE(FOWManager::IsFOWVisible(BlockCentre(1, 0, 2, 3)));

  reports_.clear();
  FOWManager::SetFOWVisibles(1, 0, Bit(2, 3) | Bit(7, 7));
  Step(2);
  EXPECT_THAT(reports_, IsEmpty());
  EXPECT_TRUE(FOWManager::IsFOWVisible(BlockCentre(1, 0, 2, 3)));
  EXPECT_TRUE(FOWManager::IsFOWVisible(BlockCentre(1, 0, 7, 7)));
  // Column and row swapped: a mask read the wrong way round would show this block as visible.
  EXPECT_FALSE(FOWManager::IsFOWVisible(BlockCentre(1, 0, 3, 2)));

  // Into the next block: its row keeps what the server revealed.
  StandAt(BlockCentre(1, 0, 5, 3));
  Step();
  // The third value is the whole row: 4 revealed earlier plus 32 for column 5.
  EXPECT_THAT(reports_, ElementsAre(fmt::format("1 0 29 {}", 4 | 32)));
}

TEST_F(FogOfWar, ScriptsListenAndAsk) {
  RunScript(R"(
    FOWManager.FOWChangedCallback = function(info, index, visible) heard = info.XIndex .. " " .. index .. " " .. visible end
    FOWManager.SetFOWVisiblesArray({3}, {0}, {5}))");
  FOWManager::UpdateTerrainFOW(BlockCentre(3, 0, 1, 0));
  EXPECT_EQ(RunScript("return heard").ToText(), "3 1 7");
  EXPECT_EQ(RunScript("return FOWManager.IsFOWVisible(Vector3.New(3751, 0, 1))").As<bool>(), true);
}

TEST_F(FogOfWar, OnlyTheReportAndTheServerMakeRecords) {
  EXPECT_FALSE(FOWManager::IsFOWVisible(BlockCentre(4, 4, 0, 0)));
  // Asking about an unknown tile answers hidden without creating a record for it.
  EXPECT_FALSE(FOWManager::IsExistFowTerrainInfo(4, 4));
  FOWManager::UpdateTerrainFOW(BlockCentre(4, 4, 0, 0));
  EXPECT_TRUE(FOWManager::IsExistFowTerrainInfo(4, 4));
  EXPECT_THAT(reports_, ElementsAre("4 4 0 1"));

  // Lists that do not match are ignored as a whole.
  const int xs[] = {5, 6}, zs[] = {5};
  const uint64_t masks[] = {1, 1};
  FOWManager::SetFOWVisiblesArray(xs, zs, masks);
  FOWManager::SetFOWVisiblesArray({}, {}, {});
  // Even the first entries, which do have partners in all three lists, were not applied.
  EXPECT_FALSE(FOWManager::IsExistFowTerrainInfo(5, 5));
  const int both[] = {5, 6};
  FOWManager::SetFOWVisiblesArray(both, both, masks);
  EXPECT_TRUE(FOWManager::IsFOWVisible(BlockCentre(6, 6, 0, 0)));
}

TEST_F(FogOfWar, TheSameMaskTwiceStillGetsItsQuadsBuilt) {
  FOWTerrainInfo tile(2, 3);
  tile.FillVisible();
  EXPECT_FALSE(tile.InstanceBuffer);  // Nothing revealed, nothing to draw.
  tile.SetVisibles(Bit(0, 0) | Bit(1, 0) | Bit(7, 7));
  tile.SetVisibles(Bit(0, 0) | Bit(1, 0) | Bit(7, 7));
  // The second, equal mask must not clear the flag while the quads for the first are still
  // unbuilt.
  EXPECT_TRUE(tile.Changed);
  tile.FillVisible();
  ASSERT_TRUE(tile.InstanceBuffer);
  ASSERT_EQ(tile.InstanceBuffer->Count(), 3);
  // Quads follow bit order, so the third belongs to bit 63, and the matrix's last column puts it
  // at the middle of block (7, 7).
  EXPECT_THAT(Vector3(tile.InstanceBuffer->Items()[2][3]),
              IsNear(Vector3(2 * kTile + 7.5f * kBlock, 0, 3 * kTile + 7.5f * kBlock)));
  EXPECT_FALSE(tile.Changed);
  tile.SetVisibles(Bit(0, 0) | Bit(1, 0) | Bit(7, 7));
  // Once the quads are built, the same mask is no change and causes no rebuild.
  EXPECT_FALSE(tile.Changed);

  // A position that rounds to the tile's far edge still finds its block.
  EXPECT_EQ(tile.BlockOf({3 * kTile, 0, 4 * kTile}), std::pair(7, 7));
  EXPECT_EQ(tile.BlockOf({-5, 0, -5}), std::pair(0, 0));
}

TEST_F(FogOfWar, TheTextureShowsTheRevealedBlocksAroundTheMapsCentre) {
  FOWManager& manager = Start();
  EXPECT_EQ(FOWManager::UpdateFOWTexture(), Texture::Black());  // Nothing is queued yet.
  FOWManager::SetFOWVisibles(0, 0, Bit(0, 0));
  // The map is centred on tile 0 0 and as large as a tile, so the 256 texels cover it exactly, 32
  // to a block.
  FOWManager::UpdateFOWParams({kTile / 2, 0, kTile / 2}, {1250, 0, 1250}, 0.5f);
  EXPECT_EQ(manager.FOWGridSize, Vector3Int(1250, 500, 1250));
  FOWManager::UpdateTerrainFOW(0, 0);
  FOWManager::UpdateTerrainFOW(9, 9);  // Unknown, so nothing.
  const Ref<Texture> fog = FOWManager::UpdateFOWTexture();
  ASSERT_TRUE(fog);
  const Image picture = fog.As<RenderTexture>()->Read();
  ASSERT_EQ(picture.width, 256);
  EXPECT_GT(picture.At(16, 16).r, 150);                         // The block's middle.
  EXPECT_LT(picture.At(16, 140).r, 10);                         // A block further north.
  EXPECT_LT(picture.At(200, 200).r, 10);                        // The far corner.
  // Each draw empties the queue, so a tile has to be queued again before it shows, as is done
  // below for the new resolution.
  EXPECT_EQ(FOWManager::UpdateFOWTexture(), Texture::Black());  // The queue was used up.

  manager.Resolution = RenderReslution::Res_128;
  FOWManager::UpdateTerrainFOW(0, 0);
  EXPECT_EQ(FOWManager::UpdateFOWTexture()->Width(), 128);
}

TEST_F(FogOfWar, WithoutAManagerThereIsNoTextureAndDestroyingItForgetsEverything) {
  // No manager gives no texture at all, whereas a started manager with an empty queue gives black.
  EXPECT_FALSE(FOWManager::UpdateFOWTexture());
  FOWManager& manager = Start();
  FOWManager::SetFOWVisibles(1, 1, 1);
  manager.Object().Destroy();
  Step();
  EXPECT_FALSE(FOWManager::StartFOW);
  EXPECT_FALSE(FOWManager::FOWChangedCallback);
  EXPECT_FALSE(FOWManager::IsExistFowTerrainInfo(1, 1));
}

}  // namespace
}  // namespace qx
