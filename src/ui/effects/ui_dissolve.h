#pragma once

#include "engine/assets/asset.h"
#include "engine/graphics/property_block.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace qx {

class Material;
class UiGraphic;
class UiRect;

// Feeds a dissolve shader on the graphic beside it: where the dissolve starts, in the world, how far the
// farthest corner lies from there, and the settings below.
class UIDefaultDissolve : public Component {
 public:
  // The farthest corner of the rectangle from the start point.
  float CalculateMaxDistance() const;

  void OnStart() override;
  void Update() override;

  float Threshold = 0;          // Progress, 0 to 1.
  float DistanceEffect = 0.5f;  // Weight of the distance from the start point, 0 to 1.
  Vector3 DissolveStartPoint;   // Shares of the width and height, from the pivot.
  float EdgeLength = 0;         // 0 to 1.
  Color EdgeFirstColor = kWhite, EdgeSecondColor = kWhite;
  bool Invert = false;

  Vector3 LocalSize;
  Vector3 WorldStartPoint;
  Handle<UiRect> SelfTransform;
  Handle<UiGraphic> UIGraphic;

 private:
  Ref<Material> own_material_;
};

}  // namespace qx
