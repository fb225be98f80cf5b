/*
 * Passes the dissolve settings to the graphic's material in every frame, so a field changed by an
 * animation or a script shows without further calls. OnStart finds the rectangle and the graphic,
 * and Update computes the start point in the world and then the distances that depend on it.
 * Without a rectangle or a material nothing is written.
 */
#include "ui/effects/ui_dissolve.h"

#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/material.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_material.h"

namespace qx {

QX_TYPE(UIDefaultDissolve, Component) {
  using T = UIDefaultDissolve;
  type.Field("Threshold", &T::Threshold).Field("DistanceEffect", &T::DistanceEffect);
  type.Field("DissolveStartPoint", &T::DissolveStartPoint).Field("EdgeLength", &T::EdgeLength);
  type.Field("EdgeFirstColor", &T::EdgeFirstColor).Field("EdgeSecondColor", &T::EdgeSecondColor);
  type.Field("Invert", &T::Invert);
}

namespace {

// These names must match the properties the shader declares.
constexpr PropertyId kThreshold = "_Threshold", kStartPoint = "_StartPoint",
                     kDistanceEffect = "_DistanceEffect", kMaxDistance = "_MaxDistance",
                     kInvertFactor1 = "_InvertFactor1", kInvertFactor2 = "_InvertFactor2",
                     kEdgeLength = "_EdgeLength", kEdgeFirstColor = "_EdgeFirstColor",
                     kEdgeSecondColor = "_EdgeSecondColor";

}  // namespace

void UIDefaultDissolve::OnStart() {
  SelfTransform = Object().GetComponent<UiRect>();
  if (!SelfTransform) return;
  UIGraphic = Object().GetComponent<UiGraphic>();
}

// Reads WorldStartPoint, so Update has to set that first. Testing the corners is enough, as no
// point of a rectangle lies farther away than its farthest corner. Unscaled, a 100 by 50 rectangle
// with the start on one corner gives about 111.8.
float UIDefaultDissolve::CalculateMaxDistance() const {
  if (!SelfTransform) return 0;
  const Rect rect = SelfTransform->LocalRect();
  const Vector2 corners[] = {rect.Min(), {rect.x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.y}};
  float farthest = 0;
  for (const Vector2& corner : corners)
    farthest = std::max(farthest, Distance(WorldStartPoint, Object().TransformPoint({corner, 0})));
  return farthest;
}

void UIDefaultDissolve::Update() {
  Material* material = OwnMaterial(UIGraphic, own_material_);
  if (!material || !SelfTransform) return;
  const Vector2 size = SelfTransform->Size();
  // For a size of 200 by 100, shares of 0.5 and -0.5 give (100, -50). The z share is not read.
  LocalSize = {size.x * DissolveStartPoint.x, size.y * DissolveStartPoint.y, 0};
  WorldStartPoint = Object().TransformPoint(LocalSize);
  material->SetVector(kStartPoint, {WorldStartPoint, 0});
  material->SetFloat(kMaxDistance, CalculateMaxDistance());
  material->SetFloat(kThreshold, Threshold);
  material->SetFloat(kDistanceEffect, DistanceEffect);
  // The flag travels as a pair, 1 and 1 when set, 0 and -1 when not, so the two lines belong
  // together.
  material->SetFloat(kInvertFactor1, Invert ? 1 : 0);
  material->SetFloat(kInvertFactor2, Invert ? 1 : -1);
  material->SetFloat(kEdgeLength, EdgeLength);
  material->SetColor(kEdgeFirstColor, EdgeFirstColor);
  material->SetColor(kEdgeSecondColor, EdgeSecondColor);
}

}  // namespace qx
