/*
 * Draws the predicted path of an arrow and puts an effect at its end. UpdateLine shows the object,
 * finds its line renderer and then samples the flight in equal time steps until something is hit
 * or the length is used up. The points are stored relative to the object, which is moved to the
 * start of the line first. Recycle hides the object and gives it back to the resource manager.
 */
#include "interaction/combat/bow_aim_line_renderer.h"

#include "core/game_layer.h"
#include "core/scene_object_helper.h"
#include "engine/base/numbers.h"
#include "engine/graphics/ribbons.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "interaction/combat/bow_arrow.h"
#include "resources/resource_manager.h"

namespace qx {

QX_TYPE(BowAimLineRenderer, Component) {
  using T = BowAimLineRenderer;
  type.Field("StartOffset", &T::StartOffset).Field("StepLength", &T::StepLength);
  type.Field("EndpointEffect", &T::EndpointEffect);
}

// The line passes through any layer that is missing from this mask.
LayerMask BowAimLineRenderer::GetAttackDetectLayer() {
  using L = GameLayer;
  return L::Mask(L::LAYER_WATER, L::LAYER_TREEAIN, L::LAYER_TREE, L::LAYER_OBJECT, L::LAYER_ACTOR,
                 L::LAYER_PLAYER, L::LAYER_ROAD, L::LAYER_PROPS, L::LAYER_BUNKER, L::LAYER_BUILDING,
                 L::LAYER_BUILDING_FAR, L::LAYER_BUNKER_FAR);
}

// Uses the arrow's own flight formula, so a change there changes the preview too.
Vector3 BowAimLineRenderer::GetPostion(float timer, const Vector3& dir, float power, float gravity) {
  return BowArrowBase::GetPostion(timer, dir, power, gravity);
}

void BowAimLineRenderer::UpdateLine(const Vector3& origin, const Vector3& target, float firePower,
                                    float gravity, float lineLength) {
  EnableAimLineRenderer(true);
  CheckLineRender();
  GenerateLine(origin, target, firePower, gravity, lineLength);
}

void BowAimLineRenderer::EnableAimLineRenderer(bool isEnable) {
  SceneObjectHelper::SetSceneObjectActive(&Object(), isEnable);
}

void BowAimLineRenderer::Recycle() {
  EnableAimLineRenderer(false);
  ResourceManager::CollectResourceInstance(&Object());
}

void BowAimLineRenderer::UpdateEndPointPosition(const Vector3& position) {
  if (!EndpointEffect) return;
  EndpointEffect->SetPosition(position);
  SceneObjectHelper::SetSceneObjectActive(EndpointEffect, true);
}

void BowAimLineRenderer::CheckLineRender() {
  if (!CurrentLineRenderer) CurrentLineRenderer = Object().GetComponent<Line>();
}

void BowAimLineRenderer::GenerateLine(const Vector3& startPos, const Vector3& targetPos, float firePower,
                                      float gravity, float lineLength) {
  if (!CurrentLineRenderer) return;
  // Each segment lasts the same time of flight; a power or step that is not positive gives no line.
  if (!(firePower > 0) || !(StepLength > 0)) return;
  // The power serves as a speed here: step 0.5 and power 25 give 0.02 seconds a segment, and a
  // start offset of 1 gives t0 = 0.04.
  const float dt = StepLength / firePower;
  const float t0 = dt * (StartOffset / StepLength);
  const Vector3 dir = Normalized(targetPos - startPos);
  const auto at = [&](float t) { return GetPostion(t, dir, firePower, gravity); };
  // Must come before the loop, since a hit point is converted with this position.
  Object().SetPosition(startPos + at(t0));

  // Bounded, so that a wild length from a script cannot take all memory.
  constexpr int kMostSegments = 4096;
  // Length 11, offset 1 and step 0.5 give 20 segments; a length shorter than the offset gives 0.
  const int n = std::clamp(TruncateToInt((lineLength - StartOffset) / StepLength), 0, kMostSegments);
  // The buffer only grows, so entries past the current line may be left from a longer one; hence
  // the count kept in produced.
  if (static_cast<int>(LinePositions.size()) < n) LinePositions.resize(n);

  int produced = 0;
  float t = t0;
  for (int k = 0; k < n; ++k) {
    const Vector3 from = startPos + at(t), to = startPos + at(t + dt);
    t += dt;
    ++produced;
    // A hit cuts this segment short at the point of contact and makes it the last.
    if (const auto hit = Physics::Linecast(from, to, GetAttackDetectLayer(), Triggers::Ignore)) {
      HitInfo = *hit;
      LinePositions[k] = hit->point - Object().Position();
      break;
    }
    // By now t is the end of the segment, so its far point is stored.
    LinePositions[k] = at(t) - at(t0);
  }
  CurrentLineRenderer->points.assign(LinePositions.begin(), LinePositions.begin() + produced);
  // Without segments the effect is left as it was.
  if (produced > 0) UpdateEndPointPosition(Object().Position() + LinePositions[produced - 1]);
}

}  // namespace qx
