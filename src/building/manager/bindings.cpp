#include "building/manager/snapshot_records.h"
#include "building/manager/terrain_manager.h"
#include "engine/lua/binder.h"

namespace qx {
namespace {

void BindSnapshotRecords() {
  using namespace Building::Message;
  lua::Class<SocketLinkInfo>("Building.Message.SocketLinkInfo")
      .New<uint32_t, uint16_t>()
      .Field("SocketIndex", &SocketLinkInfo::SocketIndex)
      .Field("LinkedPieceID", &SocketLinkInfo::LinkedPieceID)
      .Static("Parse", [](const Building::Piece::PieceLinkedInfo* linkedInfo) {
        return SocketLinkInfo::Parse(linkedInfo);
      });
  lua::Class<PieceInfo>("Building.Message.PieceInfo")
      .New<uint16_t, uint16_t, uint16_t, uint8_t, Vector3, Vector3>()
      .Field("PieceDataID", &PieceInfo::PieceDataID)
      .Field("PieceID", &PieceInfo::PieceID)
      .Field("GroupID", &PieceInfo::GroupID)
      .Field("BuildingLayer", &PieceInfo::BuildingLayer)
      .Field("Position", &PieceInfo::Position)
      .Field("Rotation", &PieceInfo::Rotation)
      .Field("SocketLinkInfoList", &PieceInfo::SocketLinkInfoList)
      .Method("AddSocketLinkInfo", &PieceInfo::AddSocketLinkInfo)
      .Static("Parse", [](const PieceBehaviour* piece) { return PieceInfo::Parse(piece); });
  lua::Class<PieceChangeInfo>("Building.Message.PieceChangeInfo")
      .New<uint16_t>()
      .Field("PieceID", &PieceChangeInfo::PieceID)
      .Field("SocketLinkInfoList", &PieceChangeInfo::SocketLinkInfoList)
      .Method("AddLinkedSocketInfo", &PieceChangeInfo::AddLinkedSocketInfo);
  lua::Class<UpdatePieceInfo>("Building.Message.UpdatePieceInfo")
      .New<std::shared_ptr<PieceInfo>, PieceChangeInfoList>()
      .Field("PieceInfo", &UpdatePieceInfo::PieceInfo)
      .Field("OtherChangedPieceInfoList", &UpdatePieceInfo::OtherChangedPieceInfoList);
}

void BindTerrainManager() {
  using Building::Manager::TerrainManager;
  lua::Class<TerrainManager, Component>("Building.Manager.TerrainManager")
      .StaticProperty("Instance", [] { return TerrainManager::Instance.Get(); })
      .Static("Initialize", &TerrainManager::Initialize)
      .Method("SaveTerrainData", &TerrainManager::SaveTerrainData)
      .Method("LoadTerrainData", &TerrainManager::LoadTerrainData)
      .Method("CheckDetailtAt", &TerrainManager::CheckDetailtAt)
      .Property("IsInitialized", [](const TerrainManager& manager) { return manager.IsInitialized; });
  lua::Class<Building::Manager::SurfaceCollider, Component>("Building.Manager.SurfaceCollider");
  lua::Class<Building::Manager::VoxelTerrainCollider, Component>("Building.Manager.VoxelTerrainCollider");
  lua::Enum<Building::Manager::SupportType>("Building.Manager.SupportType");
}

}  // namespace

void RegisterBuildingManager() {
  BindSnapshotRecords();
  BindTerrainManager();
}

}  // namespace qx
