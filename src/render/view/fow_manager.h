#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "render/instances/batching/instance_buffer.h"

namespace qx {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// The fog of war over one terrain tile: which of its 8 by 8 blocks the server says are revealed.
class FOWTerrainInfo : public std::enable_shared_from_this<FOWTerrainInfo> {
 public:
  static constexpr float BLOCK_SIZE = 156.25f, BLOCK_HALF_SIZE = 78.125f;  // Metres.
  static constexpr int BLOCK_PER_TILE = 8;

  FOWTerrainInfo(int x, int z);

  // One bit for each revealed block: bit 8 * row + column, rows along z and columns along x.
  void SetVisibles(uint64_t value);
  // Reports the block under the player while the server has not revealed it. It stays hidden until the
  // server says otherwise, so the report comes again every frame.
  void UpdateVisible(const Vector3& server_position);
  bool IsVisible(const Vector3& server_position) const;
  // Rebuilds the quads of the revealed blocks, if the blocks have changed since they were last built.
  void FillVisible();
  // Row and column, each 0 to 7; a position outside the tile gives the nearest block.
  std::pair<int, int> BlockOf(const Vector3& server_position) const;

  std::array<uint8_t, BLOCK_PER_TILE> Visibles{};       // Byte r is row r; bit c of it is column c.
  std::unique_ptr<AssetInstanceBuffer> InstanceBuffer;  // A quad for each revealed block, once there is one.
  int XIndex = 0, ZIndex = 0, TerrainID = 0;
  Vector3 BaseOffset{0, 0, 0};  // The tile's corner, in server coordinates.
  bool Changed = true;
};

enum class RenderReslution {
  Res_2048 = 2048,
  Res_1024 = 1024,
  Res_512 = 512,
  Res_256 = 256,
  Res_128 = 128,
  Res_64 = 64
};

// The tile, the block index and the row byte with the block's bit added.
using FOWVisibleChangedCallback = Callback<void(FOWTerrainInfo* info, int index, int visible)>;

// Keeps the fog of war by tile, reports where the player reveals it, and on request of the map draws the
// revealed blocks around a centre into a blurred texture. It sits on the instance renderer's object; the
// one that is enabled is current. Main thread only.
class FOWManager : public Component {
 public:
  static void StartFOWManager() { StartFOW = true; }
  static void SetFOWVisibles(int x, int z, uint64_t value);
  // Nothing unless the three are as long as each other and not empty.
  static void SetFOWVisiblesArray(std::span<const int> x, std::span<const int> z,
                                  std::span<const uint64_t> value);
  static void UpdateTerrainFOW(const Vector3& actor_server_position);
  // Queues a known tile for the next texture.
  static void UpdateTerrainFOW(int x, int z);
  // A tile without fog of war is hidden.
  static bool IsFOWVisible(const Vector3& server_position);
  static bool IsExistFowTerrainInfo(int x, int z);
  static FOWTerrainInfo* GetFOWTerrainInfo(int x, int z, bool create_if_null);
  static void FOWVisibleChanged(FOWTerrainInfo& info, int index, int visible);

  // Both need a current manager. The centre is a server position, the size is in metres and the scale is
  // the map's zoom from 0 to 1.
  static void UpdateFOWParams(const Vector3& center, const Vector3Int& grid_size, float scale);
  // The fog around the centre, drawn now; black if no tile is queued; missing without a current manager.
  static Ref<Texture> UpdateFOWTexture();
  static const Ref<Material>& GetFOWUIMaskMaterial();
  static void ReleaseFOWManager();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  Vector3 FOWCenter{0, 0, 0};  // Server coordinates.
  Vector3Int FOWGridSize{1250, 500, 1250};
  float FOWScale = 1;
  RenderReslution Resolution = RenderReslution::Res_256;
  RenderReslution ActiveReslution = RenderReslution::Res_256;

  static inline FOWVisibleChangedCallback& FOWChangedCallback = *new FOWVisibleChangedCallback;
  static inline Handle<FOWManager> Manager;
  static inline bool StartFOW = false;

 private:
  void InitInnerResources();
  Ref<Texture> ExecuteCommandBuffer();
};

}  // namespace qx
