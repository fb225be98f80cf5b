/*
 * Keeps each player's building pieces in memory and passes changes on to the clients. Receive
 * hands a request to Add or Remove, which act only on the base stored under the sender's role id.
 * Accepted changes go to everyone, refusals only to the sender, and Show gives a single peer the
 * whole state. A founding request carries a server position, which becomes the origin; later ones
 * are relative to it.
 */
#include "sample/server/bases.h"

namespace qx::server {
namespace {

using namespace ProtoBuilding;

constexpr CmdType kBuilding = CmdType::CmdTypeBuilding;
constexpr uint32_t kPieceHp = 1000;

// Partial serialization skips the check that required fields are set.
std::string Body(const auto& message) { return message.SerializePartialAsString(); }

}  // namespace

void Bases::Describe(const std::string& role_id, const Base& base, PIECE_INFO_FORM_SVR& entry) {
  entry.set_role_id(role_id);
  entry.set_object_id(base.object_id);
  HOME_INFO& home = *entry.mutable_home_info();
  home.set_level(1);
  TERRITORY_INFO& territory = *home.mutable_territory_info();
  territory.set_territory_x(base.origin.x);
  territory.set_territory_y(base.origin.y);
  territory.set_territory_z(base.origin.z);
  for (const auto& [id, piece] : base.pieces) *entry.add_piece_info() = piece;
}

void Bases::Show(Peer& peer) const {
  if (bases_.empty()) return;
  TSM_INIT_PIECE_INFO message;
  for (const auto& [role_id, base] : bases_) Describe(role_id, base, *message.add_piece_info_from_svr());
  peer.Send(kBuilding, SM_INIT_PIECE_INFO, message);
}

void Bases::Receive(const Role& role, Peer& sender, int command, ByteView body, const Broadcast& everyone) {
  if (command == CM_ADD_PIECE) Add(role, sender, Parse<TCM_ADD_PIECE>(body), everyone);
  if (command == CM_DEL_PIECE) Remove(role, Parse<TCM_DEL_PIECE>(body).pieceid(), everyone);
}

void Bases::Add(const Role& role, Peer& sender, const TCM_ADD_PIECE& request, const Broadcast& everyone) {
  PIECE_INFO piece = request.piece_info();
  // Piece ids are 16 bits, which also bounds what one player can make the server keep.
  if (piece.pieceid() == 0 || piece.pieceid() > 0xFFFF) return;
  // The level and hit points are the server's to set, whatever the request says.
  piece.set_level(1);
  piece.set_cur_hp(kPieceHp);
  piece.set_max_hp(kPieceHp);
  const Vector3 position(piece.pos_x(), piece.pos_y(), piece.pos_z());
  const auto refuse = [&] {
    // The client shows its piece at once; this takes it away again.
    TSM_DEL_PIECE_INFO refusal;
    refusal.set_role_id(role.id);
    refusal.add_pieceid(piece.pieceid());
    sender.Send(kBuilding, SM_DEL_PIECE_INFO, refusal);
  };
  // This must come before the range check, because a NaN length compares false with `>` and would
  // pass as within reach.
  if (!IsFinite(position)) return refuse();

  const auto found = bases_.find(role.id);
  if (found == bases_.end()) {
    // Without a territory the client places its piece where it stands: there the territory begins.
    Base& base = bases_[role.id];
    // Incremented before use, so the first base gets 2^57 + 1.
    base.object_id = ++last_object_id_;
    base.origin = position;
    // The origin now holds the position, so the founding piece itself lies at zero.
    piece.set_pos_x(0);
    piece.set_pos_y(0);
    piece.set_pos_z(0);
    base.pieces[piece.pieceid()] = piece;
    TSM_INIT_PIECE_INFO founded;
    Describe(role.id, base, *founded.add_piece_info_from_svr());
    return everyone(SM_INIT_PIECE_INFO, Body(founded));
  }

  Base& base = found->second;
  // Height does not count, and the limit itself is allowed: x = 60, z = 45 is exactly 75 and
  // accepted, while z = 46 is refused.
  if (Length(Vector2(position.x, position.z)) > kTerritoryRange) return refuse();
  // The new piece alters its neighbours too: their new links are appended to those stored, so that
  // Show later sends them as well. Changes to pieces this base does not have are skipped.
  for (const CHANGE_INFO& change : request.change_info()) {
    const auto neighbour = base.pieces.find(change.pieceid());
    if (neighbour == base.pieces.end()) continue;
    for (const PIECE_LINK_INFO& link : change.piece_link_infos())
      *neighbour->second.add_piece_link_infos() = link;
  }
  // A piece sent again under a used id replaces the stored one.
  base.pieces[piece.pieceid()] = piece;
  TSM_ADD_PIECE added;
  added.set_role_id(role.id);
  *added.mutable_piece_info() = piece;
  *added.mutable_change_info() = request.change_info();
  everyone(SM_ADD_PIECE, Body(added));
}

void Bases::Remove(const Role& role, uint32_t piece_id, const Broadcast& everyone) {
  const auto found = bases_.find(role.id);
  // Nothing is announced unless a piece was really erased. The base stays even when its last piece
  // goes, so later pieces are still measured from the old origin.
  if (found == bases_.end() || found->second.pieces.erase(piece_id) == 0) return;
  TSM_DEL_PIECE_INFO removed;
  removed.set_role_id(role.id);
  removed.add_pieceid(piece_id);
  everyone(SM_DEL_PIECE_INFO, Body(removed));
}

}  // namespace qx::server
