#pragma once

#include "engine/base/callback.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "units/kinds/local_charactor.h"

namespace qx {

class Camera;
class LocalCharactor;
class PieceBehaviour;
class UnitBase;

namespace Building::Builder {

enum class BuildMode : int32_t { None = 0, Placement = 1, Editor = 2 };

// The local player's builder: it aims, previews and places pieces, and draws the territory halo.
// TODO(building): the preview, its snapping and placement permission, placing and removing, the focus and the
// territory line are to come; these are the members that the build manager and the facade use.
class BuilderBehaviour : public Component {
 public:
  using PieceCallBack = Callback<void(PieceBehaviour*)>;

  void Init(UnitBase* localPlayer, Handle<Camera> camera);
  void ChangeMode(int mode);
  // The answer comes in its turn on the build manager's loader.
  void SelectTemplate(int pieceDataID, uint64_t itemID, PieceCallBack onSelectedCallBack);
  void RotatePreview(bool forward);  // TODO(building): turns the preview, which is yet to come.
  void ClearPreview() {}             // TODO(building): drops the preview.
  void ClearEditorPreview() {}       // TODO(building): drops the removal mark.
  void PlaceTemplate() {}            // TODO(building): places the preview where it stands.

  BuildMode CurrentMode = BuildMode::None, LastMode = BuildMode::None;
  Handle<PieceBehaviour> SelectedPieceTemplate;
  uint64_t SelectedItemID = 0;
  bool IsCallBackedOverlapTerritory = false;
  Callback<void(bool)> PlaceTerritoryOverlapCallBack;
  // The scripts' permissions.
  bool IsAllowPlacementByMaxPieceCount = true, IsAllowPlacementByMaterialCount = true,
       IsAllowPlacementByOtherTerritoryRange = true, IsAllowPlacementByAttackedState = true;
  bool AllowPlacement = false;  // The verdict of the latest preview step.
  float ActionDistance = 9;     // Metres that the builder reaches.
  bool UsePlacementMode = true, UseDestructionMode = true;

  // The halo on the ground around a territory, in client coordinates.
  Vector2 TerritoryHaloRange{};
  Vector3 TerritoryHaloCenter{};
  Color TerritoryHaloColor{0, 1, 0, 1};

  Handle<LocalCharactor> LocalPlayer;
  Handle<Camera> BuilderCamera;
};

}  // namespace Building::Builder
}  // namespace qx
