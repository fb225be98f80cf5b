/*
 * Breaks boxes, tapers and balls into flat convex faces, which Face appends to the mesh data.
 * Paint, Place, Bind and Roughen only store state that Face reads, so they must come before the
 * shapes they affect. Faces share no vertices, so each has its own normal and colour; random
 * offsets are seeded from positions, so corners that meet move alike.
 */
#include "sample/generator/shapes.h"

#include "engine/math/random.h"

namespace qx {
namespace {

// The same for points that differ only by rounding.
Random RandomAt(const Vector3& point) {
  // The added fraction moves common coordinates off rounding ties: 0.5 * 317 is 158.5, but 158.623
  // rounds to 159 even if 0.5 is slightly off.
  uint64_t seed = 0;
  for (int i = 0; i < 3; ++i)
    seed = seed * 1'000'003 + static_cast<uint64_t>(RoundToInt(point[i] * 317 + 0.123f));
  return Random(seed);
}

// The modulo makes side `sides` the very same point as side 0, so a ring closes exactly. The half
// step puts the corners of four sides at 45, 135, 225 and 315 degrees.
Vector3 AroundZ(int side, int sides) {
  const float angle = 2 * kPi * (static_cast<float>(side % sides) + 0.5f) / static_cast<float>(sides);
  return {std::cos(angle), std::sin(angle), 0};
}

}  // namespace

Shapes& Shapes::Paint(const Color& color) { return color_ = color, *this; }
Shapes& Shapes::Place(const Matrix4& matrix) { return place_ = matrix, *this; }
Shapes& Shapes::Bind(int bone) { return bone_ = static_cast<uint16_t>(bone), *this; }
Shapes& Shapes::Roughen(float metres, float shade) { return roughness_ = metres, shade_ = shade, *this; }

Shapes& Shapes::Face(std::span<const Vector3> corners) {
  std::vector<Vector3> points;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (Approximately(corners[i], corners[(i + 1) % corners.size()])) continue;  // As at the tip of a cone.
    points.push_back(
        MultiplyPoint(place_, corners[i] + RandomAt(corners[i]).InsideUnitSphere() * roughness_));
  }
  // The cap at a cone's tip loses all its corners above and ends here.
  if (points.size() < 3) return *this;

  const uint32_t first = data.VertexCount();
  Vector3 area;
  for (uint32_t i = 2; i < points.size(); ++i) {
    // Summed over the fan, the cross products give one normal for the whole face, even where
    // roughening has bent it.
    area += Cross(points[i - 1] - points[0], points[i] - points[0]);
    data.indices.insert(data.indices.end(), {first, first + i - 1, first + i});
  }
  const float brightness = 1 + RandomAt(points[0] + points[1] + points[2]).Range(-shade_, shade_);
  data.positions.insert(data.positions.end(), points.begin(), points.end());
  // Only the vertices just added are filled. A face without area gets kUp, as a zero vector has no
  // direction to normalize.
  data.normals.resize(data.VertexCount(), area == kZero ? kUp : glm::normalize(area));
  data.colors.resize(data.VertexCount(), Color32::From((color_ * brightness).WithAlpha(color_.a)));
  if (bone_) data.bone_weights.resize(data.VertexCount(), {.bones = {*bone_}});
  return *this;
}

Shapes& Shapes::Box(const Vector3& center, const Vector3& size) {
  for (const Vector3& out : {kLeft, kRight, kUp, kDown, kForward, kBack}) {
    // The top and bottom need another `up`, since the cross product of parallel vectors is zero.
    const Vector3 up = out.y == 0 ? kUp : kForward, right = Cross(out, up);
    const auto corner = [&](float x, float y) { return center + (out + right * x + up * y) * size * 0.5f; };
    Face({corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)});
  }
  return *this;
}

Shapes& Shapes::Taper(const Vector3& from, const Vector3& to, float from_radius, float to_radius, int sides) {
  const Quaternion along = FromToRotation(kForward, to - from);
  std::vector<Vector3> start, end;
  for (int i = 0; i < sides; ++i) {
    const Vector3 a = along * AroundZ(i, sides), b = along * AroundZ(i + 1, sides);
    Face({from + a * from_radius, from + b * from_radius, to + b * to_radius, to + a * to_radius});
    // Inserting at the front reverses the winding, so the start cap faces away from the end cap.
    start.insert(start.begin(), from + a * from_radius);
    end.push_back(to + a * to_radius);
  }
  return Face(start).Face(end);
}

Shapes& Shapes::Ball(const Vector3& center, const Vector3& radii, int sides, int rings) {
  const auto corner = [&](int side, int ring) {
    const float angle = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    // In floats sin(pi) is not quite 0; forcing it makes the corners at the top pole coincide, so
    // Face reduces those quads to triangles.
    const Vector3 around = AroundZ(side, sides) * (ring == rings ? 0 : std::sin(angle));
    return center + Vector3(around.x, -std::cos(angle), around.y) * radii;
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int side = 0; side < sides; ++side)
      Face({corner(side, ring), corner(side, ring + 1), corner(side + 1, ring + 1), corner(side + 1, ring)});
  }
  return *this;
}

Ref<Mesh> Shapes::ToMesh(std::string name) const {
  const Ref<Mesh> mesh = MakeAsset<Mesh>(data);
  mesh->SetName(std::move(name));
  return mesh;
}

Bytes EncodeMeshes(const std::vector<Ref<Mesh>>& meshes) {
  Model model;
  for (const Ref<Mesh>& mesh : meshes) model.nodes.push_back({.name = mesh->Name(), .mesh = mesh});
  return model.Encode();
}

}  // namespace qx
