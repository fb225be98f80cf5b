/*
 * Builds, checks and measures triangle meshes. The helpers at the top fill a MeshData for the
 * basic shapes, and the Mesh constructor passes it through Apply, which validates it, finds its
 * bounds and raises the version. Code that edits a mesh later has to call Apply itself, since the
 * editing methods here change only the lists. Blend shapes keep their highest frame in the shape
 * itself and the others in a list beside it, so each method that walks the frames treats the top
 * one apart.
 */
#include "engine/graphics/mesh.h"

#include "engine/reflection/declare.h"

namespace qx {
namespace {

// Adds a unit square with its own four vertices. `normal` and `up` must be perpendicular unit
// vectors; parallel ones would give a zero `right` and a face without area. The corners run bottom
// left, top left, top right, bottom right, which is clockwise from the side the normal points to.
void AddFace(MeshData& mesh, const Vector3& normal, const Vector3& up, float distance) {
  const Vector3 right = Cross(normal, up);
  const uint32_t first = mesh.VertexCount();
  for (const Vector2& uv : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
    mesh.positions.push_back(normal * distance + right * (uv.x - 0.5f) + up * (uv.y - 0.5f));
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
  }
  mesh.AddQuad(first, first + 1, first + 2, first + 3);
}

// Makes 11 rows of 17 vertices. The 17th lies where the first does but has u = 1 instead of 0, so
// the texture does not run backwards across the seam.
void AddSphere(MeshData& mesh) {
  constexpr uint32_t kRings = 10, kSides = 16;
  for (uint32_t ring = 0; ring <= kRings; ++ring) {
    for (uint32_t side = 0; side <= kSides; ++side) {
      const Vector2 uv = Vector2(side, ring) / Vector2(kSides, kRings);
      const uint32_t index = mesh.VertexCount();
      mesh.normals.push_back(Euler(90 - 180 * uv.y, -360 * uv.x, 0) * kForward);
      mesh.positions.push_back(mesh.normals.back() * 0.5f);
      mesh.uvs.push_back(uv);
      // The last row and column start no quad. A row has kSides + 1 vertices, so vertex 0 makes
      // the quad 0, 17, 18, 1; its later corners are added by following turns of the loops.
      if (ring < kRings && side < kSides)
        mesh.AddQuad(index, index + kSides + 1, index + kSides + 2, index + 1);
    }
  }
}

Ref<Mesh> MakePrimitive(Primitive primitive) {
  MeshData mesh;
  if (primitive == Primitive::Sphere) AddSphere(mesh);
  if (primitive == Primitive::Quad) AddFace(mesh, kBack, kUp, 0);
  if (primitive == Primitive::Plane) AddFace(mesh, kUp, kForward, 0);
  if (primitive == Primitive::Cube) {
    for (const Vector3& normal : {kLeft, kRight, kForward, kBack}) AddFace(mesh, normal, kUp, 0.5f);
    // The top and bottom need another up direction, as kUp is parallel to their normals.
    for (const Vector3& normal : {kUp, kDown}) AddFace(mesh, normal, kForward, 0.5f);
  }
  return MakeAsset<Mesh>(std::move(mesh));
}

}  // namespace

QX_TYPE(Mesh, Asset) {}

void MeshData::Validate() const {
  const auto check_length = [&](const auto& list, const char* name) {
    if (!list.empty() && list.size() != positions.size())
      throw Error("a mesh has {} {} for {} vertices", list.size(), name, positions.size());
  };
  check_length(normals, "normals");
  check_length(uvs, "texture coordinates");
  check_length(colors, "colours");
  check_length(bone_weights, "bone weights");
  check_length(tangents, "tangents");
  const auto check_frame = [&](const BlendShape& shape, const auto& frame, float& below) {
    check_length(frame.positions, "blend shape offsets");
    check_length(frame.normals, "blend shape normals");
    check_length(frame.tangents, "blend shape tangents");
    // Written as a negated comparison so that a weight that is not a number fails too. As `below`
    // starts at 0, the lowest frame must lie above 0, which keeps the divisions in ForEachShare
    // defined.
    if (!(frame.weight > below)) throw Error("the frames of blend shape {} do not rise from 0", shape.name);
    below = frame.weight;
  };
  for (const BlendShape& shape : blend_shapes) {
    float below = 0;
    for (const BlendShapeFrame& frame : shape.lower_frames) check_frame(shape, frame, below);
    // The shape itself stands in as its top frame, since it has the same fields, and is checked
    // last because it must outweigh the lower ones.
    check_frame(shape, shape, below);
  }
  if (indices.size() % 3 != 0) throw Error("a mesh's indices do not make whole triangles");
  for (const uint32_t index : indices) {
    if (index >= positions.size()) throw Error("a mesh has no vertex {}", index);
  }
  for (const SubMesh& part : sub_meshes) {
    // Added in 64 bits, since two large 32-bit values could wrap round to a small sum and pass.
    if (uint64_t{part.first} + part.count > indices.size()) throw Error("a sub-mesh lies outside its mesh");
  }
  for (const BoneWeights& vertex : bone_weights) {
    // Bones of zero weight count as well, so a mesh with bone weights needs at least one bind
    // pose.
    const uint16_t bone = *std::max_element(vertex.bones.begin(), vertex.bones.end());
    if (bone >= bind_poses.size()) throw Error("a mesh has no bone {}", bone);
  }
}

void MeshData::Clear() {
  [](auto&... lists) { (lists.clear(), ...); }(positions, normals, uvs, colors, indices, sub_meshes,
                                               bone_weights, bind_poses, blend_shapes, tangents);
}

BlendShapeFrame BlendShape::Frame(int index) const {
  if (index < 0 || index >= FrameCount()) throw Error("blend shape {} has no frame {}", name, index);
  if (static_cast<size_t>(index) < lower_frames.size()) return lower_frames[static_cast<size_t>(index)];
  return {weight, positions, normals, tangents};
}

// With frames at 50 and 100, a weight of 25 gives half of the first, 75 gives half of each, and
// 120 gives 1.2 of the second. `add` runs once or twice, and its lists may be empty where a frame
// has no normals.
void BlendShape::ForEachShare(float at_weight, ShareCall add) const {
  if (lower_frames.empty() || at_weight >= weight) return add(positions, normals, at_weight / weight);
  const BlendShapeFrame& lowest = lower_frames.front();
  if (at_weight <= lowest.weight) return add(lowest.positions, lowest.normals, at_weight / lowest.weight);
  for (size_t k = 0; k < lower_frames.size(); ++k) {
    const BlendShapeFrame& below = lower_frames[k];
    const bool top = k + 1 == lower_frames.size();
    const float above_weight = top ? weight : lower_frames[k + 1].weight;
    // The weight is above the lowest frame and below the top one here, so the first frame above
    // that is not exceeded closes the interval.
    if (at_weight > above_weight) continue;
    const float t = (at_weight - below.weight) / (above_weight - below.weight);
    add(below.positions, below.normals, 1 - t);
    if (top) return add(positions, normals, t);
    return add(lower_frames[k + 1].positions, lower_frames[k + 1].normals, t);
  }
}

void MeshData::AddBlendShapeFrame(std::string_view name, BlendShapeFrame frame) {
  const auto found = std::ranges::find(blend_shapes, name, &BlendShape::name);
  if (found == blend_shapes.end()) {
    blend_shapes.push_back({std::string(name),
                            std::move(frame.positions),
                            std::move(frame.normals),
                            std::move(frame.tangents),
                            frame.weight,
                            {}});
    return;
  }
  if (!(frame.weight > found->weight))
    throw Error("a frame of blend shape {} at weight {} lies below one at {}", name, frame.weight,
                found->weight);
  // The former top frame moves down before the new one takes its place. Adding 50 and then 100
  // leaves 50 in lower_frames and 100 in the shape, which keeps the list rising without a sort.
  found->lower_frames.push_back(
      {found->weight, std::move(found->positions), std::move(found->normals), std::move(found->tangents)});
  found->positions = std::move(frame.positions);
  found->normals = std::move(frame.normals);
  found->tangents = std::move(frame.tangents);
  found->weight = frame.weight;
}

void MeshData::RecalculateNormals() {
  // Sized before Validate, so that old normals of a wrong length cannot fail it. Validate in turn
  // must come before the loop, which uses the indices unchecked.
  normals.assign(positions.size(), kZero);
  Validate();
  for (size_t i = 0; i < indices.size(); i += 3) {
    const Vector3& first = positions[indices[i]];
    const Vector3 area = Cross(positions[indices[i + 1]] - first, positions[indices[i + 2]] - first);
    // The cross product is as long as twice the triangle's area, so large triangles weigh more in
    // a shared vertex.
    for (size_t corner = 0; corner < 3; ++corner) normals[indices[i + corner]] += area;
  }
  // A vertex that no triangle uses, or whose triangles cancel out, has no direction to normalize
  // and points up.
  for (Vector3& normal : normals) normal = normal == kZero ? kUp : glm::normalize(normal);
}

const Ref<Mesh>& Mesh::Of(Primitive primitive) {
  // The order must match that of the Primitive enum, whose value is the index.
  static auto& meshes = *new std::array{MakePrimitive(Primitive::Cube), MakePrimitive(Primitive::Sphere),
                                        MakePrimitive(Primitive::Quad), MakePrimitive(Primitive::Plane)};
  return meshes.at(static_cast<size_t>(primitive));
}

Ref<Mesh> Mesh::MakePlane(std::string_view name, float uv_width) {
  MeshData plane;
  AddFace(plane, kUp, kForward, 0);
  for (Vector2& uv : plane.uvs) uv.x *= uv_width;
  Ref<Mesh> mesh = MakeAsset<Mesh>(std::move(plane));
  mesh->SetName(std::string(name));
  return mesh;
}

void Mesh::Apply() {
  // Comes first, so that data that fails leaves the bounds and the version as they were.
  Validate();
  Vector3 min = positions.empty() ? kZero : positions[0], max = min;
  for (const Vector3& position : positions) {
    min = glm::min(min, position);
    max = glm::max(max, position);
  }
  bounds = Bounds::FromMinMax(min, max);
  ++version_;
}

SubMesh Mesh::GetSubMesh(int index) const {
  if (sub_meshes.empty() && index == 0) return {0, static_cast<uint32_t>(indices.size())};
  return HasIndex(sub_meshes, index) ? sub_meshes[index] : SubMesh{};
}

int Mesh::BlendShapeIndex(std::string_view name) const {
  const auto found = std::ranges::find(blend_shapes, name, &BlendShape::name);
  return found == blend_shapes.end() ? -1 : static_cast<int>(found - blend_shapes.begin());
}

void Mesh::OnDestroy() {
  // Assigning an empty MeshData gives up the lists' memory, which Clear would keep.
  static_cast<MeshData&>(*this) = {};
  gpu = {};
}

}  // namespace qx
