#pragma once

#include <deque>
#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/base/bytes.h"
#include "engine/base/handle.h"
#include "engine/math/vector.h"

// The world as columns of height intervals (spans) on a grid of cells, grouped into square tiles, which are
// grouped into scenes. The files are little-endian and come as text assets.
namespace qx {

class OrdinalResourceLoader;

// Where the scenes lie and how they are divided. One for the process.
class VoxelCollectionHeader {
 public:
  static constexpr float kNoHeight = -99999;

  static VoxelCollectionHeader& Instance();

  // Loads both files of the header; a missing one is left out.
  void InitRuntime();
  // These throw on a file that is cut short; the first must have been read before the second.
  void InitWithBytes(ByteView buffer, bool bReadLength);
  void InitScenesMinYWithBytes(ByteView buffer, bool bReadLength);
  // The minimum heights stay.
  void Reset();

  bool IsValid() const { return TotalWidthByCellInScene() > 0 && !ScenesMinY.empty(); }
  int TotalWidthByCellInScene() const { return TilesInX * TileSize; }
  int TotalHeightByCellInScene() const { return TilesInZ * TileSize; }
  float SceneBeginX() const { return SceneSize * SceneStartX + CenterPos.x; }
  float SceneBeginZ() const { return SceneSize * SceneStartZ + CenterPos.z; }
  // kNoHeight for a scene outside the table, or while the header is not valid.
  float GetSceneMinY(int sX, int sZ) const;
  Vector3 GetSceneMin(int sX, int sZ) const;
  Vector3 GetSceneIndex(const Vector3& vPos) const;

  Vector3 CenterPos;
  int16_t SceneStartX = 0, SceneStartZ = 0;
  uint16_t ScenesInX = 0, ScenesInZ = 0;
  float SceneSize = 0;
  uint16_t TilesInX = 0, TilesInZ = 0, TileSize = 0;
  float CellSize = 0, CellHeight = 0;
  std::vector<float> ScenesMinY;

 private:
  std::shared_ptr<OrdinalResourceLoader> loader_;
};

// A span with only its top, for the terrain.
struct ThinSpan {
  static constexpr uint8_t kAllConnected = 15;
  uint16_t Hmax = 0;
  uint8_t LayerMask = 0;
  uint8_t ConnectMask = kAllConnected;
};

// A span with its bottom, in a chain up a cell.
struct VoxelSpan : ThinSpan {
  VoxelSpan() = default;
  VoxelSpan(VoxelSpan&&) = default;
  VoxelSpan& operator=(VoxelSpan&&) = default;
  // Link by link: a chain as long as a damaged file makes it would overflow the stack one inside the other.
  ~VoxelSpan() {
    for (std::unique_ptr<VoxelSpan> next = std::move(Next); next;) next = std::move(next->Next);
  }

  uint16_t Hmin = 0;
  std::unique_ptr<VoxelSpan> Next;
};

struct VoxelUtil {
  // The last of the chain.
  static const VoxelSpan* GetSpanTop(const VoxelSpan* rSpan);
  static void ResetVoxelSpan(VoxelSpan& rSpan);
  static void ResetThinSpan(ThinSpan& rSpan);
};

// A tile's key: scene x and z, then tile x and z. Scenes 0..127 and tiles 0..32767 come back as they went.
struct VoxelTileKey {
  static uint64_t Make(int sceneX, int sceneZ, int tileX, int tileZ);
  int8_t SceneX, SceneZ;
  uint16_t TileX, TileZ;
  static VoxelTileKey From(uint64_t key);
};

// One tile of cells, each with a span or none.
template <class Span>
class VoxelTile {
 public:
  // The largest tile that a file may describe: a damaged size must not claim the memory of the process.
  static constexpr int kMaxTileSize = 1024;

  // Reads one tile file from `iOffset`. A tile that already holds data reads nothing. A damaged file is
  // logged, and leaves the tile without data.
  void InitWithBytes(ByteView rBuffer, size_t& iOffset);
  // None off the tile, and while it holds no data.
  const Span* GetSpan(int iX, int iZ) const;
  uint64_t GetMask() const { return VoxelTileKey::Make(SceneX, SceneZ, TileX, TileZ); }
  void FillWithMask(uint64_t ulMask);
  void Reset();
  bool CanbeSet() const { return reset_; }
  std::string ToString() const;

  int8_t SceneX = 0, SceneZ = 0;
  uint16_t TileX = 0, TileZ = 0, TileSize = 0;
  std::vector<std::unique_ptr<Span>> Spans;  // Cell (x, z) at x + z * TileSize.

 private:
  bool reset_ = true;
};

// Tiles shared by containers, each with a count of its users. One whose count falls to 0 goes soon after.
template <class Span>
class TileRefrenceManager {
 public:
  using Tile = VoxelTile<Span>;
  static constexpr size_t m_iPoolCount = 50, m_iMaxRealReleaseCountOneTime = 5;

  static TileRefrenceManager& Instance();

  // Adds a tile with one use.
  void AddRef(uint64_t ulKey, std::shared_ptr<Tile> rTile);
  // Counts a use; null if the cache has no such tile.
  std::shared_ptr<Tile> UseTile(uint64_t ulKey);
  void ReleaseTile(uint64_t ulKey);
  void CheckRealRelease();
  size_t Count() const { return tiles_.size(); }

 private:
  struct TileRefrence {
    std::shared_ptr<Tile> tile;
    int m_iReference = 0;
  };

  std::unordered_map<uint64_t, TileRefrence> tiles_;
  std::deque<uint64_t> m_lrPreReleaseTiles;
};

// The three by three tiles around an agent, loaded while it is near them.
template <class Span>
class VoxelContainerBase : public Tracked {
 public:
  using Tile = VoxelTile<Span>;

  VoxelContainerBase();
  ~VoxelContainerBase() override;

  void InitRuntime(const Vector3& vAgentServerPos);
  void SetAgentServerPos(const Vector3& vPos);
  // Rows from z - 1 to z + 1, and within each the columns from x - 1 to x + 1.
  const std::array<std::shared_ptr<Tile>, 9>& Tiles() const { return window_; }
  bool IsValid() const { return initialised_; }
  float SceneBeginX() const;
  float SceneBeginZ() const;
  Vector2Int GetTileIndex(int iX, int iZ) const;
  // Lets go of every tile through the shared cache, which keeps those that others still use.
  void Reset();

 private:
  void UpdateAgentCoord();
  void OnTileLoadOver(uint64_t key, const Ref<TextAsset>& asset);

  std::unordered_map<uint64_t, std::shared_ptr<Tile>> tiles_;
  int16_t scene_x_ = 0, scene_z_ = 0;
  Vector3 agent_;
  std::shared_ptr<OrdinalResourceLoader> loader_;
  std::array<std::shared_ptr<Tile>, 9> window_;
  std::array<std::optional<uint64_t>, 9> keys_;
  bool initialised_ = false;
};

using TerrainVoxel = VoxelContainerBase<ThinSpan>;
using NormalVoxel = VoxelContainerBase<VoxelSpan>;

}  // namespace qx
