/*
 * Sets up the build manager singleton for tests and builds the pieces and server messages that
 * they feed it. A test either places a finished piece directly or composes records, adds links to
 * them, wraps them in a player's entry and hands the entries to the manager's own message handler.
 * The remaining helpers turn the manager's lists and links into plain id vectors that can be
 * compared in one expectation.
 */
#pragma once

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/manager/builder_controller.h"
#include "building/socket/socket_behaviour.h"
#include "core/log_subsystem.h"
#include "protocol/items/building.script.h"
#include "tests/support/engine_test.h"
#include "units/unit_manager.h"

namespace qx {

namespace building = Network::Info::PROTO_BUILDING;
using Building::Territory::TerritoryInfo;

// The build manager with a local player "me", and templates of a wall (data id 300), a territory stone (301)
// and a floor (302).
class ManagerTest : public EngineTest {
 protected:
  static constexpr int kWall = 300, kStone = 301, kFloor = 302;

  ManagerTest() {
    LogSubsystem::bPrintLogImmediate = true;
    UnitManager::Instance().SetLocalPlayerGuid("me", 1);
    for (const int dataID : {kWall, kStone, kFloor}) Manager().AddPieceTemplate(&NewPiece(dataID));
  }

  static BuildManager& Manager() { return BuildManager::Instance(); }

  // The new piece is not yet known to the manager: the caller registers it as a template, places
  // it or puts it into the pool.
  static PieceBehaviour& NewPiece(int dataID, const Vector3& position = kZero) {
    SceneObject& object = SceneObject::Create(fmt::format("Piece {}", dataID));
    object.SetPosition(position);
    auto& piece = object.AddComponent<PieceBehaviour>();
    piece.PieceDataID = dataID;
    // The object is created without a model, so its bounds are given by hand.
    piece.MeshBounds = {kZero, {1, 1, 1}};
    return piece;
  }

  // A piece of the player placed as the server would, without effects.
  static PieceBehaviour& Placed(const std::string& player, uint16_t pieceID, uint16_t groupID = 1,
                                int dataID = kWall, const Vector3& position = kZero) {
    PieceBehaviour& piece = NewPiece(dataID, position);
    // The ids have to be filled in before the piece is handed to the manager, which files it under
    // them.
    piece.FillInstanceInfo(player, dataID, pieceID, groupID, 1, 1, 100, 100);
    Manager().PlacePiece(player, &piece, true);
    return piece;
  }

  // Level 2 and 50 of 80 hit points differ from what a placed piece starts with, so a test can
  // tell that a record has been applied. The rotation keeps its default.
  static std::shared_ptr<building::PIECE_INFO> Record(uint16_t pieceID, int dataID = kWall,
                                                      uint16_t groupID = 1, const Vector3& position = kZero) {
    auto record = std::make_shared<building::PIECE_INFO>();
    record->_pieceID = pieceID;
    record->_dataID = static_cast<uint32_t>(dataID);
    record->_groupID = groupID;
    record->_layer = 1;
    record->_level = 2;
    record->_cur_hp = 50;
    record->_max_hp = 80;
    record->_pos_x = position.x;
    record->_pos_y = position.y;
    record->_pos_z = position.z;
    return record;
  }
  static void Link(building::PIECE_INFO& record, uint32_t index, uint32_t linkedPieceID) {
    // A record without links carries a null list, so the list is made with the first link. The
    // index names the socket on this record's piece, the id the piece at the other end.
    if (!record._piece_link_infos)
      record._piece_link_infos = std::make_shared<std::vector<std::shared_ptr<building::PIECE_LINK_INFO>>>();
    auto link = std::make_shared<building::PIECE_LINK_INFO>();
    link->_index = index;
    link->_linkedPieceID = linkedPieceID;
    record._piece_link_infos->push_back(link);
  }

  // One player's entry of a piece-appear message, with his territory when `territory` is given.
  static std::shared_ptr<building::PIECE_INFO_FORM_SVR> Entry(
      const std::string& player, std::vector<std::shared_ptr<building::PIECE_INFO>> records,
      std::optional<Vector3> territory = {}, std::optional<uint32_t> level = {}) {
    auto entry = std::make_shared<building::PIECE_INFO_FORM_SVR>();
    entry->_role_id = player;
    entry->_object_id = 77;
    entry->_piece_info =
        std::make_shared<std::vector<std::shared_ptr<building::PIECE_INFO>>>(std::move(records));
    // The home is present even when neither territory nor level is given; such an entry tests the
    // manager's defaults.
    entry->_home_info = std::make_shared<building::HOME_INFO>();
    if (level) {
      entry->_home_info->_level = *level;
      // The level counts as sent by this flag, so it is set together with the value and left alone
      // otherwise.
      entry->_home_info->_level_valid = true;
    }
    if (territory) {
      entry->_home_info->_territory_info = std::make_shared<building::TERRITORY_INFO>();
      entry->_home_info->_territory_info->_territory_x = territory->x;
      entry->_home_info->_territory_info->_territory_y = territory->y;
      entry->_home_info->_territory_info->_territory_z = territory->z;
    }
    return entry;
  }
  static void Appear(std::vector<std::shared_ptr<building::PIECE_INFO_FORM_SVR>> entries) {
    auto message = std::make_shared<building::TSM_INIT_PIECE_INFO>();
    message->_piece_info_from_svr =
        std::make_shared<std::vector<std::shared_ptr<building::PIECE_INFO_FORM_SVR>>>(std::move(entries));
    Manager().OnReceivedPieceAppearMessage(message);
  }

  // A player unknown to the manager and one without pieces both give an empty vector.
  static std::vector<int> PieceIDs(const std::string& player) {
    std::vector<int> ids;
    if (const auto* pieces = Manager().GetPieceList(player)) {
      for (const auto& piece : *pieces) ids.push_back(piece->PieceID);
    }
    return ids;
  }
  // The ids come in the order in which the links were made.
  static std::vector<int> Linked(const PieceBehaviour& piece) {
    std::vector<int> ids;
    for (const auto& link : piece.LinkedPieceInfos) ids.push_back(link->LinkedPiece->PieceID);
    return ids;
  }
  // Widens the 16-bit ids to int, so that they compare with plain lists of numbers.
  static std::vector<int> Ids(const BuildManager::IDList& list) { return {list.begin(), list.end()}; }
};

}  // namespace qx
