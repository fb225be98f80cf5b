#pragma once

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "sample/server/bases.h"
#include "sample/server/peer.h"
#include "sample/server/role.h"

namespace qx::server {

// The map: its players, who all see each other, and its monsters.
class World {
 public:
  World();

  // Tells the client where it stands. It joins the others once it has loaded the map and says so.
  void Enter(Peer& peer, Role& role);
  bool Holds(Peer& peer) const { return players_.contains(&peer); }
  void Receive(Peer& peer, CmdType type, int command, ByteView body);
  void Leave(Peer& peer);
  void Tick();

 private:
  struct Player {
    Peer& peer;
    Role& role;
    uint64_t object_id;
    bool ready = false;
    // What the client has made of the adjustments so far, and when the next one is due.
    int64_t clock_offset = 0, next_adjustment = 0;
  };
  struct Monster {
    uint64_t object_id;
    uint32_t kind;
    Vector3 home, position;  // The position is where its latest walk ends.
    int heading = 0;         // Thousandths of a degree.
    int64_t next_walk = 0;
    bool wanders = true;  // Or stands where it was put.
  };

  // To every player who is ready, but for one.
  void Broadcast(int command, const auto& message, const Player* except = nullptr);
  Vector3 FreeSpotNear(const Vector3& wanted, const Role& newcomer) const;
  void Join(Player& player);
  void Relay(Player& player, ByteView body);
  void AdjustTime(Player& player, int64_t estimated_server_time);
  void Transfer(Player& player, const Vector3& position);
  void Spawn(uint32_t kind, const Vector3& position, bool wanders);
  void Walk(Monster& monster);
  void ReceiveGmCommand(Player& player, ByteView body);

  std::map<Peer*, Player> players_;
  std::vector<Monster> monsters_;
  uint64_t logging_pine_id_ = 0;  // The world object of the pine by the spawn point.
  uint64_t bonfire_id_ = 0, workbench_id_ = 0;
  // Beyond what a script's plain numbers hold exactly, like the ids of a real server.
  uint64_t last_object_id_ = uint64_t{1} << 56;
  // The island's clock runs from the moment the world began, so that all who play in it share its hour.
  int64_t began_ = Time::UnixMilliseconds();
  Random random_{1};
  Bases bases_;
};

}  // namespace qx::server
