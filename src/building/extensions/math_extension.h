#pragma once

#include "engine/math/geometry.h"

namespace qx {
class SceneObject;
}  // namespace qx

namespace qx::Building::Extensions {

// Boxes and grid snapping. Rounding sends halves to the even integer, so 2.5 snaps to 2 and 3.5 to 4.
class MathExtension {
 public:
  // Each component becomes the nearest multiple of the grid size, counted from the offset.
  static Vector3 PositionToGridPosition(float gridSize, float gridOffset, const Vector3& position);
  // The axis value rounded, times the grid size, plus the offset; it is not divided by the size first.
  static float ConvertToGrid(float gridSize, float gridOffset, float axis);
  // The local centre through the object's local-to-world transform, with the size left as it is: read it
  // with the object's rotation as an oriented box. Without an object the box is returned unchanged.
  static Bounds ConvertBoundsToWorld(const SceneObject* transform, const Bounds& localBounds);
  // The box around the active mesh renderers of the object and below, measured unrotated and unscaled,
  // with its centre relative to the object.
  static Bounds GetChildsBounds(SceneObject& target);
  // The same for the object's own mesh renderers, snapped to a 0.1 grid.
  static Bounds GetParentBounds(SceneObject& target);
};

}  // namespace qx::Building::Extensions
