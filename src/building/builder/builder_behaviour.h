#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "units/kinds/local_charactor.h"

namespace qx {

class Camera;
class Line;
class LocalCharactor;
class PieceBehaviour;
class SceneObject;
class UnitBase;

namespace Building::Socket {
class SocketBehaviour;
}
namespace Building::Territory {
class OtherTerritoryInfo;
}

// One sample of the attach check: what a ray straight down from a corner, or from the centre, of the preview
// met.
class ChackAttachPieceData {
 public:
  void Reset() { *this = ChackAttachPieceData(); }

  int32_t PieceID = -1;  // Of the piece hit; -1 for none.
  float Height = 0;      // The ray's length to the hit.
  int32_t Layer = 0;     // Of the collider hit; 0 when nothing was.
  int32_t CheckCount = 0;
  bool IsCenterPoint = false;  // The centre sample, and it hit a piece.
};

namespace Building::Builder {

enum class BuildMode : int32_t { None = 0, Placement = 1, Editor = 2 };
// How the pieces that the preview may snap to are found: near the point ahead of the camera, around the
// caster, or along the aim ray.
enum class DetectionType : int32_t { Vector = 0, Raycast = 1, OverlapSphere = 2 };
// How free movement carries the preview: straight to the aim, easing towards it, or on a grid.
enum class MovementType : int32_t { Normal = 0, Smooth = 1, Grid = 2 };

// The local player's builder. Every frame it aims from the camera through the middle of the screen: in
// placement it snaps the preview of the chosen template onto the best socket of the player's pieces, or
// moves it freely along the aim, and decides whether it may be placed there; in the editor it marks the
// player's piece under the aim for removal; in every mode it tells the scripts which piece is in focus. It
// also draws the territory line while a territory piece is previewed, and pushes the territory halo to the
// renderer.
//
// The build manager makes the one builder, on the object "BuilderBehaviour", and the local character
// initialises it. Positions are client coordinates unless named otherwise; angles are Euler degrees.
class BuilderBehaviour : public Component {
 public:
  using PieceCallBack = Callback<void(PieceBehaviour*)>;
  using SocketBehaviour = Building::Socket::SocketBehaviour;

  static constexpr int kHitCount = 128;
  // The piece that a collider belongs to, if any.
  static PieceBehaviour* PieceOf(const Handle<Collider>& collider);

  BuilderBehaviour();
  ~BuilderBehaviour() override;

  // Modes, caster and aim.
  void Init(UnitBase* localPlayer, Handle<Camera> camera);
  void Update() override;
  virtual void UpdateModes();
  void ChangeMode(int mode);
  void ChangeMode(BuildMode mode) { ChangeMode(static_cast<int>(mode)); }
  // The answer comes in its turn on the build manager's loader.
  void SelectTemplate(int pieceDataID, uint64_t itemID, PieceCallBack onSelectedCallBack);
  // Turns the preview by the template's rotation axis, forwards or back.
  void RotatePreview(bool forward);
  // Through the middle of the screen, from the builder camera.
  Ray GetRay() const;
  // The camera's parent, or the camera itself; kept once found.
  virtual Handle<SceneObject> GetCaster();
  // The caster's yaw alone.
  Quaternion GetCasterLookRotation();

  // The preview: snapping, free movement and the placement verdict.
  void UpdatePreview();
  void UpdateMultipleSocket(const std::vector<Handle<PieceBehaviour>>* pieces);
  void UpdateSingleSocket(const std::shared_ptr<SocketBehaviour>& socket);
  void UpdateFreeMovement();
  void ResetFreeMovement();
  bool CheckInternalConditions();
  // All four corners and the centre of the preview stand on one kind of ground.
  bool CheckPlacementAttachPiece();
  void InitCacheAttachPieceDataList();
  // The first territory reported by the server whose square meets the local player's.
  std::shared_ptr<Building::Territory::OtherTerritoryInfo> CheckOverlapTerriory();

  // Placement, removal and focus.
  virtual void PlaceTemplate();
  virtual PieceBehaviour* CreatePreview(SceneObject* pieceTemplate);
  virtual void ClearPreview();
  virtual void DestroyTemplate();
  virtual void ClearEditorPreview();
  void UpdateEditorPreview();
  void UpdateNormalFocusPieceInfo();
  void ChangeNormalFoucePreView(PieceBehaviour* preview);

  // Territory line and halo. The line's centre is in server coordinates; zero hides it.
  void UpdateTerritoryLineRenderer(const Vector3& centerPos);
  void SetTerritoryLineRendererPositons(const Vector3& centerPos, float radius, float intervalValue);
  float GetTerritoryYPos(float posX, float posZ, const Vector3& centerPos) const;
  void UpdateTerritoryHalo();

  BuildMode CurrentMode = BuildMode::None, LastMode = BuildMode::None;
  Handle<PieceBehaviour> SelectedPieceTemplate;
  uint64_t SelectedItemID = 0;     // The inventory item that placement spends.
  int32_t AttachPieceDataID = -1;  // The piece under the preview's centre, from the attach check.
  Handle<PieceBehaviour> CurrentPreview;
  Handle<PieceBehaviour> CurrentEditorPreview;  // The player's piece marked for removal.
  Handle<PieceBehaviour> CurrentNormalPreView;  // The piece in focus.
  Vector3 CurrentRotationOffset{};              // The player's turn of the preview.
  bool IsOverlapTerritory = false;
  bool IsCallBackedOverlapTerritory = false;  // Since the last template selection.
  Callback<void(bool)> PlaceTerritoryOverlapCallBack;
  std::string TerritoryLineRendererPath = "Particles/Particles_Common/EF_Sce_TerritoryLineRenderer";
  Handle<Line> TerritoryLineRenderer;
  // The scripts' permissions.
  bool IsAllowPlacementByMaxPieceCount = true, IsAllowPlacementByMaterialCount = true,
       IsAllowPlacementByOtherTerritoryRange = true, IsAllowPlacementByAttackedState = true;
  bool PreviewIsStayAbove = true;  // False while free movement aims at too steep a surface.
  bool AllowPlacement = false;     // The verdict of the latest preview step.
  bool HasSocket = false;
  std::shared_ptr<SocketBehaviour> CurrentSocket, LastSocket;
  // Metres that the builder reaches; each new preview brings its own.
  float ActionDistance = 9;
  // When not 0, how far free movement, the edit choice and the focus reach, while placement stays within
  // ActionDistance.
  float OutOfRangeDistance = 0;
  float OverlapAngles = 35;  // Degrees between the aim and a socket that can still snap.
  bool LockRotation = true;  // Free movement turns the preview with the caster's heading.
  DetectionType RayDetection = DetectionType::Vector;
  MovementType PreviewMovementType = MovementType::Normal;
  float PreviewGridSize = 1, PreviewGridOffset = 0;
  float PreviewSmoothTime = 5;  // Of Smooth movement, a second: the part of the way covered is this × time.
  bool UsePlacementMode = true, ResetModeAfterPlacement = false;
  bool UseDestructionMode = true, ResetModeAfterDestruction = false;

  // The halo on the ground around a territory; a zero centre follows the local player.
  Vector2 TerritoryHaloRange{};
  Vector3 TerritoryHaloCenter{};
  Color TerritoryHaloColor{0, 1, 0, 1};

  Handle<LocalCharactor> LocalPlayer;
  Handle<Camera> BuilderCamera;
  Handle<SceneObject> BuilderCameraTransform;
  bool PreviewMovementOnlyAllowed = false;  // Free movement keeps the preview where it last passed.
  Vector3 LastAllowedPosition{};
  std::array<RaycastHit, kHitCount> Hits;
  bool FreeMovementUpdated = false;
  Handle<SceneObject> _Caster;
  std::vector<Handle<PieceBehaviour>> ApplicableParts;
  std::optional<std::vector<std::shared_ptr<ChackAttachPieceData>>> CacheAttachPieceDataList;
  std::optional<std::map<int, std::vector<std::shared_ptr<ChackAttachPieceData>>>> CacheAttachPieceDataDic;
  bool IsNoticedPreviewChangeNull = false;        // The scripts know that nothing is in focus.
  bool IsNoticedEditorPreviewChangeNull = false;  // The scripts know that nothing is marked.

 private:
  void LoadTerritoryLineRenderer();
  // Where a snapped preview goes for the offset's position, with the player's turn where the socket asks.
  Vector3 SnappedPosition(SocketBehaviour& socket, const Vector3& offsetPosition) const;
  void PutPreview(const Vector3& position);
  void ClearSocket();
};

}  // namespace Building::Builder
}  // namespace qx
