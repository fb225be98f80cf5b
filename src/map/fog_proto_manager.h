#pragma once

#include <memory>
#include <set>
#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace qx {

class FOWTerrainInfo;
class UnitBase;
namespace Network::Info::PROTO_FOG {
struct TFOG_REQUEST_INFO;
}

// Asks the server for the fog of war of the tiles that come into view, tells it which blocks the player
// reveals, and hands its answers to the fog of war. Messages leave through the scripts. Main thread only.
class FogProtoManager {
 public:
  static constexpr int kWorldSize = 30000;  // Metres along each side, in server coordinates.

  // Forgets what was asked, and asks for the tiles around the player, if there is one.
  static void SendFowRequestInit(const UnitBase* local_player);
  // Asks once for each tile that the window touches, and queues each of them for the fog's next texture.
  // `center` is a server position and `grid_size` the window's extent in metres.
  static void CheckMapsInView(const Vector3& center, const Vector3Int& grid_size);

  // The server's answers. The first list starts the fog of war and its reports.
  static void OnReceiverFowRequestArray(std::span<const int> x, std::span<const int> z,
                                        std::span<const uint64_t> value);
  static void OnReceiverFowRequest(int x, int z, uint64_t value);
  // The fog of war's report of a block that the player stands in and the server has not revealed.
  static void OnFOWVisibleChanged(const FOWTerrainInfo* info, int index, int visible);

  static int KeyOf(int x, int z) { return x * 102400 + z * 100 + 100; }

  static inline std::set<int>& AlreadyRequestMapID = *new std::set<int>;
  static inline auto& TFOG_REQUEST_INFOs =
      *new std::vector<std::shared_ptr<Network::Info::PROTO_FOG::TFOG_REQUEST_INFO>>;
};

}  // namespace qx
