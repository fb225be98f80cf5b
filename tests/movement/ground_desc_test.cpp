#include <cstring>

#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "movement/ground/ground_desc.h"
#include "movement/ground/sloper.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using GroundDescriptions = EngineTest;

// The groups as the plain rule makes them: every join blends the group's normal anew from all its members,
// and every candidate is held against that blend, whatever its slope.
std::vector<StepPlane> GroupedPlainly(const SampleTriangles& all) {
  struct Group {
    StepPlane plane;
    float low = kInfinity, high = -kInfinity;
  };
  const auto takes = [&](Group& group, const SampleTriangle& triangle) {
    StepPlane& plane = group.plane;
    const float slope = triangle.AngleToHori();
    const bool joins =
        plane.TrigCount == 0 ||
        (slope >= group.low - Sloper::s_fGroupAngleGate && slope <= group.high + Sloper::s_fGroupAngleGate &&
         Dot(triangle.Normal(), plane.Normal) >= 0 && triangle.ObjectCount() == 1 &&
         std::abs(triangle.Pos().y - plane.Position.y) <= 0.1f &&
         triangle.TriangleObj() == plane.StepBasedSceneObject &&
         std::ranges::any_of(plane.Triangles(), [&](int member) { return triangle.Touches(all[member]); }));
    if (!joins) return false;
    group.low = std::min(group.low, slope);
    group.high = std::max(group.high, slope);
    plane.Position = plane.TrigCount == 0 ? triangle.Pos() : (plane.Position + triangle.Pos()) / 2.0f;
    plane.StepBasedSceneObject = triangle.TriangleObj();
    plane.TrigIndices[plane.TrigCount++] = triangle.Index();
    Vector3 normal = all[plane.TrigIndices[0]].Normal();
    for (const int member : plane.Triangles()) {
      if (!Approximately(normal, all[member].Normal()))
        normal = Slerp(normal, all[member].Normal(), 1.0f / plane.TrigCount);
    }
    plane.Normal = normal;
    return true;
  };
  std::vector<Group> groups(1);
  for (const SampleTriangle& triangle : all) {
    if (takes(groups.back(), triangle) ||
        std::any_of(groups.begin(), groups.end() - 1, [&](Group& group) { return takes(group, triangle); }))
      continue;
    takes(groups.emplace_back(), triangle);
  }
  std::vector<StepPlane> planes;
  for (const Group& group : groups) {
    StepPlane& plane = planes.emplace_back(group.plane);
    plane.Position = kZero;
    for (const int member : plane.Triangles()) plane.Position += all[member].Pos();
    plane.Position /= static_cast<float>(plane.TrigCount);
  }
  return planes;
}

template <typename T>
bool HaveTheSameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The common move controller walks by these planes, so what it sees of the ground must not change in the
// last bit when grouping is made cheaper. Nine points at random heights around a unit, on level ground, on
// slopes from gentle to overhanging, on steps, and on up to three objects; and the planes that come of them.
TEST_F(GroundDescriptions, OfRandomGroundAreThoseOfThePlainRuleToTheBit) {
  // Where a sampler with its steps 0.2 m long puts its points, facing ahead.
  const Vector3 layout[GroundSamples::kCount] = {{0, 0, 0},          {0, 0, 0.2f},        {0.2f, 0, 0},
                                                 {0, 0, -0.2f},      {-0.2f, 0, 0},       {0.28f, 0, 0.28f},
                                                 {0.28f, 0, -0.28f}, {-0.28f, 0, -0.28f}, {-0.28f, 0, 0.28f}};
  const Handle<SceneObject> rock = &SceneObject::Create("Rock"), log = &SceneObject::Create("Log");

  Random random(7);
  SampleTriangles triangles;
  GroundDesc ground;
  for (int n = 0; n < 6000; ++n) {
    // Slopes of up to about 75° across the unit, with bumps from none to half a metre. One draw a
    // statement, since compilers evaluate a call's arguments in orders of their own.
    const float rise_x = random.Range(-4.0f, 4.0f), rise_z = random.Range(-4.0f, 4.0f);
    const float bumps[] = {0, 0.001f, 0.02f, 0.2f, 0.5f};
    const float bump = bumps[n % std::size(bumps)];
    const bool is_stepped = n % 7 == 0, on_objects = n % 3 == 0;
    GroundSamples samples;
    for (int i = 0; i < GroundSamples::kCount; ++i) {
      float height = rise_x * layout[i].x + rise_z * layout[i].z + random.Range(-bump, bump);
      if (is_stepped && random.Value() < 0.3f) height += random.Value() < 0.5f ? 0.05f : 0.3f;
      samples.points[i] = layout[i] + kUp * height;
      const float pick = random.Value();
      samples.objects[i] = !on_objects ? nullptr : pick < 0.15f ? rock : pick < 0.25f ? log : nullptr;
    }
    for (int i = 0; i < SampleTriangle::kCount; ++i) triangles[i].SetupSampTriangle(i, samples);
    ground.Rebuild(triangles);

    const std::vector<StepPlane> expected = GroupedPlainly(triangles);
    ASSERT_GE(ground.GetUniqueStepPlanes().size(), expected.size()) << "ground " << n;
    for (size_t i = 0; i < expected.size(); ++i) {
      const StepPlane &plane = ground.GetUniqueStepPlanes()[i], &plain = expected[i];
      ASSERT_TRUE(HaveTheSameBits(plane.Position, plain.Position) &&
                  HaveTheSameBits(plane.Normal, plain.Normal) && plane.TrigCount == plain.TrigCount &&
                  plane.TrigIndices == plain.TrigIndices &&
                  plane.StepBasedSceneObject == plain.StepBasedSceneObject)
          << "ground " << n << ", plane " << i;
    }
  }
}

}  // namespace
}  // namespace qx
