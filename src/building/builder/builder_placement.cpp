// What the builder does with its preview and with placed pieces: makes and drops the preview, places it,
// marks the player's piece under the aim for removal and asks for its removal, and tells the scripts which
// piece is in focus.

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/manager/builder_controller.h"
#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "core/scene_object_helper.h"
#include "engine/physics/collider.h"
#include "resources/resource_manager.h"

namespace qx::Building::Builder {

namespace {

using Piece::StateType;

// The terrain and the pieces: what the edit choice looks for.
constexpr LayerMask kEditorMask = 0x00800200;
// Everything that stands in the world and can hide a piece: water, terrain, trees, objects, roads,
// workbenches, pieces, bunkers and buildings near and far.
constexpr LayerMask kFocusMask = 0x3CA21A10;

// The piece that a ray met, if any.
PieceBehaviour* PieceMetBy(const std::optional<RaycastHit>& hit) {
  return hit ? BuilderBehaviour::PieceOf(hit->collider) : nullptr;
}

}  // namespace

PieceBehaviour* BuilderBehaviour::CreatePreview(SceneObject* pieceTemplate) {
  if (!pieceTemplate) return nullptr;
  SceneObject& clone = pieceTemplate->Clone();
  PieceBehaviour* preview = clone.GetComponent<PieceBehaviour>().Get();
  CurrentPreview = preview;
  if (!preview) {
    clone.Destroy();
    return nullptr;
  }
  clone.SetEulerAngles(kZero);
  CurrentRotationOffset = preview->DefaultRotation;
  preview->SetCurrentState(StateType::Preview);
  preview->InitPiece();
  preview->ReloadModelObj();
  preview->ChangeState(StateType::Preview);
  AllowPlacement = false;
  ClearSocket();
  ActionDistance = preview->ActionDistance;
  return preview;
}

void BuilderBehaviour::ClearPreview() {
  if (!CurrentPreview) return;
  // The model goes back to the resource manager's cache rather than down with the preview.
  if (CurrentPreview->PieceCurrentModelObj)
    ResourceManager::CollectResourceInstance(CurrentPreview->PieceCurrentModelObj);
  SceneObjectHelper::Destroy(&CurrentPreview->Object());
  CurrentRotationOffset = kZero;
  AllowPlacement = false;
  CurrentPreview = nullptr;
  ClearSocket();
}

void BuilderBehaviour::PlaceTemplate() {
  if (!AllowPlacement || !CurrentPreview) return;
  const SceneObject& preview = CurrentPreview->Object();
  BuildManager::Instance().PlacePieceByLocalPlayer(SelectedPieceTemplate.Get(), preview.Position(),
                                                   preview.EulerAngles(), kOne, CurrentSocket, SelectedItemID,
                                                   AttachPieceDataID);
  if (CurrentMode == BuildMode::Placement && ResetModeAfterPlacement) ChangeMode(BuildMode::None);
  ClearPreview();
}

void BuilderBehaviour::DestroyTemplate() {
  if (!CurrentEditorPreview) return;
  BuildManager::Instance().DestroyPieceByLocalPlayer(CurrentEditorPreview.Get());
  ClearSocket();
  if (ResetModeAfterDestruction) ChangeMode(BuildMode::None);
}

void BuilderBehaviour::UpdateEditorPreview() {
  const float dist = OutOfRangeDistance != 0 ? OutOfRangeDistance : ActionDistance;
  if (CurrentEditorPreview) {
    CurrentEditorPreview->ChangeState(StateType::Editor);
    AllowPlacement = false;
  }
  PieceBehaviour* piece =
      PieceMetBy(Physics::Raycast(GetRay(), dist, kEditorMask, Triggers::UseGlobalSetting));
  if (!piece || !piece->IsLocalCharacterPiece()) return ClearEditorPreview();
  if (CurrentEditorPreview == piece) return;
  if (CurrentEditorPreview) ClearEditorPreview();
  CurrentEditorPreview = piece;
  IsNoticedEditorPreviewChangeNull = false;
  BuilderController::OnEditorPreviewChangeCallBack(piece);
}

void BuilderBehaviour::ClearEditorPreview() {
  if (CurrentEditorPreview) {
    CurrentEditorPreview->ChangeState(StateType::Placed);
    CurrentEditorPreview = nullptr;
  } else if (IsNoticedEditorPreviewChangeNull) {
    return;
  }
  BuilderController::OnEditorPreviewChangeCallBack(nullptr);
  IsNoticedEditorPreviewChangeNull = true;
}

void BuilderBehaviour::UpdateNormalFocusPieceInfo() {
  const float dist = OutOfRangeDistance != 0 ? OutOfRangeDistance : ActionDistance;
  ChangeNormalFoucePreView(PieceMetBy(Physics::Raycast(GetRay(), dist, kFocusMask, Triggers::Ignore)));
}

void BuilderBehaviour::ChangeNormalFoucePreView(PieceBehaviour* preview) {
  if (!preview) {
    CurrentNormalPreView = nullptr;
    if (IsNoticedPreviewChangeNull) return;
    IsNoticedPreviewChangeNull = true;
    BuilderController::OnNormalPreviewChangeCallBack(nullptr);
    return;
  }
  IsNoticedPreviewChangeNull = false;
  if (CurrentNormalPreView == preview) return;
  CurrentNormalPreView = preview;
  BuilderController::OnNormalPreviewChangeCallBack(preview);
}

}  // namespace qx::Building::Builder
