#include "building/builder/builder_behaviour.h"

#include "building/build_manager.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "units/kinds/local_charactor.h"

namespace qx {

QX_TYPE(Building::Builder::BuilderBehaviour, Component) {}

namespace Building::Builder {

void BuilderBehaviour::Init(UnitBase* localPlayer, Handle<Camera> camera) {
  LocalPlayer = dynamic_cast<LocalCharactor*>(localPlayer);
  BuilderCamera = std::move(camera);
}

void BuilderBehaviour::ChangeMode(int mode) {
  const auto wanted = static_cast<BuildMode>(mode);
  if (wanted == CurrentMode) return;
  if ((wanted == BuildMode::Editor && !UseDestructionMode) ||
      (wanted == BuildMode::Placement && !UsePlacementMode))
    return;
  if (CurrentMode == BuildMode::Placement) ClearPreview();
  if (CurrentMode == BuildMode::Editor) ClearEditorPreview();
  if (wanted == BuildMode::None) {
    ClearPreview();
    ClearEditorPreview();
  }
  LastMode = CurrentMode;
  CurrentMode = wanted;
}

void BuilderBehaviour::SelectTemplate(int pieceDataID, uint64_t itemID, PieceCallBack onSelectedCallBack) {
  BuildManager::Instance().AsyncGetPieceTemplate(
      pieceDataID,
      [builder = Handle<BuilderBehaviour>(this), itemID, onSelectedCallBack](PieceBehaviour* piece) {
        if (!builder) return;
        builder->IsCallBackedOverlapTerritory = false;
        builder->SelectedPieceTemplate = piece;
        builder->SelectedItemID = itemID;
        onSelectedCallBack(piece);
      });
}

void BuilderBehaviour::RotatePreview(bool /*forward*/) {}

}  // namespace Building::Builder
}  // namespace qx
