/*
 * Turns one tile's instance data into bytes and back, and finds its cells and their entries.
 * Transfer alone sets the order of the fields; Decode runs it with a Reader and Encode with a
 * Writer, so both directions share one layout. Decoding ends by indexing the cells by id. Items
 * reach their entries through their cell's arc tables, which are checked at each use rather than
 * at loading. Releasing a tile only stamps it with the frame number, and a cell resets itself when
 * CheckCellReset next sees a different stamp.
 */
#include "render/instances/data/game_asset_instances.h"

#include "engine/base/error.h"
#include "engine/base/ordered_map.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

constexpr uint32_t kFileMark = 0x31495851;  // "QXI1"

// What a cell and an item take in the file at the least: a cell is its id and four counts.
constexpr size_t kLeastCellBytes = sizeof(GameAssetLayerCell::ChunkID) + 4 * sizeof(uint32_t);
// BatcherIndex is not stored, so an item takes 4 + 4 + 2 = 10 bytes.
constexpr size_t kItemBytes = sizeof(GameAssetLayerItems::AssetGUID) + sizeof(GameAssetLayerItems::Index) +
                              sizeof(GameAssetLayerItems::TotalCount);

// The file's layout, for both reading and writing. Numbers are little-endian, and a list follows its count.
template <class File, class Tile>
void Transfer(File& file, Tile& tile) {
  file.Numbers(tile.TreeObjCount, tile.GrassCount, tile.DelatilHToTerrainW);
  file.Arrays(tile.TreePrototypes, tile.GrassPrototypes, tile.Xs, tile.Ys, tile.Zs, tile.Rs, tile.Ss,
              tile.Hash);
  // When reading, this also makes the cells that the loop then fills, so it has to come first.
  file.Count(tile.AssetChunks, kLeastCellBytes);
  for (auto& cell : tile.AssetChunks) {
    file.Numbers(cell.ChunkID);
    file.Arrays(cell.BatchedVegetationRes, cell.BatchedVegetationIndex, cell.BatchedArcIndexLength);
    file.Count(cell.ChunkAssetItems, kItemBytes);
    for (auto& item : cell.ChunkAssetItems) file.Numbers(item.AssetGUID, item.Index, item.TotalCount);
  }
}

struct Writer {
  void Numbers(const auto&... numbers) { (Put(std::span(&numbers, 1)), ...); }
  void Count(const auto& list, size_t = 0) { Numbers(static_cast<uint32_t>(list.size())); }
  void Arrays(const auto&... lists) { ((Count(lists), Put(std::span(lists))), ...); }
  // Copies memory as it is, so the file is little-endian only on a little-endian machine.
  void Put(auto items) {
    const auto* first = reinterpret_cast<const uint8_t*>(items.data());
    bytes.insert(bytes.end(), first, first + items.size_bytes());
  }

  Bytes bytes;
};

struct Reader {
  void Numbers(auto&... numbers) { (Take(std::span(&numbers, 1)), ...); }
  // The entries must fit into what is left before any is made, or a small file could ask for a great deal.
  void Count(auto& list, size_t least_bytes) {
    uint32_t count = 0;
    Numbers(count);
    // With 100 bytes left and at least 18 to a cell, a count of 5 passes and 6 throws. Dividing,
    // rather than multiplying the count, leaves nothing to overflow.
    if (count > rest.size() / least_bytes)
      throw Error("the instance data counts {} entries of {} bytes in the {} left", count, least_bytes,
                  rest.size());
    list.resize(count);
  }
  void Arrays(auto&... lists) { ((Count(lists, sizeof(lists[0])), Take(std::span(lists))), ...); }
  void Take(auto items) {
    Need(items.size_bytes());
    std::copy_n(rest.begin(), items.size_bytes(), reinterpret_cast<uint8_t*>(items.data()));
    rest = rest.subspan(items.size_bytes());
  }
  void Need(size_t size) const {
    if (size > rest.size()) throw Error("the instance data is cut short");
  }

  ByteView rest;
};

// With Index 12 and arc 2, the run starts at the value of tables[14] and its length is tables[20].
// Checking the second place covers the first, which is lower, and 64 bits keep a huge Index from
// overflowing. A run that reaches past `entries` comes back empty, not shortened.
template <class T>
std::span<const T> ArcRun(const GameAssetLayerItems& item, int arc, const GameAssetLayerCell& cell,
                          const std::vector<T>& entries) {
  const std::vector<uint16_t>& tables = cell.BatchedArcIndexLength;
  const int64_t at = int64_t{item.Index} + arc;
  if (item.Index < 0 || arc < 0 || arc >= AssetLayerInfo::ARC_NUM ||
      !HasIndex(tables, at + AssetLayerInfo::ARC_NUM))
    return {};
  const size_t start = tables[at], count = tables[at + AssetLayerInfo::ARC_NUM];
  return start + count <= entries.size() ? std::span(entries).subspan(start, count) : std::span<const T>();
}

}  // namespace

QX_TYPE(GameAssetInstances, Asset) {}
QX_TYPE(AssetPlacement, Component) {}

std::span<const uint16_t> GameAssetLayerItems::Entries(int arc, const GameAssetLayerCell& cell) const {
  return ArcRun(*this, arc, cell, cell.BatchedVegetationIndex);
}

// Takes the same start and length as Entries, so byte k goes with word k. Where the cell holds
// fewer bytes than words, a run may be empty here but not there.
std::span<const uint8_t> GameAssetLayerItems::GrassBytes(int arc, const GameAssetLayerCell& cell) const {
  return ArcRun(*this, arc, cell, cell.BatchedVegetationRes);
}

void GameAssetLayerCell::ResetCell() {
  GrassAssetLOD = TreeAssetLOD = ObjectAssetLOD = EViewLOD::InVisible;
  IsActorInCell = CellVisible = false;
  DistanceFromCamera = 0;
  for (GameAssetLayerItems& item : ChunkAssetItems) item.BatcherIndex = -1;
}

// Both stamps begin at 0, so a tile that was never released resets nothing. Taking over the tile's
// stamp makes further calls do nothing until the next release, which keeps what the renderer has
// noted since.
void GameAssetLayerCell::CheckCellReset(const GameAssetInstances* tile) {
  if (!tile || tile->ResetFrameCount == ResetFrameCount) return;
  ResetFrameCount = tile->ResetFrameCount;
  ResetCell();
}

void GameAssetLayerCell::ReleaseCell() {
  CellIndex = -1;
  CellGUID = 0;
  ResetCell();
}

Ref<GameAssetInstances> GameAssetInstances::Decode(ByteView file) {
  Reader reader{file};
  uint32_t mark = 0;
  reader.Numbers(mark);
  if (mark != kFileMark) throw Error("this is no instance data");
  const auto tile = MakeAsset<GameAssetInstances>();
  Transfer(reader, *tile);
  // The negated comparison also catches NaN, for which `>= 0` is false. A step of 0 passes.
  if (!(tile->DelatilHToTerrainW >= 0) || std::isinf(tile->DelatilHToTerrainW))
    throw Error("the grass grid's step is {}", tile->DelatilHToTerrainW);
  tile->OnAfterDeserialize();
  return tile;
}

Bytes GameAssetInstances::Encode() const {
  Writer writer;
  writer.Numbers(kFileMark);
  Transfer(writer, *this);
  // A member of a local is not moved out by itself, so without the move this would copy all the
  // bytes.
  return std::move(writer.bytes);
}

// The pointer leads into AssetChunks and lasts until that list is resized. After a change to the
// list, call OnAfterDeserialize, since the index is rebuilt here only while it is empty.
GameAssetLayerCell* GameAssetInstances::GetAssetLayerCell(int cell_id) {
  if (AssetLayerCells.empty()) OnAfterDeserialize();
  const size_t* index = FindValue(AssetLayerCells, cell_id);
  return index ? &AssetChunks[*index] : nullptr;
}

void GameAssetInstances::OnAfterDeserialize() {
  AssetLayerCells.clear();
  // If two cells share an id, the first one is kept.
  for (size_t i = 0; i < AssetChunks.size(); ++i) AssetLayerCells.try_emplace(AssetChunks[i].ChunkID, i);
}

void GameAssetInstances::ReleaseInstance() { ResetFrameCount = Time::FrameCount(); }

}  // namespace qx
