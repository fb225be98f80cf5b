#pragma once

#include <map>

#include "render/instances/data/game_asset_instances.h"

namespace qx {

// Packs one tile's instances, for authoring tools. Things may be added in any order.
class TerrainVegetationExport {
 public:
  // For angles from -360 to 720 degrees.
  static uint8_t AngleFloatToByte(float degrees);
  static float AngleByteToFloat(uint8_t byte) { return byte * AssetLayerInfo::ROTATION_FACTOR; }

  // Which hexagon of the tile, and which sixth of that.
  struct Place {
    uint16_t cell_id;
    int arc;
  };

  explicit TerrainVegetationExport(float tile_size);

  // Throws if the tile is full.
  void AddInstance(Place place, int32_t asset_guid, const PlacedInstance& instance);
  void AddGrass(Place place, int32_t asset_guid, const GrassPatch& patch);
  // Throws if a cell holds more than its tables can count.
  Ref<GameAssetInstances> Finish();

 private:
  struct Entry {
    uint16_t word;
    uint8_t byte;
  };
  using Arcs = std::array<std::vector<Entry>, AssetLayerInfo::ARC_NUM>;

  Ref<GameAssetInstances> tile_;
  std::map<uint16_t, std::map<int32_t, Arcs>> cells_;
};

}  // namespace qx
