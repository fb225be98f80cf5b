#include "render/instances/data/terrain_vegetation_export.h"

#include "engine/base/error.h"

namespace qx {
namespace {

using L = AssetLayerInfo;
constexpr size_t kMaxEntries = std::numeric_limits<uint16_t>::max();

uint16_t PackedMetres(float metres) {
  return static_cast<uint16_t>(Clamp(RoundToInt(metres * L::P_FACTOR), 0, L::MAX_SHORT_NUMBER));
}

uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

}  // namespace

uint8_t TerrainVegetationExport::AngleFloatToByte(float degrees) {
  if (degrees < 0) degrees += 360;
  if (degrees > 360) degrees -= 360;
  return TruncateToInt<uint8_t>(degrees / 360 * L::MAX_BYTE_NUMBER);
}

TerrainVegetationExport::TerrainVegetationExport(float tile_size) : tile_(MakeAsset<GameAssetInstances>()) {
  tile_->DelatilHToTerrainW = tile_size / L::kGrassGrid;
  // Index 0 stands for no instance.
  tile_->Xs = tile_->Ys = tile_->Zs = tile_->Rs = tile_->Ss = tile_->Hash = {0};
}

void TerrainVegetationExport::AddInstance(Place place, int32_t asset_guid, const PlacedInstance& instance) {
  GameAssetInstances& tile = *tile_;
  if (tile.Xs.size() > kMaxEntries) throw Error("a tile holds at most {} trees and objects", kMaxEntries);
  cells_[place.cell_id][asset_guid].at(place.arc).push_back({static_cast<uint16_t>(tile.Xs.size()), 0});

  const Vector3 angles = instance.rotation;
  tile.Xs.push_back(PackedMetres(instance.position.x));
  tile.Ys.push_back(PackedMetres(instance.position.y));
  tile.Zs.push_back(PackedMetres(instance.position.z));
  tile.Rs.push_back(Word(AngleFloatToByte(angles.x), AngleFloatToByte(angles.z)));
  tile.Ss.push_back(Word(AngleFloatToByte(angles.y),
                         RoundToInt<uint8_t>(instance.scale / L::kLargestScale * L::MAX_BYTE_NUMBER)));
  tile.Hash.push_back(instance.hash);
  ++tile.TreeObjCount;
}

void TerrainVegetationExport::AddGrass(Place place, int32_t asset_guid, const GrassPatch& patch) {
  const int x = Clamp(patch.x, 0, L::kGrassGrid - 1), z = Clamp(patch.z, 0, L::kGrassGrid - 1);
  const int scale = RoundToInt(Clamp01(patch.scale) * L::MAX_SCALE);
  cells_[place.cell_id][asset_guid].at(place.arc).push_back(
      {static_cast<uint16_t>(x | z << 9),
       static_cast<uint8_t>(z >> 7 | Clamp(patch.resolution / 2, 0, 7) << 2 | scale << 5)});
  ++tile_->GrassCount;
}

Ref<GameAssetInstances> TerrainVegetationExport::Finish() {
  for (const auto& [cell_id, assets] : std::exchange(cells_, {})) {
    GameAssetLayerCell& cell = tile_->AssetChunks.emplace_back();
    cell.ChunkID = cell_id;
    std::vector<uint16_t>& words = cell.BatchedVegetationIndex;
    std::vector<uint16_t>& tables = cell.BatchedArcIndexLength;
    for (const auto& [guid, arcs] : assets) {
      const size_t table = tables.size(), first = words.size();
      tables.resize(table + L::INDEX_LENGTH_COUNT);
      for (size_t arc = 0; arc < arcs.size(); ++arc) {
        tables[table + arc] = static_cast<uint16_t>(words.size());
        tables[table + L::ARC_NUM + arc] = static_cast<uint16_t>(arcs[arc].size());
        for (const Entry& entry : arcs[arc]) {
          words.push_back(entry.word);
          cell.BatchedVegetationRes.push_back(entry.byte);
        }
      }
      cell.ChunkAssetItems.push_back(
          {guid, static_cast<int32_t>(table), static_cast<uint16_t>(words.size() - first)});
    }
    if (words.size() > kMaxEntries) throw Error("cell {} has more than {} entries", cell_id, kMaxEntries);
  }
  tile_->OnAfterDeserialize();
  return tile_;
}

}  // namespace qx
