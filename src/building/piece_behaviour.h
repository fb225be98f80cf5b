#pragma once

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "building/piece_linked_info.h"
#include "engine/assets/asset.h"
#include "engine/base/ordered_map.h"
#include "engine/lua/value.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class Collider;
class DoorAnimController;
class Material;
class OrdinalResourceLoader;
class Renderer;
class SceneObject;

namespace Building::Condition {
class ConditionBehaviour;
}  // namespace Building::Condition

}  // namespace qx

enum class TerritoryConditionType : int32_t;

namespace qx {

namespace Building::Piece {
enum class StateType : int32_t { Preview = 0, Editor = 1, Placed = 2 };
}  // namespace Building::Piece

// Per neighbouring piece, in the order met, its sockets whose link state changed: what a placement tells the
// server about the pieces around it.
using PieceLinkedStateChangeCollecter =
    OrderedMap<Handle<PieceBehaviour>, std::vector<std::shared_ptr<Building::Socket::SocketBehaviour>>>;

// A building piece, on the root object of every piece kind. It serves as the template of its kind (filled by
// the scripts and kept hidden by the build manager), as the preview that the builder moves about, and as a
// placed piece: a copy of the template, with its sockets, links, conditions, support force and model.
//
// A placed piece and its colliders are on the piece layer; the Preview and Editor states show it slightly
// enlarged (the editor scale) under the preview material or tinted copies of its own materials.
class PieceBehaviour : public Component {
 public:
  using StateType = Building::Piece::StateType;
  using SocketBehaviour = Building::Socket::SocketBehaviour;
  using PieceLinkedInfo = Building::Piece::PieceLinkedInfo;

  static constexpr uint32_t kFullHp = 2147483647;

  void OnDestroy() override { ClearEditModeMaterial(); }

  // Filling a template, from the building tables. A copy carries every value.
  // `levelSourcePath` maps a level, from 1, to the resource path of its model.
  void FillTemplateInfo(int dataID, int pieceTypeID, int systemType, float groundUpperHeight,
                        float actionDistance, const Vector3& previewOffset, const Vector3& boundsCenter,
                        const Vector3& boundsExtent, const Vector3& defaultRotation,
                        const Vector3& rotationAxis, bool requireSocket, bool preciseDetection,
                        bool placedIsVisibleAppearance, const std::map<int, std::string>& levelSourcePath);
  // A zero keeps the old value.
  void FillEditorScale(float editorScaleX, float editorScaleY, float editorScaleZ);
  // Loads the material on the build manager's loader; what is not a material changes nothing.
  void UpdatePreviewMaterial(const std::string& materialPath);
  void AddSocket(const std::shared_ptr<SocketBehaviour>& socket);

  // Setting up an instance.
  void InitPiece();
  void FillInstanceInfo(const std::string& roleID, int dataID, int pieceID, int gourpID, int buildingLayer,
                        int level, uint32_t currentHp, uint32_t maxHp);

  // State and looks. Nothing changes while there is no builder.
  void ChangeState(StateType state);
  StateType CurrentState() const { return _CurrentState; }
  // Stores the state and runs the refresh of the preview-disable lists.
  void SetCurrentState(StateType state);
  void UpdateAllowPlacementMaterial(bool allowPlacement);
  void UpdatePreviewMaterialColor(const Color& color);
  void UpdatePreviewMaterialHDRColor(const Color& color);
  void UpdateAllColliderEnable(bool isEnable);
  void SetScaleToPreview();
  void SetScaleToNormal();
  void SetActive(bool isActive);
  void ClearEditModeMaterial();
  void InitMaterial();

  // Geometry. The boxes are piece-local boxes moved to the piece's place: read them with its rotation.
  Bounds MeshBoundsToWorld() const { return LocalBoundsToWorldBounds(MeshBounds); }
  Bounds LocalBoundsToWorldBounds(const Bounds& bounds) const;
  // These fill and return one array of the piece, which the next call overwrites.
  std::vector<Vector3>& GetWorldTopVertexsByBounds();
  std::vector<Vector3>& GetWorldBottomVertexsByBounds();
  Vector3 GetWorldTopCenterVertexsByBounds() const;
  std::vector<Vector3>& LocalVertexsToWorld(std::vector<Vector3>& vertexs) const;
  Vector3 CurrentPosition() const;
  Vector3 CurrentRotation() const;

  // Removal.
  void DestroyPiece(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter);
  void Reset();

  // Identity.
  bool IsLocalCharacterPiece() const;
  static OrdinalResourceLoader& CurrentResourceLoader();
  const std::vector<std::shared_ptr<SocketBehaviour>>& GetSockets() const { return Sockets; }
  std::shared_ptr<SocketBehaviour> GetSocket(int socketID) const;

  // Sockets and links.
  void CalculateSocketLinkState(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter);
  void CalculateSocketLinkState(PieceLinkedStateChangeCollecter& linkedStateChangeCollecter) {
    CalculateSocketLinkState(&linkedStateChangeCollecter);
  }
  void UpdateNeighborsDetector();
  void InitSocketCanLinkPieces();
  void InitPieceCanLinkSockets(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter);
  void EnabledSocketCollider();
  void UpdateSocketEnable(bool isEnable);
  std::shared_ptr<PieceLinkedInfo> LinkPiece(PieceBehaviour* piece,
                                             const std::shared_ptr<SocketBehaviour>& socket);
  void LinkPiece(int socketID, PieceBehaviour* linkedPieceBehaviour);
  std::shared_ptr<PieceLinkedInfo> UnlinkPiece(const PieceBehaviour* piece);
  void UnlinkAllPiece(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter);
  bool CheckInitiativeLink(const PieceLinkedInfo* linkedInfo) const;
  bool CheckInitiativeLink(const SocketBehaviour* socketInfo) const;

  // Placement conditions.
  bool CheckPlacementConditions();
  void FillInternalColliderConditionInfo(float toleranceX, float toleranceY, float toleranceZ,
                                         bool isAllowOther,
                                         const std::optional<std::vector<int>>& allowLayerArr);
  void FillForbidWaterConditionInfo();
  void SetTerritoryConditionType(int conditionTypeValue);
  void SetTerritoryConditionType(TerritoryConditionType conditionType);

  // Support force.
  void FillTemplateForceInfo(int buildSubLayer, float defaultForce, float verticalForceAttenuation,
                             float horizontalForceAttenuation, int horizontalForceTransmitMaxStep,
                             float placementForceLowerLimit, bool inheritParentForce,
                             bool verticalForceOverlay);
  int GetFullLayer() const { return BuildSubLayer + 100 * BuildingLayer; }
  void RefreshForce(int index);
  bool CheckPlacementForce() const { return FullBearingForce >= PlacementForceLowerLimit; }
  float GetFullBearingForce(bool isRound) const;
  float GetSelfForce(int index);
  void CalculateVerticalForce(int index);
  void CalculateHorizontalForce(int index);
  float CalculateParentForce(int index) const;
  float GetHorizontalTotalAttenuation(float totalAttenuation) const {
    return HorizontalForceAttenuation * totalAttenuation;
  }
  float GetHorizontalAttenuationForce(float totalAttenuation, int index) {
    return GetSelfForce(index) * totalAttenuation;
  }
  float RecursionHorizontalForce(
      std::unordered_map<const PieceBehaviour*, const PieceBehaviour*>& transmitPath, float totalAttenuation,
      int index, int step, int maxStep);

  // Model, levels, effects and doors.
  void Placed(const std::string& playerRoleID);
  void ReloadModelObj();
  void SetModelObjState(bool isShowModel);
  void OnLevelUp(int level, uint32_t maxHp);
  void OnUpdateHp(uint32_t currentHp) { PieceCurrentHp = currentHp; }
  void FillEffectInfoID(const std::map<int, int>& updateLevelEffectDic,
                        const std::map<int, int>& removeEffectDic);
  void PlayUpdateLevelEffect();
  void PlayRemoveEffect();
  void InitDoorAnimation();
  void PlayDoorAnimation(int doorState, bool isIngoreProcess);

  // The pieces on the path of the horizontal force recursion. One evaluation runs at a time.
  static inline std::unordered_map<const PieceBehaviour*, const PieceBehaviour*> TransmitPath;

  bool IsAllowPlace = true;  // The builder's last verdict on the template, for the scripts.
  bool IsAllowPlaceOtherPiece = true;
  int PieceDataID = 0;
  lua::Value DoorPointItemArr;  // For the scripts.
  int PieceTypeID = 0;
  int SystemTypeID = 0;
  uint16_t PieceCurrentLevel = 1;
  uint32_t PieceCurrentHp = kFullHp;
  uint32_t PieceMaxHp = kFullHp;
  std::vector<int> UpLevelEffectInfoArr;   // By level - 1.
  std::vector<int> RemoveEffectInfoArr;    // By level - 1.
  std::vector<std::string> SourcePathArr;  // The model of each level, by level - 1.
  Handle<SceneObject> PieceCurrentModelObj;
  std::string Name;
  int CategoryID = 0;
  bool FreePlacement = false;
  bool RequireSocket = false;
  bool IgnoreSocket = false;
  float GroundUpperHeight = 1;
  bool RotateOnSockets = false;
  bool RotateAccordingSlope = false;
  Vector3 DefaultRotation;
  Vector3 RotationAxis{0, 90, 0};
  float ActionDistance = 9;
  std::vector<Handle<SceneObject>> PreviewDisableObjects;
  std::vector<Handle<Component>> PreviewDisableBehaviours;
  std::vector<Handle<Collider>> PreviewDisableColliders;
  Vector3 OriginOffset;
  Vector3 PreviewOffset;
  bool PreviewUseColorLerpTime = false;
  float PreviewColorLerpTime = 15;
  Ref<Material> PreviewMaterial;
  Bounds MeshBounds;  // Piece-local.
  bool PreciseDetection = true;
  bool PlacedIsVisibleAppearance = true;
  std::vector<Bounds> PieceOverlayDetectBounds;  // Piece-local.
  float NeighborsDetectorBoundsScale = 1.2f;

  // Support force: parameters, then results.
  int BuildSubLayer = 1;
  float DefaultForce = 1;
  bool VerticalForceOverlay = true;
  float VerticalForceAttenuation = 0.7f;
  float HorizontalForceAttenuation = 0.1f;
  int HorizontalForceTransmitMaxStep = 2;
  float PlacementForceLowerLimit = 5;
  bool InheritParentForce = false;
  float FullBearingForce = 0;
  float VerticalForce = 0;
  float HorizontalForce = 0;
  int CurrentCalculateForceIndex = 0;

  std::optional<std::vector<Handle<Building::Condition::ConditionBehaviour>>> Conditions;
  std::vector<std::shared_ptr<SocketBehaviour>> Sockets;
  std::map<int, std::shared_ptr<SocketBehaviour>> SocketMap;
  std::unordered_map<Handle<PieceBehaviour>, std::shared_ptr<PieceLinkedInfo>> LinkedPieceMap;
  uint16_t PieceID = 0;
  uint8_t BuildingLayer = 0;
  std::vector<std::shared_ptr<PieceLinkedInfo>> LinkedPieceInfos;  // In the order they were made.
  std::unordered_map<Handle<Renderer>, std::vector<Ref<Material>>> InitialRenderers;
  std::optional<std::unordered_map<Handle<Renderer>, std::vector<Ref<Material>>>> EditClonedRenderers;
  std::optional<std::vector<Handle<Collider>>> Colliders;
  std::optional<std::vector<Handle<Renderer>>> Renderers;
  Color PreviewAllowedColor{0, 0.4f, 0.1733334f, 1};
  Color PreviewDeniedColor{0.4f, 0, 0, 1};
  Color PreviewAllowedHDRColor{0.3549f, 0.91f, 0.604695f, 1};
  Color PreviewDeniedHDRColor{0.91f, 0.1456f, 0.1456f, 1};
  Color PreviewRemoveColor{1, 0, 0, 0.5f};
  Color PlacedColor{1, 1, 1, 1};
  float EditorScaleX = 1.005f, EditorScaleY = 1.005f, EditorScaleZ = 1.005f;
  StateType _CurrentState = StateType::Placed;
  StateType LastState = StateType::Preview;
  uint16_t GroupID = 0;
  std::string PlayerRoleID;
  uint64_t OwnerObjectID = 0;
  std::vector<Vector3> TopVertexList, BottomVertexList;  // Piece-local; empty for the corners of MeshBounds.
  std::shared_ptr<DoorAnimController>
      CurrentDoorAniController;  // Of a door piece, made with its first model.
  bool CurrentIsShowModelObj = true;
  // Raised by Reset: a model load asked for before it belongs to the piece's former life.
  uint32_t ModelLoadGeneration = 0;
  std::vector<Vector3> TempTopVertexs, TempBottomVertexs;

 private:
  Vector3 EditorScale() const { return {EditorScaleX, EditorScaleY, EditorScaleZ}; }
  void BuildSocketMap();
  void SwitchMaterialToPlacedMode() { UpdateMaterial(InitialRenderers); }
  void SwitchMaterialToEditMode();
  void SwitchMaterialToPreviewMode();
  void UpdateEditorMaterialColor(const Color& color);
  void UpdateMaterial(const std::unordered_map<Handle<Renderer>, std::vector<Ref<Material>>>& materials);
  void UpdateCustomPreviewObjectEnableState(bool enabled);
  void UnloadModelObj();
  void AttachModelObj(Handle<SceneObject> model);
  void SetInteractivePointInfo();
  template <class Add>
  void AddCondition();
};

}  // namespace qx
