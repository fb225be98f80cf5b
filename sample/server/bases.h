#pragma once

#include <functional>
#include <map>

#include "protocol/items/building.pb.h"
#include "sample/server/peer.h"
#include "sample/server/role.h"

namespace qx::server {

// The players' bases, kept while the server runs. A player's first piece founds his territory where it
// stands; every later piece is accepted within the territory's reach of its origin, and refused beyond it.
// Pieces stand relative to the origin, on the wire as here.
class Bases {
 public:
  // Sends a building message to every player on the map.
  using Broadcast = std::function<void(int command, const std::string& body)>;

  static constexpr float kTerritoryRange = 75;  // Metres from the origin, in the plane.

  // What has been built so far, for a player who arrives.
  void Show(Peer& peer) const;
  // A player's request about his own base.
  void Receive(const Role& role, Peer& sender, int command, ByteView body, const Broadcast& everyone);

 private:
  struct Base {
    uint64_t object_id = 0;                                // Of the buildings, as the clients know them.
    Vector3 origin;                                        // Server coordinates.
    std::map<uint32_t, ProtoBuilding::PIECE_INFO> pieces;  // By piece id.
  };

  void Add(const Role& role, Peer& sender, const ProtoBuilding::TCM_ADD_PIECE& request,
           const Broadcast& everyone);
  void Remove(const Role& role, uint32_t piece_id, const Broadcast& everyone);
  static void Describe(const std::string& role_id, const Base& base,
                       ProtoBuilding::PIECE_INFO_FORM_SVR& entry);

  std::map<std::string, Base> bases_;            // By role id.
  uint64_t last_object_id_ = uint64_t{1} << 57;  // Apart from the world's units.
};

}  // namespace qx::server
