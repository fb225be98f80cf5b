/*
 * Measures the mesh box of an object in its rest pose and snaps numbers to a grid. Both measuring
 * methods briefly change the live object's rotation and scale and then put them back.
 */
#include "building/extensions/math_extension.h"

#include "engine/base/numbers.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"

namespace qx::Building::Extensions {
namespace {

// The box around the chosen mesh renderers, with the object turned and scaled back to rest meanwhile.
Bounds BoundsAtRest(SceneObject& target, bool withChildren) {
  const Quaternion rotation = target.Rotation();
  const Vector3 scale = target.LocalScale();
  // World boxes follow the world axes, so a turned mesh would measure too large.
  target.SetRotation(kIdentity);
  target.SetLocalScale(kOne);

  // The box starts as a point at the object's position, which therefore always lies inside: a mesh
  // from 1 to 2 measures 0 to 2.
  Bounds bounds{target.Position(), kZero};
  const auto renderers =
      withChildren ? target.GetComponents<MeshRenderer>(SceneObject::Scope::Descendants, Inactive::Skip)
                   : target.GetComponents<MeshRenderer>();
  for (const Handle<MeshRenderer>& renderer : renderers) {
    if (renderer->IsRunning()) bounds.Encapsulate(renderer->WorldBounds());
  }
  bounds.center -= target.Position();

  target.SetRotation(rotation);
  target.SetLocalScale(scale);
  return bounds;
}

}  // namespace

Vector3 MathExtension::PositionToGridPosition(float gridSize, float gridOffset, const Vector3& position) {
  const auto snap = [&](float value) {
    // With size 2 and offset 0.5, 4 gives 1.75, rounds to 2 and becomes 4.5. The size must not be
    // zero.
    return RoundHalfToEven((value - gridOffset) / gridSize) * gridSize + gridOffset;
  };
  return {snap(position.x), snap(position.y), snap(position.z)};
}

float MathExtension::ConvertToGrid(float gridSize, float gridOffset, float axis) {
  // The same numbers give 8.5 here.
  return RoundHalfToEven(axis) * gridSize + gridOffset;
}

Bounds MathExtension::ConvertBoundsToWorld(const SceneObject* transform, const Bounds& localBounds) {
  if (!transform) return localBounds;
  return {transform->TransformPoint(localBounds.center), localBounds.extents};
}

Bounds MathExtension::GetChildsBounds(SceneObject& target) { return BoundsAtRest(target, true); }

Bounds MathExtension::GetParentBounds(SceneObject& target) {
  const Bounds bounds = BoundsAtRest(target, false);
  return Bounds::FromSize(PositionToGridPosition(0.1f, 0, bounds.center),
                          PositionToGridPosition(0.1f, 0, bounds.Size()));
}

}  // namespace qx::Building::Extensions
