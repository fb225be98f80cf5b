/*
 * Turns three ground samples into a triangle with a normal, a centre and a slope, and tells
 * whether two triangles still meet. When exactly two corners share an object, the third is first
 * adjusted in height by a probe across the opposite edge. That probe uses the layers from
 * SetLayers, so they must be set before SetupSampTriangle, and Touches compares the corners as
 * they stand after it.
 */
#include "movement/ground/sample_triangle.h"

#include "core/game_util.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"

namespace qx {

void SampleTriangle::SetLayers(int self_layer, int detect_mask) {
  m_iSelfLayer = self_layer;
  m_iDetectLayer = detect_mask;
}

void SampleTriangle::SetupSampTriangle(int index, const GroundSamples& samples) {
  m_iIndex = index;
  std::array<Handle<SceneObject>, 3> objects;
  for (int i = 0; i < 3; ++i) {
    corners_[i] = samples.points[s_aiTriangles[index][i]];
    objects[i] = samples.objects[s_aiTriangles[index][i]];
  }

  // Equality of three objects gives three equal pairs, one or none. For objects A, B, A one pair
  // matches, so the count is 2, object_ is A and the odd corner is 1.
  const int pairs = (objects[0] == objects[1]) + (objects[0] == objects[2]) + (objects[1] == objects[2]);
  m_iObjCount = pairs == 3 ? 1 : pairs == 1 ? 2 : 3;
  object_ = m_iObjCount == 3 ? nullptr : objects[objects[1] == objects[2] ? 1 : 0];
  if (m_iObjCount == 2) {
    const int odd = objects[0] == objects[2] ? 1 : objects[1] == objects[2] ? 0 : 2;
    // This needs object_ already set, and must come before the normal, centre and slope, which are
    // taken from the adjusted corners.
    MoveOddCorner((odd + 1) % 3, (odd + 2) % 3, odd, objects[odd]);
  }
  m_vNormal = Normalized(Cross(corners_[1] - corners_[0], corners_[2] - corners_[0]));
  m_vPos = (corners_[0] + corners_[1] + corners_[2]) / 3.0f;
  m_fAngleToHori = GameUtil::GetNormalAngleToHori(m_vNormal);
}

// What lies as far beyond the edge between `a` and `b` as the odd corner lies before it tells which surface
// goes on.
void SampleTriangle::MoveOddCorner(int a, int b, int odd, const Handle<SceneObject>& odd_object) {
  const Vector3 middle = (corners_[a] + corners_[b]) / 2.0f;
  const Vector3 levelled(corners_[odd].x, middle.y, corners_[odd].z);
  // The third point lies straight below the edge's middle, which makes the plane vertical, so
  // mirroring keeps the height. With the edge at x = 1 and the odd corner at x = 0, the probe
  // lands at x = 2.
  const Plane edge = Plane::Through(corners_[a], corners_[b], middle + kDown * 0.5f);
  const Vector3 mirrored = levelled + 2.0f * (edge.ClosestPoint(levelled) - levelled);

  Handle<SceneObject> beyond;
  bool found = false;
  const Vector3 ground =
      UnitBase::GetUnitGroundPos(beyond, found, mirrored, m_iSelfLayer, m_iDetectLayer, false, 0.1f, true);
  // Only the height ever changes. If the odd corner's own object is found beyond the edge too, the
  // corner stays as sampled.
  if (beyond == object_) {
    corners_[odd].y = middle.y;
  } else if (beyond != odd_object) {
    corners_[odd].y = ground.y;
  }
}

bool SampleTriangle::Touches(const SampleTriangle& other) const {
  // Which corners of two triangles are the same sample point, found once for every pair: grouping asks
  // about each pair several times a frame.
  struct Shared {
    int count = 0;
    std::array<std::array<int, 2>, 3> corners{};
  };
  // Triangles 0 and 1 share points 0 and 2, stored as corner pairs {0, 0} and {2, 1}.
  static constexpr auto kShared = [] {
    std::array<std::array<Shared, kCount>, kCount> shared{};
    for (int a = 0; a < kCount; ++a) {
      for (int b = 0; b < kCount; ++b) {
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) {
            if (s_aiTriangles[a][i] == s_aiTriangles[b][j])
              shared[a][b].corners[shared[a][b].count++] = {i, j};
          }
        }
      }
    }
    return shared;
  }();
  const Shared& shared = kShared[m_iIndex][other.m_iIndex];
  for (int k = 0; k < shared.count; ++k) {
    const auto [i, j] = shared.corners[k];
    // Each triangle keeps its own copy of a shared point, and an adjusted height can part the two.
    if (Distance(corners_[i], other.corners_[j]) < 0.001f) return true;
  }
  return false;
}

}  // namespace qx
