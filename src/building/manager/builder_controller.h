#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace qx {

class OrdinalResourceLoader;
class PieceBehaviour;
class SceneObject;

namespace Network::Info::PROTO_BUILDING {
struct PIECE_INFO;
struct TSM_ADD_PIECE;
struct TSM_DEL_PIECE_INFO;
struct TSM_INIT_PIECE_INFO;
}  // namespace Network::Info::PROTO_BUILDING

// The scripts' one door into the building system: each call goes to the build manager, the builder or the
// builder's effects. A refusal is logged and does nothing else.
class BuilderController {
 public:
  using PieceCallBack = Callback<void(PieceBehaviour*)>;
  using PlaceCallBack = Callback<void(const std::shared_ptr<Network::Info::PROTO_BUILDING::PIECE_INFO>&)>;

  static OrdinalResourceLoader& GetResourceLoader();
  static void SetActionDistance(float actionDistance);
  static void AddPieceTemplate(PieceBehaviour* pieceBehaviour);
  // 0 leaves building: the local player's pieces lose their removal look first.
  static void ChangeModel(int buildModelValue);
  static void RotateSelectFixedValue();
  static void SelectTemplate(int pieceDataID, uint64_t itemID, PieceCallBack onSelectedCallBack);
  static void ClearPreView();
  static void PlaceTemplate();
  static void SetTerritoryOverlap(Callback<void(bool)> action);
  static void SetIsAllowPlaceByCount(bool isAllow);
  static void SetIsAllowPlaceByMaterialCount(bool isAllow);
  static void SetIsAllowPlaceByOtherTerritoryRange(bool isAllow);
  static void SetIsAllowPlaceByAttackedState(bool isAllow);
  // Asks the server to remove the piece.
  static void DestroyTemplate(PieceBehaviour* pieceInfo);
  // The local player's pieces that the game raises by itself, which the server does not keep.
  static PieceBehaviour* PlaceLocalPiece(int pieceDataID, const Vector3& position, const Vector3& rotation,
                                         int groupID);
  static void RemoveLocalPiece(PieceBehaviour* piece);

  static void AddTerritoryLevelInfo(int level, float range);
  static void UpdateTerritoryInfo(const std::string& playerID, bool valid, float originX, float originY,
                                  float originZ, int level, const std::vector<int>* pieceIDs,
                                  const std::vector<int>* groupIDS);
  static void PlayDoorAnimation(const std::string& roleID, int pieceID, int doorState, bool isIngoreProcess);

  // The server's building messages, as the scripts decoded them.
  static void OnReceivedPieceAppearMessage(
      std::shared_ptr<Network::Info::PROTO_BUILDING::TSM_INIT_PIECE_INFO> initPieceInfo);
  static void OnReceivedPieceDisappearMessage(const std::string& roleID, bool isDiscardTerritory);
  static void OnReceivedAddPieceInfoMessage(
      std::shared_ptr<Network::Info::PROTO_BUILDING::TSM_ADD_PIECE> syncAddPieceInfo);
  static void OnReceivedDelPieceInfoMessage(
      std::shared_ptr<Network::Info::PROTO_BUILDING::TSM_DEL_PIECE_INFO> syncDelPieceInfo);
  static void OnReceivedPieceLevelUp(const std::string& roleID, int pieceID, int level, uint32_t maxHp);
  static void OnReceivedPieceUpdateHp(const std::string& playerID, uint32_t pieceID, uint32_t currentHp);

  static void SetAddPieceCallBack(PlaceCallBack callBack);
  static void SetEditorPiecePreviewChangeCallBack(PieceCallBack callBack) {
    OnEditorPreviewChangeCallBack = callBack;
  }
  static void SetNormalPiecePreviewChangeCallBack(PieceCallBack callBack) {
    OnNormalPreviewChangeCallBack = callBack;
  }
  static void SetAddedPieceByServerInitCallBack(PieceCallBack callBack) {
    OnAddedPieceByServerInitCallBack = callBack;
  }

  // The centre in server coordinates.
  static void SetTerritoryHalo(const Vector2& range, const Vector3& center, const Color& color);
  static void SetTerritoryMonitorState(bool isStart);
  static void AddTerritoryMonitor(const std::string& roleID, const Vector3& territoryPos,
                                  float territoryRange, Callback<void(const std::string&, bool)> action);
  static void ExecuteTerritoryMonitor();
  static void UpdateTerritoryMonitor(const std::string& roleID, const Vector3& territoryPos,
                                     float territoryRange);
  static void RemoveTerritoryMonitor(const std::string& roleID);
  static void SetTerritoryMonitorInteravalTime(float intervalTime);
  static void SetNormalPieceEffect(Handle<SceneObject> obj);
  // Whether the squares with these minimum corners and sides of twice the radii overlap in x and z.
  static bool CheckSquareOverlap(const Vector3& centerPos, float radius, const Vector3& otherCenterPos,
                                 float otherRadius);

  static inline PieceCallBack OnEditorPreviewChangeCallBack;
  static inline PieceCallBack OnNormalPreviewChangeCallBack;
  // After each piece that a server record placed or refilled; with null when none was made.
  static inline PieceCallBack OnAddedPieceByServerInitCallBack;
  static inline float TerritorySize = 75;                  // Metres: half the side of a territory's square.
  static inline float TerritoryLineRendererInterval = 10;  // Metres between the posts of its boundary line.
};

}  // namespace qx
