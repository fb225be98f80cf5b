/*
 * Runs the shared map: it takes in clients' messages, keeps where everyone stands and tells the
 * others. A player passes through Enter, which registers him and sends his place and the clock,
 * then Join, which shows him the world and him to the rest, and at last Leave. Receive sorts
 * incoming messages by type and command and calls these and Relay, while Tick sets monsters
 * walking. What concerns everybody goes through Broadcast, which skips players who have not
 * joined. Players, monsters and fixed objects draw their ids from one counter, so no two share
 * one.
 */
#include "sample/server/world.h"

#include "engine/base/numbers.h"
#include "protocol/world/fog.host.h"
#include "protocol/world/map_logic.host.h"
#include "render/instances/data/game_asset_instances.h"
#include "sample/generator/island.h"

namespace qx::server {
namespace {

using namespace ProtoMapLogic;

constexpr CmdType kMapLogic = CmdType::CmdTypeMapLogic;
// A tile is 1250 / 0.02 = 62,500 cells wide, which fits the 16 bits that a movement sample has for
// each of x and z.
constexpr float kTileSize = 1250, kCellSize = 0.02f, kCellHeight = 0.1f;  // Metres.
// One bit of a 64-bit mask for each fog block of a tile, so the second number cannot grow without
// a wider mask.
constexpr uint32_t kTilesPerSide = 24, kFogBlocksPerTile = 64;
// Milliseconds. Ten answers end a client's half-minute period of adjustment, so they must not come too often.
constexpr int64_t kAdjustmentInterval = 5'000;

constexpr uint32_t kMonsterKind = 1001;
const Vector3 kMonsterHomes[] = {{10, 0, 14}, {-14, 0, 10}, {4, 0, 24}};  // From the spawn point.
constexpr float kWanderRadius = 6;                                        // Metres.
constexpr int kWalkSpeed = 2000;                                          // Millimetres a second.
constexpr int kTurnSpeed = 360'000;                                       // Thousandths of a degree a second.
constexpr int kMinRest = 2000, kMaxRest = 5000;                           // Milliseconds.
constexpr float kPersonalSpace = 2;  // Metres between players who arrive at one place.

constexpr uint32_t kPineKind = 3001;
// A bonfire and a workbench by the spawn point, to cook and craft at.
constexpr uint32_t kBonfireKind = 4001, kWorkbenchKind = 4002;
const Vector3 kBonfireOffset{-4, 0, 7}, kWorkbenchOffset{-8, 0, 4.5f};

// Declared ahead because the builders below call it before its definition.
void Put(const Vector3& from, Position& to);

// The key under which clients know a tree or rock of the map: its place as the tiles store it, to a tenth of
// a metre, z in the low bits and x from bit 20.
uint64_t KeyOfPlaced(const Vector2& at) {
  // Rounds down as the tiles do, counting from the tile's corner. Because of the floor the
  // remainder is never negative: -14 lies 1236 m into the tile that begins at -1250. The cap keeps
  // the step count within 16 bits at the far edge.
  const auto stored = [](float coordinate) {
    const float corner = std::floor(coordinate / kTileSize) * kTileSize;
    const auto steps =
        static_cast<uint16_t>(std::min((coordinate - corner) * AssetLayerInfo::P_FACTOR, 32766.0f));
    return corner + static_cast<float>(steps) * AssetLayerInfo::ONE_DIV_P_FACTOR;
  };
  // The vector's y holds the map's z. Stored values of x = 12.34 and z = 5.67 become 123 and 56,
  // and the key is (123 << 20) | 56 = 128,974,904. Both are cut, not rounded, so a key made by
  // rounding would not match.
  return static_cast<uint64_t>(TruncateToInt<int64_t>(stored(at.y) * 10) |
                               TruncateToInt<int64_t>(stored(at.x) * 10) << 20);
}

// A world unit that stands where it is put and does nothing by itself.
TsmAppearWorldunit StructureAt(uint64_t object_id, uint32_t kind, const Vector3& at) {
  TsmAppearWorldunit message;
  TWorldUnit& unit = *message.mutable_world_unit();
  unit.set_unit_id(object_id);
  unit.set_std_unit_id(kind);
  Put(at, *unit.mutable_pos());
  unit.set_hide(false);
  unit.set_life_state(true);
  return message;
}

// Differs from StructureAt in two ways: the height is 0, and the map key is sent along, so that
// the client can match the object to the tree or rock it already has.
TsmAppearWorldunit GroundObjectAt(uint64_t object_id, uint32_t kind, const Vector2& at) {
  TsmAppearWorldunit message;
  TWorldUnit& unit = *message.mutable_world_unit();
  unit.set_unit_id(object_id);
  unit.set_std_unit_id(kind);
  Put(Vector3(at.x, 0, at.y), *unit.mutable_pos());
  unit.set_hide(false);
  unit.set_life_state(true);
  unit.set_client_unit_id(KeyOfPlaced(at));
  return message;
}

void Put(const Vector3& from, Position& to) {
  to.set_x(from.x);
  to.set_y(from.y);
  to.set_z(from.z);
  to.set_o(0);
}

// From a movement or climbing sample, if it has both words.
void ReadPosition(const auto& sample, Vector3& position) {
  // Each word holds only part of the place, so with one missing the old position stays.
  if (!sample.has_m_icellxz() || !sample.has_m_iscenexz_cellheight()) return;
  // The first word is x and z in cells, 16 bits each. The second is the tile's x and z in a signed
  // byte each, then the height. Cells 0x01F403E8 and tiles 0x0100000F give x = 1250 + 500 * 0.02 =
  // 1260, y = 15 * 0.1 = 1.5 and z = 1000 * 0.02 = 20. The casts to int8_t keep tiles west or
  // south of the origin negative: 0xFF is -1.
  const uint32_t cells = sample.m_icellxz(), tiles = sample.m_iscenexz_cellheight();
  position =
      kTileSize * Vector3(static_cast<int8_t>(tiles >> 24), 0, static_cast<int8_t>(tiles >> 16)) +
      Vector3(kCellSize, kCellHeight, kCellSize) * Vector3(cells >> 16, tiles & 0xFFFF, cells & 0xFFFF);
}

TsmAppearPlayer AppearanceOf(const Role& role, uint64_t object_id) {
  TsmAppearPlayer message;
  message.set_role_id(role.id);
  message.set_object_id(object_id);
  Put(role.position, *message.mutable_pos());
  message.set_name(role.name);
  message.set_sex(role.gender);
  message.set_level(1);
  message.set_shape_id(role.shape_id);
  message.set_shape_info(role.shape_info);
  message.set_weight(role.weight);
  message.set_muscle(role.muscle);
  Put(kZero, *message.mutable_fire_pos());
  message.set_life_state(true);
  return message;
}

// Takes any type because Monster is private to World and cannot be named here.
TsmAppearWorldunit AppearanceOf(const auto& monster) {
  TsmAppearWorldunit message;
  TWorldUnit& unit = *message.mutable_world_unit();
  unit.set_unit_id(monster.object_id);
  unit.set_std_unit_id(monster.kind);
  Put(monster.position, *unit.mutable_pos());
  unit.set_hide(false);
  unit.set_life_state(true);
  message.add_mix_type(TYPEID_CREATURE);
  message.mutable_fight_unit()->set_unit_std_id(monster.kind);
  message.mutable_fight_unit()->set_dead(false);
  return message;
}

// Gives one answer for each tile asked about, in the same order. A tile without a mask is answered
// with 0, and looking it up adds no entry to the role.
void AnswerFogRequest(Peer& peer, const Role& role, const ProtoFog::TcmFogRequest& request) {
  ProtoFog::TsmFogResponse response;
  for (const ProtoFog::TfogRequestInfo& tile : request.request()) {
    const auto revealed = role.revealed_fog.find({tile.x(), tile.z()});
    ProtoFog::TfogResponseInfo& answer = *response.add_response();
    answer.set_x(tile.x());
    answer.set_z(tile.z());
    answer.set_value(revealed == role.revealed_fog.end() ? 0 : revealed->second);
  }
  peer.Send(CmdType::CmdTypeFog, ProtoFog::SM_FOG_RESPONSE, response);
}

// Answers with the tile's new mask, which is what reveals the block on the client.
void RevealFog(Peer& peer, Role& role, const ProtoFog::TcmFogUpdate& block) {
  // An index of 64 or more would make the shift below undefined, and the limits on x and z hold a
  // role to 24 * 24 = 576 masks.
  if (block.x() >= kTilesPerSide || block.z() >= kTilesPerSide || block.index() >= kFogBlocksPerTile) return;
  // A tile seen for the first time starts at 0, so block 5 makes its mask 32. Revealing a block
  // again changes nothing but is still answered.
  uint64_t& mask = role.revealed_fog[{block.x(), block.z()}];
  mask |= uint64_t{1} << block.index();
  ProtoFog::TsmFogUpdate update;
  ProtoFog::TfogResponseInfo& tile = *update.mutable_fog_update();
  tile.set_x(block.x());
  tile.set_z(block.z());
  tile.set_value(mask);
  update.set_update_type(ProtoFog::kTypeMove);
  peer.Send(CmdType::CmdTypeFog, ProtoFog::SM_FOG_UPDATE, update);
}

// One line on standard error, for whoever watches the server: where a player came and went.
void Report(const Role& role, std::string_view what) {
  fmt::print(stderr, "{} {} at ({:.1f}, {:.1f}, {:.1f})\n", role.name, what, role.position.x, role.position.y,
             role.position.z);
}

}  // namespace

// Nobody is connected yet, so the broadcasts in Spawn reach no one; Join shows all of this to each
// player later. The three monsters take the ids 2^56 + 1 to 2^56 + 3, and the fixed objects the
// next three, which they keep as long as the world lives.
World::World() {
  for (const Vector3& home : kMonsterHomes) Spawn(kMonsterKind, kSpawnPoint + home, true);
  logging_pine_id_ = ++last_object_id_;
  bonfire_id_ = ++last_object_id_;
  workbench_id_ = ++last_object_id_;
}

// The message is serialized once for all receivers. The exception is compared by address, so it
// must be the entry in players_ itself, not a copy.
void World::Broadcast(int command, const auto& message, const Player* except) {
  const std::string body = message.SerializePartialAsString();
  for (const auto& [peer, player] : players_) {
    if (player.ready && &player != except) peer->SendBytes(kMapLogic, command, AsBytes(body));
  }
}

// One who arrives where another stands would be hidden inside him, on both screens.
Vector3 World::FreeSpotNear(const Vector3& wanted, const Role& newcomer) const {
  // Measures on the ground only, so someone straight above or below also takes the spot. Players
  // who are still loading count too.
  const auto is_free = [&](const Vector3& spot) {
    for (const auto& [peer, other] : players_) {
      const Vector3 apart = other.role.position - spot;
      if (&other.role != &newcomer && Length(Vector2(apart.x, apart.z)) < kPersonalSpace) return false;
    }
    return true;
  };
  // Tries the wanted place, then eight directions 45 degrees apart at 2, 4 and 6 m: 25 places at
  // most, the nearest first.
  for (int ring = 0; ring <= 3; ++ring) {
    const int places = ring == 0 ? 1 : 8;
    for (int place = 0; place < places; ++place) {
      const float angle = 2 * kPi * static_cast<float>(place) / static_cast<float>(places);
      const Vector3 spot =
          wanted + Vector3(std::cos(angle), 0, std::sin(angle)) * (kPersonalSpace * static_cast<float>(ring));
      if (is_free(spot)) return spot;
    }
  }
  // In a full crowd he stands inside another after all, rather than being turned away.
  return wanted;
}

void World::Enter(Peer& peer, Role& role) {
  role.position = FreeSpotNear(role.position, role);
  // The entry refers to the peer and the role without owning them, so both must live until Leave.
  // It expects a peer that is not in the map yet, since emplace would keep an old entry. The
  // counter still holds the newcomer's id when the message below reads it.
  players_.emplace(&peer, Player{peer, role, ++last_object_id_});
  TsmReady ready;
  ready.set_role_id(role.id);
  ready.set_object_id(last_object_id_);
  Put(role.position, *ready.mutable_pos());
  peer.Send(kMapLogic, SM_READY, ready);
  TsmSyncTime clock;
  // Milliseconds since the world began, not the time of day.
  clock.set_timestamp(static_cast<uint64_t>(Time::UnixMilliseconds() - began_));
  peer.Send(kMapLogic, SM_SYNC_TIME, clock);
}

void World::Receive(Peer& peer, CmdType type, int command, ByteView body) {
  // Throws for a peer that has not entered or has left; Holds tells beforehand.
  Player& player = players_.at(&peer);
  if (type == kMapLogic) {
    if (command == CM_READY) Join(player);
    if (command == CM_UNIT_SYNC) Relay(player, body);
    // This destroys the entry that player refers to, so nothing may use it afterwards.
    if (command == CM_EXIT_MAP) Leave(peer);
  } else if (type == CmdType::CmdTypeFog) {
    if (command == ProtoFog::CM_FOG_REQUEST)
      AnswerFogRequest(peer, player.role, Parse<ProtoFog::TcmFogRequest>(body));
    if (command == ProtoFog::CM_FOG_UPDATE) RevealFog(peer, player.role, Parse<ProtoFog::TcmFogUpdate>(body));
  } else if (type == CmdType::CmdTypeAssetGm) {
    ReceiveGmCommand(player, body);
  } else if (type == CmdType::CmdTypeBuilding && player.ready) {
    // Whatever the bases send through this callback goes to everyone who has joined, the sender
    // included.
    bases_.Receive(player.role, peer, command, body, [&](int reply, const std::string& message) {
      for (const auto& [other, each] : players_) {
        if (each.ready) other->SendBytes(CmdType::CmdTypeBuilding, reply, AsBytes(message));
      }
    });
  }
}

void World::Join(Player& player) {
  // A repeated message would otherwise show him everything twice.
  if (player.ready) return;
  for (const auto& [peer, other] : players_) {
    // Those still loading are left out; he hears of them when they join in their turn.
    if (other.ready) player.peer.Send(kMapLogic, SM_APPEAR_PLAYER, AppearanceOf(other.role, other.object_id));
  }
  // A monster in the middle of a walk appears at its goal, since that is the position kept for it.
  for (const Monster& monster : monsters_)
    player.peer.Send(kMapLogic, SM_APPEAR_WORLDUNIT, AppearanceOf(monster));
  player.peer.Send(kMapLogic, SM_APPEAR_WORLDUNIT,
                   GroundObjectAt(logging_pine_id_, kPineKind, island::kLoggingPine));
  bases_.Show(player.peer);
  player.peer.Send(kMapLogic, SM_APPEAR_WORLDUNIT,
                   StructureAt(bonfire_id_, kBonfireKind, kSpawnPoint + kBonfireOffset));
  player.peer.Send(kMapLogic, SM_APPEAR_WORLDUNIT,
                   StructureAt(workbench_id_, kWorkbenchKind, kSpawnPoint + kWorkbenchOffset));
  // Must come before the flag is set, or he would be sent his own appearance as well.
  Broadcast(SM_APPEAR_PLAYER, AppearanceOf(player.role, player.object_id));
  player.ready = true;
  Report(player.role, "came to the island");
  player.peer.SendBytes(kMapLogic, SM_ROLE_READY);
}

void World::Leave(Peer& peer) {
  // Taken out first, so that the broadcast passes him by, while the extracted node keeps his data
  // for the message. An unknown peer yields an empty node, so a second call does nothing. One who
  // never joined goes silently, as nobody was shown him.
  const auto left = players_.extract(&peer);
  if (!left || !left.mapped().ready) return;
  Report(left.mapped().role, "left the island");
  TsmDisappearPlayer message;
  message.set_role_id(left.mapped().role.id);
  Put(left.mapped().role.position, *message.mutable_pos());
  Broadcast(SM_DISAPPEAR_PLAYER, message);
}

void World::Relay(Player& player, ByteView body) {
  const auto sync = Parse<TsmUnitSync>(body);
  // Nobody moves another's unit.
  if (!player.ready || sync.data().object_id() != player.object_id) return;
  // Climbing is read second, so it wins if a message carries both.
  ReadPosition(sync.data().movedata(), player.role.position);
  ReadPosition(sync.data().climbdata(), player.role.position);
  // The sender is left out, as the movement is his own.
  Broadcast(SM_UNIT_SYNC, sync, &player);
  // The due time starts at 0, so the first accepted sync brings an adjustment at once.
  if (Now() >= player.next_adjustment) AdjustTime(player, sync.data().timestamp());
}

// Clients never ask, but their samples are stamped with their own clock less their offset. Following that
// offset here gives the clock back.
void World::AdjustTime(Player& player, int64_t estimated_server_time) {
  TsmTimeAdjust message;
  message.set_clientstamp(estimated_server_time + player.clock_offset);
  message.set_serverstamp(Now());
  player.peer.Send(kMapLogic, SM_TIME_ADJUST, message);

  const int64_t sample = message.clientstamp() - message.serverstamp();
  // Has to arrive at the same offset as the client, or the next clock worked out above is wrong.
  // The first sample counts in full, later ones by half: a client clock of 90,000 against 60,000
  // here gives 30,000. If its next stamp is 65,010 at 65,000 here, its clock reads 95,010, the
  // sample is 30,010 and the offset becomes 30,005.
  player.clock_offset = player.clock_offset == 0 ? sample : (player.clock_offset + sample) / 2;
  player.next_adjustment = Now() + kAdjustmentInterval;
}

// Unlike Relay, this tells the player himself too, since the move is not his client's doing.
void World::Transfer(Player& player, const Vector3& position) {
  TsmTransferPlayer message;
  message.set_object_id(player.object_id);
  message.set_role_id(player.role.id);
  Put(player.role.position = position, *message.mutable_pos());
  message.set_season(kTransferTypeCltCmd);
  Broadcast(SM_TRANSFER_PLAYER, message);
}

// The next walk is due at 0, so a wanderer sets out on the next Tick. Adding to the vector may
// move the monsters, so no reference to one may be kept across this call.
void World::Spawn(uint32_t kind, const Vector3& position, bool wanders) {
  monsters_.push_back({.object_id = ++last_object_id_,
                       .kind = kind,
                       .home = position,
                       .position = position,
                       .wanders = wanders});
  Broadcast(SM_APPEAR_WORLDUNIT, AppearanceOf(monsters_.back()));
}

// Does nothing for a monster on its way: a walk is announced whole, in one message, and the
// clients play it out.
void World::Tick() {
  for (Monster& monster : monsters_) {
    if (monster.wanders && Now() >= monster.next_walk) Walk(monster);
  }
}

void World::Walk(Monster& monster) {
  // Drawn around the home, not around the present position, so that many walks in a row never lead
  // it further than 6 m away.
  const Vector2 offset = random_.InsideUnitCircle() * kWanderRadius;
  const Vector3 goal = monster.home + Vector3(offset.x, 0, offset.y), way = goal - monster.position;
  // Zero is along z and a quarter turn along x. A way straight toward negative x gives -90
  // degrees, which Repeat turns into 270, sent as 270,000.
  const int heading = RoundToInt(Repeat(std::atan2(way.x, way.z) * kRadiansToDegrees, 360) * 1000);

  TsmTargetmove message;
  message.set_role_id("");
  message.set_object_id(monster.object_id);
  TargetMoveData& move = *message.mutable_object_movedata();
  // The server knows no terrain. A height of 0 has the clients find the ground.
  Put(Flattened(monster.position), *move.mutable_terminal_pos());
  Put(Flattened(goal), *move.mutable_target_pos());
  move.set_m_istartangle(monster.heading);
  move.set_m_istartfitangle(heading);
  move.set_m_itargetfitangle(-1);
  move.set_m_imultygear(1);
  move.set_m_imovespeed(kWalkSpeed);
  move.set_m_irotspeed(kTurnSpeed);
  move.set_m_buseacc(false);
  move.set_m_igameframe(0);
  Broadcast(SM_TARGETMOVE, message);

  // Set only now, because the message needs the old position and heading as the start of the walk.
  monster.position = goal;
  monster.heading = heading;
  // Metres times a million over millimetres a second gives milliseconds: 6 m take 3000. With the
  // rest added, the next walk begins 5 to 8 seconds from now.
  monster.next_walk = Now() + RoundToInt(Length(way) * 1e6f / kWalkSpeed) + random_.Range(kMinRest, kMaxRest);
}

}  // namespace qx::server
