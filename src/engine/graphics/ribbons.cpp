/*
 * Builds a strip of quads that turns its flat side to the viewer, from points that Line and Trail
 * supply through PointCount and WorldPoint. EmitDraws makes the mesh anew for the view it is
 * given. A Trail gathers its points in LateUpdate, which drops old marks before it adds a new one.
 */
#include "engine/graphics/ribbons.h"

#include "engine/base/time.h"
#include "engine/graphics/view.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(Ribbon, Renderer) {
  type.Field("startWidth", &Ribbon::start_width).Field("endWidth", &Ribbon::end_width);
  type.Field("startColor", &Ribbon::start_color).Field("endColor", &Ribbon::end_color);
}

QX_TYPE(Line, Ribbon) { type.Field("points", &Line::points).Field("worldSpace", &Line::world_space); }

QX_TYPE(Trail, Ribbon) {
  type.Field("emitting", &Trail::emitting)
      .Field("time", &Trail::time)
      .Field("minSpacing", &Trail::min_spacing);
}

Bounds Ribbon::WorldBounds() const {
  Bounds bounds{PointCount() > 0 ? WorldPoint(0) : Object().Position(), kZero};
  for (size_t i = 1; i < PointCount(); ++i) bounds.Encapsulate(WorldPoint(i));
  bounds.extents += std::max(start_width, end_width) / 2;
  return bounds;
}

void Ribbon::EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) {
  static const Material& plain = *new Material(Shader::BuiltIn("particle"));
  if (PointCount() < 2) return;
  const auto last = static_cast<uint32_t>(PointCount() - 1);
  mesh_.Clear();
  for (uint32_t i = 0; i <= last; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(last);
    // The course runs between the neighbours on both sides. At the ends the point itself stands in
    // for the missing one; taking the maximum first keeps the unsigned 0 from wrapping.
    const Vector3 point = WorldPoint(i),
                  course = WorldPoint(std::min(i + 1, last)) - WorldPoint(std::max(i, 1u) - 1);
    const Vector3 side =
        Normalized(Cross(course, view.position - point)) * (Lerp(start_width, end_width, along) / 2);
    mesh_.positions.insert(mesh_.positions.end(), {point - side, point + side});
    mesh_.uvs.insert(mesh_.uvs.end(), {{along, 0}, {along, 1}});
    // Growing the list fills just the two new vertices, so earlier ones keep their colours.
    mesh_.colors.resize(mesh_.VertexCount(), Color32::From(Lerp(start_color, end_color, along)));
    if (i < last) mesh_.AddQuad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
  }
  mesh_.Apply();
  const Ref<Material> material = SharedMaterial();
  // The points are in world space already.
  const Matrix4 identity(1);
  emit({&mesh_, 0, material ? material.Get() : &plain, &properties, {&identity, 1}, receive_shadows});
}

Vector3 Line::WorldPoint(size_t index) const {
  return world_space ? points[index] : Object().TransformPoint(points[index]);
}

// Without this, a trail enabled again elsewhere could stretch back to its old marks.
void Trail::OnDisable() {
  Ribbon::OnDisable();
  Clear();
}

void Trail::LateUpdate() {
  while (!marks_.empty() && static_cast<float>(Time::Now() - marks_.back().time) > time) marks_.pop_back();
  const Vector3 position = Object().Position();
  if (emitting && (marks_.empty() || Distance(position, marks_[0].position) >= min_spacing))
    marks_.insert(marks_.begin(), {position, Time::Now()});
}

// While emitting, index 0 is the object itself and the marks move up by one: with 3 marks, index 3
// reads marks_[2].
Vector3 Trail::WorldPoint(size_t index) const {
  if (!emitting) return marks_[index].position;
  return index == 0 ? Object().Position() : marks_[index - 1].position;
}

}  // namespace qx
