#include "movement/ground/ground_desc.h"

#include "engine/base/numbers.h"
#include "movement/ground/sloper.h"

namespace qx {
namespace {

// Metres by which a triangle may lie above or below a group that it joins.
constexpr float kGroupHeightGate = 0.1f;
// Degrees from level within which two surfaces cannot face apart.
constexpr float kGentleSlope = 40;

}  // namespace

int StepPlane::GetCenterCount() const {
  return std::ranges::count_if(Triangles(), [](int index) { return index < SampleTriangle::kInnerCount; });
}

bool TriangleGroup::Accepts(const SampleTriangle& triangle, const SampleTriangles& all) {
  if (plane_.TrigCount == 0) return true;
  const float slope = triangle.AngleToHori();
  return slope >= m_fMinAngle - Sloper::s_fGroupAngleGate &&
         slope <= m_fMaxAngle + Sloper::s_fGroupAngleGate && triangle.ObjectCount() == 1 &&
         std::abs(triangle.Pos().y - plane_.Position.y) <= kGroupHeightGate &&
         triangle.TriangleObj() == plane_.StepBasedSceneObject &&
         std::ranges::any_of(plane_.Triangles(), [&](int member) { return triangle.Touches(all[member]); }) &&
         Faces(triangle, all);
}

// Whether the triangle faces the same side as the group, by the sign of its normal against the group's.
bool TriangleGroup::Faces(const SampleTriangle& triangle, const SampleTriangles& all) {
  // Blending is the dearest part of sampling, and mostly the answer is clear without it. Every step of the
  // blend turns one unit normal towards another along the shorter arc between them, so the blend of normals
  // within kGentleSlope of up lies within it too, and two such normals are less than 2 * kGentleSlope apart:
  // their dot product is above cos 80° (0.17), far from any rounding.
  if (is_gentle_ && triangle.AngleToHori() <= kGentleSlope) return true;
  return Dot(triangle.Normal(), Normal(all)) >= 0;
}

const Vector3& TriangleGroup::Normal(const SampleTriangles& all) {
  if (!std::exchange(normal_is_stale_, false)) return plane_.Normal;
  // Each blend takes every member again, by its share of the members now.
  plane_.Normal = all[plane_.TrigIndices[0]].Normal();
  for (const int member : plane_.Triangles()) {
    // Mostly they all lie in one plane.
    if (!Approximately(plane_.Normal, all[member].Normal()))
      plane_.Normal = Slerp(plane_.Normal, all[member].Normal(), 1.0f / plane_.TrigCount);
  }
  return plane_.Normal;
}

bool TriangleGroup::AddTriangle(const SampleTriangle& triangle, const SampleTriangles& all) {
  if (!Accepts(triangle, all)) return false;
  m_fMinAngle = std::min(m_fMinAngle, triangle.AngleToHori());
  m_fMaxAngle = std::max(m_fMaxAngle, triangle.AngleToHori());
  // False for a slope that is not a number, too.
  is_gentle_ = is_gentle_ && triangle.AngleToHori() <= kGentleSlope;
  plane_.Position = plane_.TrigCount == 0 ? triangle.Pos() : (plane_.Position + triangle.Pos()) / 2.0f;
  plane_.StepBasedSceneObject = triangle.TriangleObj();
  plane_.TrigIndices[plane_.TrigCount++] = triangle.Index();
  normal_is_stale_ = true;
  return true;
}

StepPlane TriangleGroup::GetStepPlane(const SampleTriangles& all) {
  Normal(all);
  StepPlane plane = plane_;
  plane.Position = kZero;
  for (const int member : plane.Triangles()) plane.Position += all[member].Pos();
  plane.Position /= static_cast<float>(plane.TrigCount);
  return plane;
}

const StepPlane* GroundDesc::GetStepPlane(StepType type) const {
  return HasIndex(m_arSteps, static_cast<int>(type)) ? m_arSteps[static_cast<size_t>(type)] : nullptr;
}

void GroundDesc::Rebuild(const SampleTriangles& triangles) {
  std::array<TriangleGroup, SampleTriangle::kCount> groups;
  auto newest = groups.begin();
  for (const SampleTriangle& triangle : triangles) {
    const auto takes = [&](TriangleGroup& group) { return group.AddTriangle(triangle, triangles); };
    if (!takes(*newest) && std::none_of(groups.begin(), newest, takes)) takes(*++newest);
  }

  m_iStepCount = 0;
  for (auto group = groups.begin(); group <= newest; ++group) AddStepPlane(group->GetStepPlane(triangles));
  RecalcCenter();
}

void GroundDesc::AddStepPlane(const StepPlane& plane) {
  const StepPlane& stored = m_arStepBuffers[m_iStepCount++] = plane;
  for (const int index : stored.Triangles()) {
    if (index >= SampleTriangle::kInnerCount) m_arSteps[index - SampleTriangle::kInnerCount + 1] = &stored;
  }
}

void GroundDesc::RecalcCenter() {
  // The first plane has the first triangle, so it alone can have all that touch the centre.
  const bool is_shared = m_arStepBuffers[0].GetCenterCount() < SampleTriangle::kInnerCount;
  if (!is_shared) {
    m_arSteps[0] = &m_arStepBuffers[0];
    return;
  }

  StepPlane center;
  float blended = 0;
  for (const StepPlane& plane : GetUniqueStepPlanes()) {
    if (!plane.IsCenter()) continue;
    const float weight = static_cast<float>(plane.GetCenterCount()) / SampleTriangle::kInnerCount;
    center.Position += plane.Position * weight;
    // By its share of those so far. An even slope comes in several planes, and must blend to its own normal.
    blended += weight;
    center.Normal = Slerp(center.Normal, plane.Normal, weight / blended);
  }
  m_arSteps[0] = &(m_arStepBuffers[m_iStepCount++] = center);
}

}  // namespace qx
