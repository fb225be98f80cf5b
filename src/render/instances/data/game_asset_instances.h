#pragma once

#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/bytes.h"
#include "engine/base/numbers.h"
#include "engine/scene/component.h"
#include "render/view/view_lod.h"

namespace qx {

// The units in which instances are packed.
struct AssetLayerInfo {
  static constexpr int ARC_NUM = 6;
  static constexpr int INDEX_LENGTH_COUNT = 2 * ARC_NUM;  // An arc table: six starts, then six counts.
  static constexpr int MAX_SHORT_NUMBER = 32766, MAX_BYTE_NUMBER = 255, MAX_SCALE = 7;
  static constexpr float P_FACTOR = 16.383f, ONE_DIV_P_FACTOR = 0.061038885f;  // Steps to the metre.
  static constexpr float ROTATION_FACTOR = 1.4117647f;                         // Degrees to the step.
  static constexpr float ONE_DIV_S_FACTOR = 0.003921569f, INV_MAX_SCALE = 0.14285715f;
  static constexpr float kLargestScale = 10;
  static constexpr int kGrassGrid = 512;  // Steps along a tile's side.
};

// A tree or an object, unpacked.
struct PlacedInstance {
  Vector3 position;     // From the tile's corner. The height is 0 where none is stored.
  Vector3Int rotation;  // Whole degrees from 0 to 360.
  float scale = 1;
  uint16_t hash = 0;
};

// One square of the grass grid, unpacked.
struct GrassPatch {
  int x = 0, z = 0;    // Grid steps from the tile's corner.
  int resolution = 0;  // How densely it grows: an even number up to 14.
  float scale = 0;     // From 0 to 1, in sevenths.
};

class GameAssetInstances;
class GameAssetLayerCell;

// Marks where the tools placed instances in a scene. The game neither makes nor looks for it.
class AssetPlacement : public Component {};

// One asset within one cell.
struct GameAssetLayerItems {
  // Its entries in one arc. These are empty if the cell's tables do not hold them.
  std::span<const uint16_t> Entries(int arc, const GameAssetLayerCell& cell) const;
  std::span<const uint8_t> GrassBytes(int arc, const GameAssetLayerCell& cell) const;
  int Count(int arc, const GameAssetLayerCell& cell) const {
    return static_cast<int>(Entries(arc, cell).size());
  }

  int32_t AssetGUID = 0;
  int32_t Index = 0;  // Of its arc table, in the cell's BatchedArcIndexLength.
  uint16_t TotalCount = 0;

  int16_t BatcherIndex = -1;  // The renderer's note of where its batch is.
};

// What stands in one hexagon of a tile.
class GameAssetLayerCell {
 public:
  void ResetCell();
  // Forgets what the renderer noted before the tile was last released.
  void CheckCellReset(const GameAssetInstances* tile);
  void ReleaseCell();
  bool IsAssetAllInVisible() const {
    return GrassAssetLOD == EViewLOD::InVisible && TreeAssetLOD == EViewLOD::InVisible &&
           ObjectAssetLOD == EViewLOD::InVisible;
  }
  // Cells less than a metre apart compare equal, so this is no order for std::sort.
  int CompareTo(const GameAssetLayerCell& other) const {
    return TruncateToInt(DistanceFromCamera - other.DistanceFromCamera);
  }

  uint16_t ChunkID = 0;                          // The hexagon's id.
  std::vector<uint8_t> BatchedVegetationRes;     // The third byte of each grass entry, beside its word.
  std::vector<uint16_t> BatchedVegetationIndex;  // Indexes of instances, or the words of grass entries.
  std::vector<uint16_t> BatchedArcIndexLength;
  std::vector<GameAssetLayerItems> ChunkAssetItems;

  // The tile sets these two before it is rendered.
  int16_t CellIndex = -1;
  uint16_t CellGUID = 0;

  // The render task's.
  EViewLOD GrassAssetLOD = EViewLOD::InVisible, TreeAssetLOD = EViewLOD::InVisible,
           ObjectAssetLOD = EViewLOD::InVisible;
  bool IsActorInCell = false, CellVisible = false;
  float DistanceFromCamera = 0;
  int ResetFrameCount = 0;
};

// All the grass, trees and objects of one tile, from "*.instances.asset.bytes". They are grouped by hexagon,
// then by asset, then by arc, since the renderer culls whole arcs.
class GameAssetInstances : public Asset {
 public:
  static Ref<GameAssetInstances> Decode(ByteView file);
  Bytes Encode() const;

  // Null if nothing stands in that hexagon.
  GameAssetLayerCell* GetAssetLayerCell(int cell_id);
  // Builds the lookup of cells.
  void OnAfterDeserialize();
  // The tile has gone. If it comes back, its cells start afresh. No render task may be running.
  void ReleaseInstance();

  // None for an empty slot, which is index 0, and for an index that the arrays do not hold.
  std::optional<PlacedInstance> InstanceAt(uint16_t index) const {
    using L = AssetLayerInfo;
    if (index == 0 || index >= std::min({Xs.size(), Zs.size(), Rs.size(), Ss.size(), Hash.size()})) return {};
    const auto angle = [](int byte) {
      return static_cast<int>(static_cast<float>(byte) * L::ROTATION_FACTOR);
    };
    return PlacedInstance{
        Vector3(Xs[index], index < Ys.size() ? Ys[index] : 0, Zs[index]) * L::ONE_DIV_P_FACTOR,
        {angle(Rs[index] >> 8), angle(Ss[index] >> 8), angle(Rs[index] & 0xFF)},
        static_cast<float>(Ss[index] & 0xFF) * L::ONE_DIV_S_FACTOR * L::kLargestScale,
        Hash[index]};
  }
  static GrassPatch PatchOf(uint16_t word, uint8_t byte) {
    return {word & 0x1FF, word >> 9 | (byte & 3) << 7, byte >> 1 & 0x0E,
            static_cast<float>(byte >> 5) * AssetLayerInfo::INV_MAX_SCALE};
  }

  int32_t TreeObjCount = 0, GrassCount = 0;
  float DelatilHToTerrainW = 1;  // Metres to a step of the grass grid.
  std::vector<int32_t> TreePrototypes, GrassPrototypes;
  std::vector<GameAssetLayerCell> AssetChunks;

  // One entry for each tree and object. Rs holds the angles about x and z, and Ss the angle about y and the
  // scale, high byte first. Ys may be short or empty.
  std::vector<uint16_t> Xs, Ys, Zs, Rs, Ss, Hash;

  int ResetFrameCount = 0;  // Of the last release.

 private:
  std::unordered_map<int, size_t> AssetLayerCells;
};

}  // namespace qx
