#pragma once

#include <span>

#include "movement/ground/sample_triangle.h"

namespace qx {

// A surface near a unit's feet, in client coordinates.
struct StepPlane {
  // How many of its triangles touch the centre.
  int GetCenterCount() const;
  bool IsCenter() const { return GetCenterCount() > 0; }
  std::span<const int> Triangles() const { return std::span(TrigIndices).first(TrigCount); }

  Vector3 Position, Normal = kUp;
  Handle<SceneObject> StepBasedSceneObject;  // None for a blend of several.
  int TrigCount = 0;
  std::array<int, SampleTriangle::kCount> TrigIndices{};
};

// Neighbouring triangles on one object, at one height and of similar slopes.
class TriangleGroup {
 public:
  // False if it does not belong. An empty group takes any.
  bool AddTriangle(const SampleTriangle& triangle, const SampleTriangles& all);
  StepPlane GetStepPlane(const SampleTriangles& all);

 private:
  bool Accepts(const SampleTriangle& triangle, const SampleTriangles& all);
  bool Faces(const SampleTriangle& triangle, const SampleTriangles& all);
  // The blend of the members' normals, made again only when a member has come since.
  const Vector3& Normal(const SampleTriangles& all);

  // Its position is only a running mean until the group is complete, and its normal is made when needed.
  StepPlane plane_;
  float m_fMinAngle = kInfinity, m_fMaxAngle = -kInfinity;
  bool is_gentle_ = true;  // Every member slopes kGentleSlope or less.
  bool normal_is_stale_ = false;
};

// The surfaces around a unit, by direction. It has none until it is first rebuilt.
class GroundDesc {
 public:
  // clang-format off
  enum class StepType {
    None = -1, Center, Foward, FowardRight, Right, BackRight, Back, BackLeft, Left, FowardLeft, Count,
  };
  // clang-format on

  GroundDesc() = default;
  GroundDesc(const GroundDesc&) = delete;

  void Rebuild(const SampleTriangles& triangles);

  const StepPlane* GetStepPlane(StepType type) const;
  // One for each step type.
  std::span<const StepPlane* const> GetStepPlanes() const { return m_arSteps; }
  // Start fetching what the ground checks after a move read, in two steps, each once the one before has had
  // time to arrive: the planes by step type, then the planes themselves.
  void PrefetchSteps() const { Prefetch(&m_arSteps, sizeof m_arSteps); }
  void PrefetchPlanes() const {
    for (const StepPlane* plane : m_arSteps) Prefetch(plane);
  }
  // Each surface once, and after them the blend of those under the centre when there are several.
  std::span<const StepPlane> GetUniqueStepPlanes() const {
    return std::span(m_arStepBuffers).first(m_iStepCount);
  }

 private:
  void AddStepPlane(const StepPlane& plane);
  void RecalcCenter();

  std::array<const StepPlane*, static_cast<size_t>(StepType::Count)> m_arSteps{};
  // One for each group, at most one a triangle, and one for the blended centre.
  std::array<StepPlane, SampleTriangle::kCount + 1> m_arStepBuffers;
  int m_iStepCount = 0;
};

}  // namespace qx
