#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class UnitBase;

namespace Building::Builder {

// The local player's builder: it aims, previews and places pieces, and draws the territory halo.
// TODO(building): only what the build manager sets; the modes, preview, snapping and placement are to come.
class BuilderBehaviour : public Component {
 public:
  void Init(UnitBase* localPlayer, Handle<Camera> camera) {
    LocalPlayer = localPlayer;
    MainCamera = std::move(camera);
    IsInitialized = true;
  }

  UnitBase* LocalPlayer = nullptr;  // Reset with the local character, before it goes.
  Handle<Camera> MainCamera;
  bool IsInitialized = false;
  bool AllowPlacement = true;  // The verdict of the latest preview step.

  // The halo on the ground around a territory, in client coordinates.
  Vector2 TerritoryHaloRange{};
  Vector3 TerritoryHaloCenter{};
  Color TerritoryHaloColor{};
};

}  // namespace Building::Builder
}  // namespace qx
