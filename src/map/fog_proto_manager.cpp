/*
 * Carries fog of war data between the server and FOWManager. CheckMapsInView refreshes the tiles
 * in view and gathers those not yet asked for into one request; the answers go into FOWManager and
 * then refresh the big map. The first array answer also installs OnFOWVisibleChanged, through
 * which revealed blocks travel back to the server. All state is static, and the set of requested
 * tiles lasts until SendFowRequestInit clears it.
 */
#include "map/fog_proto_manager.h"

#include "core/game_manager.h"
#include "engine/scene/scene_object.h"
#include "map/big_map/big_map_view.h"
#include "map/map_unit_controller.h"
#include "net/net_subsystem.h"
#include "protocol/world/fog.script.h"
#include "render/view/fow_manager.h"
#include "units/unit_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

namespace fog = Network::Info::PROTO_FOG;

constexpr int kFogType = 67, kRequestCommand = 1, kUpdateCommand = 2;

// Without a net subsystem the message is dropped silently.
template <class Message>
void SendToServer(int command, const std::shared_ptr<Message>& message) {
  if (const auto net = GameManager::GetSubsystem<NetSubsystem>())
    net->SendMessageToLua(kFogType, command, AnyRef::To(message));
}

}  // namespace

// The set is cleared first, or tiles asked for earlier would be skipped. The window is one tile
// wide, reaching half a tile to each side of the player.
void FogProtoManager::SendFowRequestInit(const UnitBase* local_player) {
  AlreadyRequestMapID.clear();
  constexpr int tile = SubSceneManager::GlobalSubSceneTerrainSize;
  if (local_player) CheckMapsInView(local_player->Position(), {tile, 0, tile});
}

void FogProtoManager::CheckMapsInView(const Vector3& center, const Vector3Int& grid_size) {
  // A tile size of zero or less gives no tiles, which avoids the division and leaves the loops
  // empty.
  constexpr int tile = SubSceneManager::GlobalSubSceneTerrainSize, tiles = tile > 0 ? kWorldSize / tile : 0;
  const float half_x = static_cast<float>(grid_size.x / 2), half_z = static_cast<float>(grid_size.z / 2);
  const auto at = [](int index) { return static_cast<float>(index * tile); };
  for (int x = 0; x < tiles; ++x) {
    for (int z = 0; z < tiles; ++z) {
      const bool in_view = at(x) <= center.x + half_x && at(z) < center.z + half_z &&
                           at(z + 1) >= center.z - half_z && at(x + 1) >= center.x - half_x;
      if (!in_view) continue;
      // This comes before the duplicate check, so a tile in view is refreshed on every call
      // although it is requested once.
      FOWManager::UpdateTerrainFOW(x, z);
      // Keys stay distinct while z is below 1024, since x moves the key by 102400 and z by 100.
      if (!AlreadyRequestMapID.insert(KeyOf(x, z)).second) continue;
      auto& info = *TFOG_REQUEST_INFOs.emplace_back(std::make_shared<fog::TFOG_REQUEST_INFO>());
      info._x = static_cast<uint32_t>(x);
      info._z = static_cast<uint32_t>(z);
    }
  }
  if (TFOG_REQUEST_INFOs.empty()) return;
  const auto request = std::make_shared<fog::TCM_FOG_REQUEST>();
  // The exchange hands the gathered list to the message and leaves the static one empty for the
  // next call.
  request->_request = std::make_shared<std::vector<std::shared_ptr<fog::TFOG_REQUEST_INFO>>>(
      std::exchange(TFOG_REQUEST_INFOs, {}));
  SendToServer(kRequestCommand, request);
}

void FogProtoManager::OnReceiverFowRequestArray(std::span<const int> x, std::span<const int> z,
                                                std::span<const uint64_t> value) {
  // The callback doubles as the mark that the fog has started, so later arrays skip this. It is
  // set before the start so that reports have a receiver.
  if (!FOWManager::FOWChangedCallback) {
    FOWManager::FOWChangedCallback = &OnFOWVisibleChanged;
    FOWManager::StartFOWManager();
  }
  FOWManager::SetFOWVisiblesArray(x, z, value);
  const Handle<BigMapView> view = MapUnitController::GetBigMapViewCompent();
  if (view && view->Object().IsActiveInHierarchy()) view->OnUpdateMapFog();
}

// Unlike the array form, this neither starts the fog nor checks that the map view is active.
void FogProtoManager::OnReceiverFowRequest(int x, int z, uint64_t value) {
  FOWManager::SetFOWVisibles(x, z, value);
  if (const Handle<BigMapView> view = MapUnitController::GetBigMapViewCompent()) view->OnUpdateMapFog();
}

void FogProtoManager::OnFOWVisibleChanged(const FOWTerrainInfo* info, int index, int /*visible*/) {
  if (!info) return;
  const auto update = std::make_shared<fog::TCM_FOG_UPDATE>();
  update->_x = static_cast<uint32_t>(info->XIndex);
  update->_z = static_cast<uint32_t>(info->ZIndex);
  update->_index = static_cast<uint32_t>(index);
  SendToServer(kUpdateCommand, update);
}

}  // namespace qx
