#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

// Materials and lights that change over the day. Curves are sampled at the hour.
// TODO(time-of-day): these only hold what tiles store; nothing is animated yet.
namespace qx {

struct MaterialPropItem {
  int ColorID = 0;  // From content, so it must be checked before it is used as an index.
  int ColorMode = 2;
  bool Hdr = false;
  Gradient Color;
  Curve RenderCurve = Curve::Linear(0, 1, 24, 1);
  Curve DistanceFadeCurve = Curve::Linear(0, 1, 100, 1);
};

class MaterialColorModify : public Component {
 public:
  bool UseLateUpdate = true, UseMaterialBlock = false;
  std::vector<MaterialPropItem> Items;
};

struct LightAnimation {
  bool EnableOptimize = false;
  bool DynamicIntensity = false, DynamicColor = false, DynamicPosition = false, DynamicToggle = false;
  Curve DynamicLightIntensity, DynamicLightToggle;
  Gradient DynamicLightColor;
  Curve DynamicLightPositionX, DynamicLightPositionY, DynamicLightPositionZ;
};

class LightOptimize : public Component, public LightAnimation {};

}  // namespace qx
