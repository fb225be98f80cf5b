/*
 * Steps the builder's current mode and supplies the aim and heading for its preview work, with its
 * settings and state registered for reflection. Init must hand over a camera before Update does
 * anything, and a local player before a mode is stepped. Template and mode are set independently:
 * SelectTemplate stores its choice when the loader answers, while ChangeMode acts at once.
 * Placement therefore waits for a template, makes the preview in one frame and updates it from the
 * next.
 */
#include "building/builder/builder_behaviour.h"

#include "building/build_manager.h"
#include "building/manager/territory_info.h"
#include "building/piece_behaviour.h"
#include "building/socket/socket_behaviour.h"
#include "engine/base/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/ribbons.h"
#include "engine/reflection/declare.h"
#include "units/kinds/local_charactor.h"

namespace qx {

using Building::Builder::BuilderBehaviour;
using Building::Builder::BuildMode;
using Building::Builder::DetectionType;
using Building::Builder::MovementType;

QX_ENUM(BuildMode, {"None", BuildMode::None}, {"Placement", BuildMode::Placement},
        {"Editor", BuildMode::Editor});
QX_ENUM(DetectionType, {"Vector", DetectionType::Vector}, {"Raycast", DetectionType::Raycast},
        {"OverlapSphere", DetectionType::OverlapSphere});
QX_ENUM(MovementType, {"Normal", MovementType::Normal}, {"Smooth", MovementType::Smooth},
        {"Grid", MovementType::Grid});

// Plain values are registered here; handles, sockets, the callback and the work lists, which get
// their contents while the builder runs, are left out.
QX_TYPE(BuilderBehaviour, Component) {
  using B = BuilderBehaviour;
  type.Field("CurrentMode", &B::CurrentMode).Field("LastMode", &B::LastMode);
  type.Field("SelectedItemID", &B::SelectedItemID).Field("AttachPieceDataID", &B::AttachPieceDataID);
  type.Field("CurrentRotationOffset", &B::CurrentRotationOffset);
  type.Field("IsOverlapTerritory", &B::IsOverlapTerritory);
  type.Field("IsCallBackedOverlapTerritory", &B::IsCallBackedOverlapTerritory);
  type.Field("TerritoryLineRendererPath", &B::TerritoryLineRendererPath);
  type.Field("IsAllowPlacementByMaxPieceCount", &B::IsAllowPlacementByMaxPieceCount);
  type.Field("IsAllowPlacementByMaterialCount", &B::IsAllowPlacementByMaterialCount);
  type.Field("IsAllowPlacementByOtherTerritoryRange", &B::IsAllowPlacementByOtherTerritoryRange);
  type.Field("IsAllowPlacementByAttackedState", &B::IsAllowPlacementByAttackedState);
  type.Field("PreviewIsStayAbove", &B::PreviewIsStayAbove).Field("AllowPlacement", &B::AllowPlacement);
  type.Field("HasSocket", &B::HasSocket).Field("ActionDistance", &B::ActionDistance);
  type.Field("OutOfRangeDistance", &B::OutOfRangeDistance).Field("OverlapAngles", &B::OverlapAngles);
  type.Field("LockRotation", &B::LockRotation).Field("RayDetection", &B::RayDetection);
  type.Field("PreviewMovementType", &B::PreviewMovementType);
  type.Field("PreviewGridSize", &B::PreviewGridSize).Field("PreviewGridOffset", &B::PreviewGridOffset);
  type.Field("PreviewSmoothTime", &B::PreviewSmoothTime).Field("UsePlacementMode", &B::UsePlacementMode);
  type.Field("ResetModeAfterPlacement", &B::ResetModeAfterPlacement);
  type.Field("UseDestructionMode", &B::UseDestructionMode);
  type.Field("ResetModeAfterDestruction", &B::ResetModeAfterDestruction);
  type.Field("TerritoryHaloRange", &B::TerritoryHaloRange);
  type.Field("TerritoryHaloCenter", &B::TerritoryHaloCenter);
  type.Field("TerritoryHaloColor", &B::TerritoryHaloColor);
  type.Field("PreviewMovementOnlyAllowed", &B::PreviewMovementOnlyAllowed);
  type.Field("LastAllowedPosition", &B::LastAllowedPosition);
  type.Field("IsNoticedPreviewChangeNull", &B::IsNoticedPreviewChangeNull);
  type.Field("IsNoticedEditorPreviewChangeNull", &B::IsNoticedEditorPreviewChangeNull);
}

namespace Building::Builder {

BuilderBehaviour::BuilderBehaviour() { ApplicableParts.reserve(50); }

BuilderBehaviour::~BuilderBehaviour() = default;

// The cast gives null for a null player or one that is not a LocalCharactor; the camera is still
// taken, but UpdateModes then does nothing.
void BuilderBehaviour::Init(UnitBase* localPlayer, Handle<Camera> camera) {
  LocalPlayer = dynamic_cast<LocalCharactor*>(localPlayer);
  BuilderCamera = std::move(camera);
  if (!BuilderCamera) {
    // A warning rather than an error: a character may well run without a camera (a server-driven or headless
    // test world), and the builder then merely stays idle.
    Log::Warning("The Builder Behaviour require a camera!");
    return;
  }
  BuilderCameraTransform = &BuilderCamera->Object();
  if (!TerritoryLineRenderer) LoadTerritoryLineRenderer();
}

void BuilderBehaviour::Update() {
  // Without a camera there is no aim, so nothing to do until an Init gives one.
  if (!BuilderCameraTransform) return;
  UpdateModes();
  if (LocalPlayer) UpdateTerritoryHalo();
}

// The focus step at the end is skipped in placement frames that return early because the template
// or the preview is not there yet.
void BuilderBehaviour::UpdateModes() {
  if (!LocalPlayer) return;
  switch (CurrentMode) {
    case BuildMode::None:
      ClearPreview();
      break;
    case BuildMode::Editor:
      UpdateEditorPreview();
      break;
    case BuildMode::Placement:
      if (!SelectedPieceTemplate) return;
      if (!CurrentPreview) {
        CreatePreview(&SelectedPieceTemplate->Object());
        return;
      }
      UpdatePreview();
      break;
    default:
      break;
  }
  UpdateNormalFocusPieceInfo();
}

// The territory line is hidden first, even when the mode is unchanged or refused. From Placement
// to Editor, LastMode becomes 1 and CurrentMode 2; with UseDestructionMode off, mode and preview
// stay as they were.
void BuilderBehaviour::ChangeMode(int mode) {
  UpdateTerritoryLineRenderer(kZero);
  const auto wanted = static_cast<BuildMode>(mode);
  if (wanted == CurrentMode) return;
  if ((wanted == BuildMode::Editor && !UseDestructionMode) ||
      (wanted == BuildMode::Placement && !UsePlacementMode))
    return;
  // The clearing comes before CurrentMode is assigned, so the clear methods still see the mode
  // being left.
  if (CurrentMode == BuildMode::Placement) ClearPreview();
  if (CurrentMode == BuildMode::Editor) ClearEditorPreview();
  if (wanted == BuildMode::None) {
    ClearPreview();
    ClearEditorPreview();
  }
  LastMode = CurrentMode;
  CurrentMode = wanted;
}

// Until the loader answers, the previous template and item stay selected.
void BuilderBehaviour::SelectTemplate(int pieceDataID, uint64_t itemID, PieceCallBack onSelectedCallBack) {
  BuildManager::Instance().AsyncGetPieceTemplate(
      pieceDataID,
      [builder = Handle<BuilderBehaviour>(this), itemID, onSelectedCallBack](PieceBehaviour* piece) {
        // The request can outlive the builder, hence the captured handle and this test.
        if (!builder) return;
        builder->IsCallBackedOverlapTerritory = false;
        builder->SelectedPieceTemplate = piece;
        builder->SelectedItemID = itemID;
        // Called last, so that the callback finds the new template and item already in the
        // builder.
        onSelectedCallBack(piece);
      });
}

// Adds or subtracts the whole RotationAxis without wrapping: with (0, 90, 0), four turns forward
// from zero give (0, 360, 0). Without a preview nothing is added, so no unseen turn builds up.
void BuilderBehaviour::RotatePreview(bool forward) {
  if (!SelectedPieceTemplate || !CurrentPreview) return;
  const Vector3& axis = SelectedPieceTemplate->RotationAxis;
  CurrentRotationOffset += forward ? axis : -axis;
}

// Halves the size in whole pixels, so 1920 by 1081 aims through (960, 540). Without a camera the
// result is a default Ray.
Ray BuilderBehaviour::GetRay() const {
  if (!BuilderCamera) return {};
  const Vector2Int size = BuilderCamera->PixelSize();
  return BuilderCamera->ScreenPointToRay({static_cast<float>(size.x / 2), static_cast<float>(size.y / 2)});
}

// While the kept caster exists, a camera given by a later Init does not replace it.
Handle<SceneObject> BuilderBehaviour::GetCaster() {
  if (!_Caster && BuilderCameraTransform) {
    const Handle<SceneObject> parent = BuilderCameraTransform->Parent();
    _Caster = parent ? parent : BuilderCameraTransform;
  }
  return _Caster;
}

// Drops pitch and roll, so looking down tilts nothing: Euler angles (30, 90, 0) give 90 degrees
// about the up axis. Identity when there is no caster.
Quaternion BuilderBehaviour::GetCasterLookRotation() {
  const Handle<SceneObject> caster = GetCaster();
  if (!caster) return kIdentity;
  return AngleAxis(caster->EulerAngles().y, kUp);
}

}  // namespace Building::Builder
}  // namespace qx
