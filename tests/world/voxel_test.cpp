/*
 * Feeds hand-made bytes to the voxel readers and checks the spans, headers and errors that come
 * out, then how tiles are shared. A tile is read from an offset into its file and stays filled
 * until it is reset. The cache counts the users of each tile under its packed key, and the last
 * two tests follow that count from the first user to the last. The collection header and the
 * caches are single instances, so a test sets up what it needs of them.
 */
#include "tests/support/engine_test.h"
#include "world/terrain/voxel_heightfield.h"

namespace qx {
namespace {

// The bytes of a tile file: the length, scene x and z, tile x and z and the size, then `cells`.
Bytes TileFile(uint16_t size, const Bytes& cells) {
  // The length is left at zero, and the tiles are read all the same.
  Bytes file(4, 0);
  const auto put16 = [&](uint16_t value) {
    // The low byte goes first: 300 is written as 44, 1, since 1 * 256 + 44 = 300.
    file.push_back(static_cast<uint8_t>(value));
    file.push_back(static_cast<uint8_t>(value >> 8));
  };
  file.push_back(1);
  file.push_back(2);
  put16(3);
  put16(4);
  put16(size);
  file.insert(file.end(), cells.begin(), cells.end());
  return file;
}

// Hmax 10, layer 1, connect 15.
const Bytes kThin{10, 0, 1, 15};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

using VoxelFiles = EngineTest;

TEST_F(VoxelFiles, ThinTilesHoldASpanWhereTheirFlagSaysSo) {
  VoxelTile<ThinSpan> tile;
  size_t offset = 0;
  // Each cell is a flag, followed by a span if the flag is 1. The first index runs fastest, so the
  // four flags 1, 0, 1, 0 belong to (0, 0), (1, 0), (0, 1) and (1, 1).
  tile.InitWithBytes(TileFile(2, Join({{1}, kThin, {0}, {1}, kThin, {0}})), offset);
  EXPECT_EQ(tile.ToString(), "S 1_2 T 3_4 TS 2");
  ASSERT_TRUE(tile.GetSpan(0, 0));
  EXPECT_EQ(tile.GetSpan(0, 0)->Hmax, 10);
  EXPECT_TRUE(tile.GetSpan(0, 1));
  // Indices beyond the tile, on either side, give null like an empty cell.
  EXPECT_FALSE(tile.GetSpan(1, 0) || tile.GetSpan(1, 1) || tile.GetSpan(2, 0) || tile.GetSpan(-1, 0));

  // A tile that holds data reads nothing more, until it is reset.
  offset = 0;
  tile.InitWithBytes(TileFile(2, {0, 0, 0, 0}), offset);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("can not be Set")));
  tile.Reset();
  offset = 0;
  tile.InitWithBytes(TileFile(2, {0, 0, 0, 0}), offset);
  EXPECT_FALSE(tile.GetSpan(0, 0));
  // A tile without a single span still counts as filled once it has been read, so it takes no
  // other data before a reset.
  EXPECT_FALSE(tile.CanbeSet());
}

TEST_F(VoxelFiles, FullSpansChainUpTheirCell) {
  VoxelTile<VoxelSpan> tile;
  // A full span adds three bytes to the thin four: two for Hmin and a flag that says whether
  // another span follows. Here {0, 0, 1} leads on to the span with Hmax 30 and Hmin 20, whose last
  // 0 ends the chain.
  size_t offset = 0;
  // Two spans in the first cell, 0..10 and 20..30; none in the second.
  tile.InitWithBytes(TileFile(1, Join({{1}, kThin, {0, 0, 1}, {30, 0, 1, 15, 20, 0, 0}})), offset);
  const VoxelSpan* span = tile.GetSpan(0, 0);
  ASSERT_TRUE(span && span->Next);
  EXPECT_EQ(VoxelUtil::GetSpanTop(span), span->Next.get());
  EXPECT_EQ(VoxelUtil::GetSpanTop(span)->Hmin, 20);
}

TEST_F(VoxelFiles, AChainOfAMillionSpansIsReadAndLetGo) {
  // Each span owns the next one. If reading or freeing the chain took one nested call for each
  // link, a million links would exhaust an ordinary stack, so both have to go along the chain in a
  // loop.
  Bytes cells{1};
  constexpr int kLinks = 1'000'000;
  // The last byte of a link is 1 except in the final one, where i + 1 equals kLinks.
  for (int i = 0; i < kLinks; ++i) cells.insert(cells.end(), {30, 0, 1, 15, 20, 0, i + 1 < kLinks});
  VoxelTile<VoxelSpan> tile;
  size_t offset = 0;
  tile.InitWithBytes(TileFile(1, cells), offset);
  ASSERT_TRUE(tile.GetSpan(0, 0));
  EXPECT_EQ(VoxelUtil::GetSpanTop(tile.GetSpan(0, 0))->Hmin, 20);
  tile.Reset();
  EXPECT_FALSE(tile.GetSpan(0, 0));
}

TEST_F(VoxelFiles, DamagedTilesAreLoggedAndLeftEmpty) {
  // Each file fails at another point: 7 is neither of the flags 0 and 1; 60000 cells a side would
  // make 3.6 billion cells; the third promises a second span but holds four of its seven bytes;
  // the last ends within the length itself.
  const struct {
    const char* what;
    Bytes file;
    const char* logged;
  } cases[] = {
      {"a strange flag", TileFile(1, {7}), "Invalid Span Mask t_cMask =  7"},
      {"an impossible size", TileFile(60000, {0, 0}), "cannot have 60000 cells"},
      {"a chain that runs off the end", TileFile(1, Join({{1}, kThin, {0, 0, 1}, kThin})), "cut short"},
      {"no header", Bytes{1, 2, 3}, "cut short"},
  };
  for (const auto& [what, file, logged] : cases) {
    SCOPED_TRACE(what);
    VoxelTile<VoxelSpan> tile;
    size_t offset = 0;
    tile.InitWithBytes(file, offset);
    // ElementsAre with one matcher also demands that nothing else was logged.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(logged)));
    // Nothing is kept of a failed read, not even the first span of the broken chain, which was
    // complete.
    EXPECT_FALSE(tile.GetSpan(0, 0));
  }
}

TEST_F(VoxelFiles, KeysAndHeadersComeBackAsTheyWent) {
  // The four parts differ, so a mix-up of their places in the key would show.
  const uint64_t key = VoxelTileKey::Make(5, 127, 300, 32767);
  const VoxelTileKey back = VoxelTileKey::From(key);
  EXPECT_EQ(std::tuple(back.SceneX, back.SceneZ, back.TileX, back.TileZ), std::tuple(5, 127, 300, 32767));

  VoxelCollectionHeader& header = VoxelCollectionHeader::Instance();
  Bytes file(4, 0);
  // Copies a value as it lies in memory. The type of the argument sets the number of bytes, which
  // is why the 16-bit values below are spelled with their types.
  const auto put = [&](auto value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    file.insert(file.end(), bytes, bytes + sizeof value);
  };
  put(Vector3(100, 0, 200));
  for (const int16_t value : {int16_t{-1}, int16_t{2}}) put(value);
  for (const uint16_t value : {uint16_t{3}, uint16_t{2}}) put(value);
  put(512.0f);
  for (const uint16_t value : {uint16_t{4}, uint16_t{4}, uint16_t{64}}) put(value);
  put(2.0f);
  put(0.5f);
  header.InitWithBytes(file, true);
  // Four tiles of 64 cells make 256, which agrees with a scene of 512 units at 2 units a cell.
  EXPECT_EQ(header.TotalWidthByCellInScene(), 256);
  EXPECT_FALSE(header.IsValid()) << "until the heights are there";
  EXPECT_EQ(header.GetSceneMinY(0, 2), VoxelCollectionHeader::kNoHeight);
  // Behind the leading four bytes there is room for one float, while 3 by 2 scenes need six.
  EXPECT_THAT(ErrorOf([&] { header.InitScenesMinYWithBytes(Bytes(8, 0), true); }),
              HasSubstr("6 scene heights"));
  Bytes heights(4, 0);
  for (int i = 0; i < 6; ++i) {
    const float height = static_cast<float>(i);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&height);
    heights.insert(heights.end(), bytes, bytes + 4);
  }
  header.InitScenesMinYWithBytes(heights, true);
  // Scenes start at -1 in x and 2 in z and lie in rows of three, so (1, 3) is entry (3 - 2) * 3 +
  // (1 + 1) = 5, the last one.
  EXPECT_EQ(header.GetSceneMinY(1, 3), 5);
  EXPECT_EQ(header.GetSceneMinY(2, 2), VoxelCollectionHeader::kNoHeight) << "one beyond the scenes in x";
  // Relative to the origin, x is -511 and z is 1025. Divided by 512 and rounded down they give -1
  // and 2; cutting off the fraction would put x in scene 0. The z index comes back in y.
  EXPECT_EQ(header.GetSceneIndex({100 - 512 + 1, 0, 200 + 1024 + 1}), Vector3(-1, 2, 0));
}

TEST_F(VoxelFiles, SharedTilesStayWhileAnyoneUsesThem) {
  using Cache = TileRefrenceManager<ThinSpan>;
  Cache& cache = Cache::Instance();
  const auto tile = std::make_shared<VoxelTile<ThinSpan>>();
  size_t offset = 0;
  tile->InitWithBytes(TileFile(1, Join({{1}, kThin})), offset);
  // AddRef already counts as one user and UseTile adds a second, so it takes two releases to let
  // the tile go.
  cache.AddRef(7, tile);
  EXPECT_EQ(cache.UseTile(7), tile);
  cache.ReleaseTile(7);
  EXPECT_TRUE(tile->GetSpan(0, 0)) << "one user is left";
  cache.ReleaseTile(7);
  EXPECT_EQ(cache.Count(), 0u);
  // The last release also resets the tile itself, which shows because the test still holds a
  // pointer to it.
  EXPECT_FALSE(tile->GetSpan(0, 0));
  // Releasing a key that the cache no longer holds does nothing and logs nothing.
  cache.ReleaseTile(7);
  EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(VoxelFiles, ContainersShareTheirTilesThroughTheCache) {
  VoxelCollectionHeader& header = VoxelCollectionHeader::Instance();
  // A scene of 256 units has 4 tiles a side, each 32 cells of 2 units, so a tile is 64 units wide.
  header.SceneSize = 256;
  header.ScenesInX = header.ScenesInZ = 2;
  header.TilesInX = header.TilesInZ = 4;
  header.TileSize = 32;
  header.CellSize = 2;
  header.ScenesMinY.assign(4, 0);
  using Cache = TileRefrenceManager<ThinSpan>;

  // A tile with data that both will use.
  const uint64_t both = VoxelTileKey::Make(0, 0, 2, 1);
  const auto shared = std::make_shared<VoxelTile<ThinSpan>>();
  size_t offset = 0;
  shared->InitWithBytes(TileFile(1, Join({{1}, kThin})), offset);
  Cache::Instance().AddRef(both, shared);

  TerrainVoxel first, second;
  first.InitRuntime({});
  second.InitRuntime({});
  first.SetAgentServerPos({100, 0, 100});
  second.SetAgentServerPos({170, 0, 100});
  // At x 100 the agent stands in tile 1 and holds columns 0 to 2; at x 170 it stands in tile 2 and
  // holds 1 to 3. Both hold rows 0 to 2, so 9 + 9 tiles less the 6 in common make 12.
  EXPECT_EQ(Cache::Instance().Count(), 12u) << "they share two columns";
  // Tiles lie in rows of three from the lowest corner. Tile (2, 1) is at 1 * 3 + 2 = 5 here and,
  // one column nearer, at 4 in the second container.
  EXPECT_EQ(first.Tiles()[5], shared);
  EXPECT_EQ(second.Tiles()[4], shared);
  // The files of the others do not exist, which leaves them empty.
  ASSERT_TRUE(StepUntil([&] { return first.Tiles()[4]->TileX == 1; }));
  TakeErrors();

  first.Reset();
  // Only the column that the first container had to itself leaves the cache: 12 - 3 = 9.
  EXPECT_EQ(Cache::Instance().Count(), 9u);
  EXPECT_TRUE(shared->GetSpan(0, 0)) << "a tile that another still uses is not reset";
  second.Reset();
  // The AddRef at the start made the test a user too, so the tile outlives both containers until
  // this release.
  Cache::Instance().ReleaseTile(both);
  EXPECT_EQ(Cache::Instance().Count(), 0u);
  EXPECT_FALSE(shared->GetSpan(0, 0));
}

}  // namespace
}  // namespace qx
