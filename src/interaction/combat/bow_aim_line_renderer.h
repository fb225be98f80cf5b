#pragma once

#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace qx {

class Line;

// Draws the path that an arrow shot with the same power and gravity would follow, cut short where it meets
// something solid, with an effect at its end. Its object carries the line, whose points are offsets from the
// object.
class BowAimLineRenderer : public Component {
 public:
  // The layers that stop the line: water, terrain, trees, objects, actors, players, roads, props, bunkers and
  // buildings. The local player, the pieces and the workbenches do not.
  static LayerMask GetAttackDetectLayer();
  static Vector3 GetPostion(float timer, const Vector3& dir, float power, float gravity);

  // Shows the line and builds it anew. The power, and StepLength, must be positive.
  void UpdateLine(const Vector3& origin, const Vector3& target, float firePower, float gravity,
                  float lineLength);
  void EnableAimLineRenderer(bool isEnable);
  // Hides it, and parks it in the resource cache.
  void Recycle();
  void UpdateEndPointPosition(const Vector3& position);

  // Both in metres at the launch speed: the stretch skipped before the line starts, and one segment.
  float StartOffset = 2;
  float StepLength = 0.7f;
  Handle<SceneObject> EndpointEffect;
  Handle<Line> CurrentLineRenderer;
  std::vector<Vector3> LinePositions;  // Grows only.
  RaycastHit HitInfo;

 private:
  void CheckLineRender();
  void GenerateLine(const Vector3& startPos, const Vector3& targetPos, float firePower, float gravity,
                    float lineLength);
};

}  // namespace qx
