/*
 * Makes the building system callable from Lua by registering its classes, functions and fields
 * with the binder. RegisterBuildingManager is the entry point and runs three groups: the static
 * functions of BuilderController, the message records, and the terrain manager with its colliders.
 * The quoted strings are the names that scripts use, so changing one breaks the scripts that call
 * it, while a C++ member can be renamed freely as long as its string stays.
 */
#include "building/manager/builder_controller.h"
#include "building/manager/snapshot_records.h"
#include "building/manager/terrain_manager.h"
#include "engine/lua/binder.h"
#include "protocol/items/building.script.h"
#include "resources/ordinal_resource_loader.h"

namespace qx {
namespace {

// The records that describe pieces and their socket links. The types listed in New pick the C++
// constructor, so their order and widths must change together with it.
void BindSnapshotRecords() {
  using namespace Building::Message;
  lua::Class<SocketLinkInfo>("Building.Message.SocketLinkInfo")
      .New<uint32_t, uint16_t>()
      .Field("SocketIndex", &SocketLinkInfo::SocketIndex)
      .Field("LinkedPieceID", &SocketLinkInfo::LinkedPieceID)
      .Static("Parse", [](const Building::Piece::PieceLinkedInfo* linkedInfo) {
        // The lambda gives scripts one fixed signature. It hands the pointer on unchanged, so what
        // a missing one means is decided in Parse.
        return SocketLinkInfo::Parse(linkedInfo);
      });
  // The constructor takes no socket links; a script adds them afterwards through AddSocketLinkInfo
  // or the list field. The ids are 16 bits wide, so they cannot exceed 65535.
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
  // It is built from a single 16-bit number, and the links follow through AddLinkedSocketInfo.
  lua::Class<PieceChangeInfo>("Building.Message.PieceChangeInfo")
      .New<uint16_t>()
      .Field("PieceID", &PieceChangeInfo::PieceID)
      .Field("SocketLinkInfoList", &PieceChangeInfo::SocketLinkInfoList)
      .Method("AddLinkedSocketInfo", &PieceChangeInfo::AddLinkedSocketInfo);
  // The piece is taken as a shared pointer, so the update and whoever made the record can hold the
  // same one, and it lives until the last holder lets go.
  lua::Class<UpdatePieceInfo>("Building.Message.UpdatePieceInfo")
      .New<std::shared_ptr<PieceInfo>, PieceChangeInfoList>()
      .Field("PieceInfo", &UpdatePieceInfo::PieceInfo)
      .Field("OtherChangedPieceInfoList", &UpdatePieceInfo::OtherChangedPieceInfoList);
}

void BindTerrainManager() {
  using Building::Manager::TerrainManager;
  // No constructor is bound, so scripts reach the manager through Initialize and Instance.
  // Instance goes through a getter that looks up the current manager when it is read, and
  // IsInitialized has a getter only, so scripts cannot set it.
  lua::Class<TerrainManager, Component>("Building.Manager.TerrainManager")
      .StaticProperty("Instance", [] { return TerrainManager::Instance.Get(); })
      .Static("Initialize", &TerrainManager::Initialize)
      .Method("SaveTerrainData", &TerrainManager::SaveTerrainData)
      .Method("LoadTerrainData", &TerrainManager::LoadTerrainData)
      .Method("CheckDetailtAt", &TerrainManager::CheckDetailtAt)
      .Property("IsInitialized", [](const TerrainManager& manager) { return manager.IsInitialized; });
  // The two colliders are bound without members of their own; scripts get the types and what
  // Component offers.
  lua::Class<Building::Manager::SurfaceCollider, Component>("Building.Manager.SurfaceCollider");
  lua::Class<Building::Manager::VoxelTerrainCollider, Component>("Building.Manager.VoxelTerrainCollider");
  lua::Enum<Building::Manager::SupportType>("Building.Manager.SupportType");
}

// Everything here is static, so scripts need no instance to call it. GetResourceLoader is wrapped
// to return the address of the loader, which means scripts work on the one C++ object and not on a
// copy. The callbacks and TerritorySize at the end are bound as plain fields.
void BindFacade() {
  using Facade = BuilderController;
  using IDs = std::optional<std::vector<int>>;
  lua::Class<Facade>("BuilderController")
      .New<>()
      .Static("GetResourceLoader", [] { return &Facade::GetResourceLoader(); })
      .Static("SetActionDistance", &Facade::SetActionDistance)
      .Static("AddPieceTemplate", &Facade::AddPieceTemplate)
      .Static("ChangeModel", &Facade::ChangeModel)
      .Static("RotateSelectFixedValue", &Facade::RotateSelectFixedValue)
      .Static("SelectTemplate", &Facade::SelectTemplate)
      .Static("ClearPreView", &Facade::ClearPreView)
      .Static("PlaceTemplate", &Facade::PlaceTemplate)
      .Static("SetTerritoryOverlap", &Facade::SetTerritoryOverlap)
      .Static("SetIsAllowPlaceByCount", &Facade::SetIsAllowPlaceByCount)
      .Static("SetIsAllowPlaceByMaterialCount", &Facade::SetIsAllowPlaceByMaterialCount)
      .Static("SetIsAllowPlaceByOtherTerritoryRange", &Facade::SetIsAllowPlaceByOtherTerritoryRange)
      .Static("SetIsAllowPlaceByAttackedState", &Facade::SetIsAllowPlaceByAttackedState)
      .Static("DestroyTemplate", &Facade::DestroyTemplate)
      .Static("PlaceLocalPiece", &Facade::PlaceLocalPiece)
      .Static("RemoveLocalPiece", &Facade::RemoveLocalPiece)
      .Static("AddTerritoryLevelInfo", &Facade::AddTerritoryLevelInfo)
      .Static("UpdateTerritoryInfo",
              [](const std::string& playerID, bool valid, float x, float y, float z, int level, IDs pieceIDs,
                 IDs groupIDS) {
                // The optional lists become pointers: an absent list gives null, while an empty
                // one gives a pointer to an empty vector, so the two stay distinct. The pointers
                // refer to this lambda's own parameters and are valid only during the call; a list
                // needed later has to be copied.
                Facade::UpdateTerritoryInfo(playerID, valid, x, y, z, level, pieceIDs ? &*pieceIDs : nullptr,
                                            groupIDS ? &*groupIDS : nullptr);
              })
      .Static("PlayDoorAnimation", &Facade::PlayDoorAnimation)
      .Static("OnReceivedPieceAppearMessage", &Facade::OnReceivedPieceAppearMessage)
      .Static("OnReceivedPieceDisappearMessage", &Facade::OnReceivedPieceDisappearMessage)
      .Static("OnReceivedAddPieceInfoMessage", &Facade::OnReceivedAddPieceInfoMessage)
      .Static("OnReceivedDelPieceInfoMessage", &Facade::OnReceivedDelPieceInfoMessage)
      .Static("OnReceivedPieceLevelUp", &Facade::OnReceivedPieceLevelUp)
      .Static("OnReceivedPieceUpdateHp", &Facade::OnReceivedPieceUpdateHp)
      .Static("SetAddPieceCallBack", &Facade::SetAddPieceCallBack)
      .Static("SetEditorPiecePreviewChangeCallBack", &Facade::SetEditorPiecePreviewChangeCallBack)
      .Static("SetNormalPiecePreviewChangeCallBack", &Facade::SetNormalPiecePreviewChangeCallBack)
      .Static("SetAddedPieceByServerInitCallBack", &Facade::SetAddedPieceByServerInitCallBack)
      .Static("SetTerritoryHalo", &Facade::SetTerritoryHalo)
      .Static("SetTerritoryMonitorState", &Facade::SetTerritoryMonitorState)
      .Static("AddTerritoryMonitor", &Facade::AddTerritoryMonitor)
      .Static("ExecuteTerritoryMonitor", &Facade::ExecuteTerritoryMonitor)
      .Static("UpdateTerritoryMonitor", &Facade::UpdateTerritoryMonitor)
      .Static("RemoveTerritoryMonitor", &Facade::RemoveTerritoryMonitor)
      .Static("SetTerritoryMonitorInteravalTime", &Facade::SetTerritoryMonitorInteravalTime)
      .Static("SetNormalPieceEffect", &Facade::SetNormalPieceEffect)
      .Static("CheckSquareOverlap", &Facade::CheckSquareOverlap)
      .StaticField("OnEditorPreviewChangeCallBack", &Facade::OnEditorPreviewChangeCallBack)
      .StaticField("OnNormalPreviewChangeCallBack", &Facade::OnNormalPreviewChangeCallBack)
      .StaticField("OnAddedPieceByServerInitCallBack", &Facade::OnAddedPieceByServerInitCallBack)
      .StaticField("TerritorySize", &Facade::TerritorySize);
}

}  // namespace

// The binding functions above are local to this unit, so a new group reaches scripts only when it
// is called from here.
void RegisterBuildingManager() {
  BindFacade();
  BindSnapshotRecords();
  BindTerrainManager();
}

}  // namespace qx
