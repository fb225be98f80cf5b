#pragma once

#include "engine/graphics/model.h"

namespace qx {

// Builds a mesh of few, flat-shaded faces with vertex colours:
//
//   Shapes tree;
//   tree.Paint(kBark).Taper({0, 0, 0}, {0, 2, 0}, 0.3f, 0.2f).Paint(kLeaves).Ball({0, 3, 0}, Vector3(1.5f));
//   out.Write("Models/Tree.glb", EncodeMeshes({tree.ToMesh("Tree")}));
class Shapes {
 public:
  // These hold for what is added afterwards.
  Shapes& Paint(const Color& color);
  Shapes& Place(const Matrix4& matrix);
  Shapes& Bind(int bone);
  // Moves each corner by up to `metres` and varies each face's brightness by up to `shade`. Corners that meet
  // stay together.
  Shapes& Roughen(float metres, float shade = 0.06f);

  // A flat convex face; its corners run clockwise as seen from the front.
  Shapes& Face(std::span<const Vector3> corners);
  Shapes& Face(std::initializer_list<Vector3> corners) { return Face(std::span(corners)); }
  Shapes& Box(const Vector3& center, const Vector3& size);
  // A closed cylinder, or a cone where a radius is 0.
  Shapes& Taper(const Vector3& from, const Vector3& to, float from_radius, float to_radius, int sides = 6);
  Shapes& Ball(const Vector3& center, const Vector3& radii, int sides = 8, int rings = 5);

  Ref<Mesh> ToMesh(std::string name) const;

  // For what the shapes do not cover, such as the bind poses that a bound mesh needs, or blend shapes.
  MeshData data;

 private:
  Color color_ = kWhite;
  Matrix4 place_;
  std::optional<uint16_t> bone_;
  float roughness_ = 0, shade_ = 0;
};

// A model file with one node for each mesh, under the mesh's name.
Bytes EncodeMeshes(const std::vector<Ref<Mesh>>& meshes);

}  // namespace qx
