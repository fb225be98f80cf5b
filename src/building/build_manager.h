#pragma once

#include <list>
#include <unordered_map>

#include "building/manager/group_behaviour.h"
#include "building/manager/territory_info.h"
#include "building/piece_behaviour.h"
#include "building/socket/socket_collider.h"
#include "engine/base/callback.h"
#include "engine/math/color.h"
#include "resources/ordinal_resource_loader.h"

namespace qx {

class Camera;
class UnitBase;

namespace Network::Info::PROTO_BUILDING {
struct CHANGE_INFO;
struct PIECE_INFO;
struct PIECE_LINK_INFO;
struct TSM_ADD_PIECE;
struct TSM_DEL_PIECE_INFO;
struct TSM_INIT_PIECE_INFO;
}  // namespace Network::Info::PROTO_BUILDING

namespace Building::Builder {
class BuilderBehaviour;
}

namespace Building::Manager {

using Building::Group::GroupBehaviour;
using Building::Territory::OtherTerritoryInfo;
using Building::Territory::TerritoryInfo;
namespace proto = Network::Info::PROTO_BUILDING;

// One question for a template, answered in its turn on the manager's loader.
class AsyncGetPieceTemplateContext {
 public:
  int PieceDataID = 0;
  Callback<void(PieceBehaviour*)> OnGetHandler;
};

// The one owner of the building state on the client: the piece templates that the scripts hand in, every
// player's placed pieces and groups, the local player's pools of ids, recycled pieces and socket colliders,
// the territories, the builder, and the loader on which every change that the server orders takes effect in
// turn.
//
// Players are known by their role ids, the guids of their characters. Piece ids and group ids are unique per
// player; 0 is none. Main thread only.
class BuildManager {
 public:
  using Pieces = std::vector<Handle<PieceBehaviour>>;
  using IDList = std::list<uint16_t>;  // Ascending.
  using PlaceCallBack = Callback<void(const std::shared_ptr<proto::PIECE_INFO>&)>;

  static BuildManager& Instance();

  // Lifetime and builder.
  // Called when the local character starts, with the main camera or the one that CameraMisc finds.
  void InitBuilderBehaviour(UnitBase& localPlayer, Handle<Camera> camera);
  void InitBuilderBehaviour(UnitBase& localPlayer);
  void CheckBuilderBehavior();
  // Makes it when there is none, even before InitBuilderBehaviour.
  Building::Builder::BuilderBehaviour* GetBuilderBehaviour();
  // The local player's loads go through it too.
  OrdinalResourceLoader& GetResourceLoader() { return loader_; }
  static Handle<SceneObject> BuilderTemplateRootObj();
  // When the local character goes: territories, pieces and groups, all but the local player's territory.
  void Reset();
  // When the world is left: also the templates, the builder, the pooled pieces, and what is queued.
  void Destroy();

  // Templates.
  void AddPieceTemplate(PieceBehaviour* piece);
  PieceBehaviour* GetPieceTemplateByDataID(int pieceDataID) const;
  // Answers in its turn on the loader's high-priority list, after what was queued there before.
  void AsyncGetPieceTemplate(int pieceDataID, Callback<void(PieceBehaviour*)> onGet);
  void ClearPieceTemplate();

  // The registry, by player.
  const std::string& GetLocalPlayerID() const;
  bool IsLocalPlayer(std::string_view playerID) const { return playerID == GetLocalPlayerID(); }
  Pieces* GetPieceList(const std::string& playerID, bool autoInit = false);
  void AddPiece(const std::string& playerID, PieceBehaviour* piece);
  void AddPiece(const std::string& playerID, Pieces& pieceList, PieceBehaviour* piece);
  void RemovePiece(const std::string& playerID, PieceBehaviour* piece);
  void RemovePiece(const std::string& playerID, Pieces* pieceList, PieceBehaviour* piece);
  // The first added under the id.
  PieceBehaviour* GetPiece(const std::string& playerID, uint16_t pieceID);
  bool IsExistPiece(const std::string& playerID, uint16_t pieceID) { return GetPiece(playerID, pieceID); }
  void PlacePiece(const std::string& playerID, PieceBehaviour* piece, bool isInit);
  void DestroyPiece(const std::string& playerID, PieceBehaviour* piece);
  void ClearPieces(const std::string& playerID);
  void UpdatePieceOwnerObjectID(const std::string& playerID, uint64_t ownerObjectID);
  // The local player's pieces nearer than the radius, in client coordinates.
  std::vector<Handle<PieceBehaviour>> GetAllNearestPiece(const Vector3& point, float radius);
  void ExitBuildMode();

  // Groups.
  GroupBehaviour* GetGroup(const std::string& playerID, uint16_t groupID, bool autoCreateGroup);
  void RemoveGroup(const std::string& playerID, uint16_t groupID);

  // Pools of ids. A new id is the highest of the first gap, so that ids stay low and dense.
  static uint16_t NewID(IDList* idList);
  static void PushID(IDList* idList, uint32_t id);
  static void RemoveID(IDList* idList, uint32_t ID);

  // Recycled pieces, first in first out by data id.
  void RecyclePiece(PieceBehaviour* piece);
  void CachePiece(int pieceDataID, PieceBehaviour* piece);
  PieceBehaviour* GetPieceByCache(int pieceDataID);
  void ClearCache();

  // Socket colliders, handed out by index from one pool.
  void BindSocketCollider(std::shared_ptr<Building::Socket::SocketBehaviour> socketInfo,
                          PieceBehaviour* bindPiece);
  void ResetBindedSocketCollider();
  Building::Socket::SocketCollider* NewSocketCollider(const Building::Socket::SocketBehaviour* socketInfo,
                                                      int index);

  // One pass of support over the player's pieces, optionally sorted by layer first.
  void RefreshForce(const std::string& playerID, bool isSort);
  void RecursionRefershForce(const std::string& playerID, Pieces& pieceList);

  // Each component cut to two decimals, towards zero.
  static Vector3 Truncated(const Vector3& vector);

  // Sync with the server: requests, and the server's changes, each applied in its turn on the loader.
  void PlacePieceByLocalPlayer(PieceBehaviour* piece, const Vector3& position, const Vector3& rotation,
                               const Vector3& scale,
                               std::shared_ptr<Building::Socket::SocketBehaviour> socket,
                               uint64_t selectItemID, int attachPieceDataID);
  void SendAddPieceMessage(PieceBehaviour* piece, const qx::PieceLinkedStateChangeCollecter& collecter,
                           uint64_t itemID, int attachPieceDataID);
  void DestroyPieceByLocalPlayer(PieceBehaviour* piece);
  // A piece of the local player's that the game raises by itself and the server does not keep: it takes the
  // next free id, joins the group (a new one for 0) and links with its neighbours, and the builder snaps to
  // it as to any other of his pieces. Nothing is sent. None without a template of its kind.
  PieceBehaviour* PlaceLocalPiece(int pieceDataID, const Vector3& position, const Vector3& rotation,
                                  uint16_t groupID);
  // Takes such a piece down again, unless the manager has let it go already.
  void RemoveLocalPiece(PieceBehaviour* piece);
  void SendDelPieceMessage(PieceBehaviour* piece);
  void SetAddPieceCallBack(PlaceCallBack callBack) { OnPlaceCallBack = std::move(callBack); }

  void OnReceivedPieceAppearMessage(std::shared_ptr<proto::TSM_INIT_PIECE_INFO> initPieceInfo);
  void OnReceivedPieceDisappearMessage(std::string playerID, bool isDiscardTerritory);
  void OnReceivedAddPieceInfoMessage(std::shared_ptr<proto::TSM_ADD_PIECE> addPieceMessageInfo);
  void OnReceivedDelPieceInfoMessage(std::shared_ptr<proto::TSM_DEL_PIECE_INFO> delPieceMessageInfo);
  void OnReceivedPieceLevelUp(std::string playerID, uint16_t pieceID, uint16_t level, uint32_t maxHp);
  void OnReceivedPieceUpdateHp(std::string playerID, uint16_t pieceID, uint32_t currentHp);
  void PlayDoorAnimation(std::string roleID, int pieceID, int doorState, bool isIngoreProcess);

  PieceBehaviour* PlacePieceByServer(const std::string& playerID, const Vector3& originPos,
                                     const proto::PIECE_INFO* pieceInfo, uint64_t ownerObjectID, bool isInit);
  void LinkPieceByServer(const std::string& playerID, uint16_t pieceID,
                         const std::vector<std::shared_ptr<proto::PIECE_LINK_INFO>>* linkInfos);
  void LinkPieceByServer(const std::string& playerID, PieceBehaviour* piece,
                         const std::vector<std::shared_ptr<proto::PIECE_LINK_INFO>>* linkInfos);
  void DestroyPieceByServer(const std::string& playerID, uint16_t pieceID, bool isPlayEffect);

  // Territories.
  void AddTerritoryLevelInfo(int level, float range) { TerritoryRangeConfigs[level] = range; }
  // With isView, also hides the massed instances inside it.
  TerritoryInfo* UpdateTerritory(const std::string& playerID, bool isValid, const Vector3& origin, int level,
                                 bool isView);
  // Also records the ids in the local player's pools.
  void UpdateTerritoryInfo(const std::string& playerID, bool valid, float originX, float originY,
                           float originZ, int level, const std::vector<int>* pieceIDs,
                           const std::vector<int>* groupIDS);
  // The local player's record stays; only its box goes.
  void RemoveTerritory(const std::string& playerID);
  TerritoryInfo* GetTerritoryInfo(const std::string& playerID);
  TerritoryInfo* GetLocalPlayerTerritoryInfo() { return GetTerritoryInfo(GetLocalPlayerID()); }
  // Zero unless the territory is valid.
  Vector3 GetTerritoryOrigin(const std::string& playerID);
  Vector3 GetLocalPlayerTerritoryOrigin() { return GetTerritoryOrigin(GetLocalPlayerID()); }
  // The centre in server coordinates; zero stays zero.
  void SetTerritoryHalo(const Vector2& range, const Vector3& center, const Color& color);
  // A territory stone shows its model only while its owner has no other piece.
  void CheckTerritoryModel(const std::string& roleID);
  void UpdateOtherTerritory(const std::string& roleID, const Vector3& territoryPos);

  OrderedMap<int, Handle<PieceBehaviour>> PieceTemplates;
  std::unordered_map<int, float> TerritoryRangeConfigs;
  OrderedMap<std::string, std::shared_ptr<TerritoryInfo>> TerritoryInfos;
  Handle<Building::Builder::BuilderBehaviour> BuilderBehaviourInstance;
  std::vector<std::shared_ptr<OtherTerritoryInfo>> OtherTerritoryList;
  OrderedMap<std::string, OrderedMap<uint16_t, std::shared_ptr<GroupBehaviour>>> PieceGroupList;
  OrderedMap<std::string, Pieces> PieceList;
  OrderedMap<std::string, uint64_t> ObjectIDMapping;
  int CurrentSocketColliderIndex = 0;
  std::vector<Handle<Building::Socket::SocketCollider>> CahcedSocketColliderList;
  Handle<SceneObject> SocketColliderParent;
  std::unordered_map<int, std::list<Handle<PieceBehaviour>>> PieceBehaviourCache;
  PlaceCallBack OnPlaceCallBack;
  IDList PieceIDList, GroupIDList;
  qx::PieceLinkedStateChangeCollecter PieceLinkedStateChangeCollecter;
  std::vector<Handle<PieceBehaviour>> ResultForbidAllowPlacetList;
  int CurrentCalculateForceIndex = 0;
  std::vector<Handle<PieceBehaviour>> ForbidAllowPlacementTempList;
  std::vector<std::shared_ptr<Building::Piece::PieceLinkedInfo>> InitiativeLinkedSocketTempList;

 private:
  BuildManager() { CahcedSocketColliderList.reserve(100); }
  // A pooled piece moved there, or a new copy of the template; null when neither is to be had.
  PieceBehaviour* TakePiece(const PieceBehaviour& pieceTemplate, int pieceDataID, const Vector3& position,
                            const Quaternion& rotation);
  void Defer(EmptyOrdinalExecutorAction::OnExecuteEventHandler action);

  void ApplyPieceAppear(const proto::TSM_INIT_PIECE_INFO& initPieceInfo);
  void ApplyPieceDisappear(const std::string& playerID, bool isDiscardTerritory);
  void ApplyAddPieceInfo(const proto::TSM_ADD_PIECE& addPieceMessageInfo);
  void ApplyDelPieceInfo(const proto::TSM_DEL_PIECE_INFO& delPieceMessageInfo);

  static inline Handle<SceneObject> _BuilderTemplateRootObj;
  OrdinalResourceLoader loader_;
};

}  // namespace Building::Manager

using Building::Manager::BuildManager;

}  // namespace qx
