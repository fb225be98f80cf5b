#pragma once

#include <array>

#include "engine/base/handle.h"
#include "engine/math/vector.h"

namespace qx {

class SceneObject;

// The ground at nine places around a unit, in client coordinates: under it; one step forward, right, back and
// left; and two steps away between those, from forward-right on.
struct GroundSamples {
  static constexpr int kCount = 9;

  std::array<Vector3, kCount> points;
  std::array<Handle<SceneObject>, kCount> objects;
};

// One of the twelve triangles over those points. The first four meet in the centre, and the others lie around
// them, clockwise from straight ahead.
class SampleTriangle {
 public:
  static constexpr int kCount = 12, kInnerCount = 4;
  static constexpr std::array<int, 3> s_aiTriangles[kCount] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                                                               {1, 8, 5}, {1, 5, 2}, {2, 5, 6}, {2, 6, 3},
                                                               {3, 6, 7}, {3, 7, 4}, {4, 7, 8}, {4, 8, 1}};

  void SetLayers(int self_layer, int detect_mask);
  // One whose corners lie on two objects is reshaped to describe the surface that two of them lie on.
  void SetupSampTriangle(int index, const GroundSamples& samples);

  int Index() const { return m_iIndex; }
  const Vector3& Normal() const { return m_vNormal; }
  const Vector3& Pos() const { return m_vPos; }
  // Degrees from level, taken once as the triangle is set up: grouping asks for it several times.
  float AngleToHori() const { return m_fAngleToHori; }
  // How many objects its corners lie on, and the one that most of them do.
  int ObjectCount() const { return m_iObjCount; }
  Handle<SceneObject> TriangleObj() const { return object_; }
  // Whether the two have a sample point in common that neither has moved away.
  bool Touches(const SampleTriangle& other) const;

 private:
  void MoveOddCorner(int a, int b, int odd, const Handle<SceneObject>& odd_object);

  int m_iIndex = -1, m_iObjCount = 0;
  Vector3 m_vNormal = kUp, m_vPos;
  float m_fAngleToHori = 0;
  std::array<Vector3, 3> corners_;
  Handle<SceneObject> object_;
  int m_iSelfLayer = 0, m_iDetectLayer = 0;
};

using SampleTriangles = std::array<SampleTriangle, SampleTriangle::kCount>;

}  // namespace qx
