/*
 * Gathers shapes into one mesh in which each run of equal style is a sub-mesh. StartStyle grows
 * the styles and the sub-meshes together, so an index means the same in both lists. Additions only
 * mark the mesh as changed, and GetMesh applies it once for all of them.
 */
#include "engine/graphics/draw_list.h"

namespace qx {

void DrawList::Clear() {
  mesh_.Clear();
  styles_.clear();
  changed_ = true;
}

void DrawList::Add(const Style& style, std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
  if (styles_.empty() || styles_.back() != style) StartStyle(style);
  AddShape(vertices, indices);
}

void DrawList::Add(const Ref<Texture>& texture, const std::optional<Rect>& clip,
                   const Ref<Material>& material, bool clamped, std::span<const Vertex> vertices,
                   std::span<const uint32_t> indices) {
  if (styles_.empty() || styles_.back().texture != texture || styles_.back().clip != clip ||
      styles_.back().material != material || styles_.back().clamped != clamped)
    StartStyle({texture, clip, material, clamped});
  AddShape(vertices, indices);
}

void DrawList::StartStyle(Style style) {
  styles_.push_back(std::move(style));
  // The new part is empty and begins at the present end of the indices; AddShape raises its count.
  mesh_.sub_meshes.push_back({static_cast<uint32_t>(mesh_.indices.size()), 0});
}

void DrawList::AddShape(std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
  // This runs before the vertices are appended, while VertexCount() still counts the earlier ones:
  // a second quad's 0 1 2 0 2 3 becomes 4 5 6 4 6 7.
  for (const uint32_t index : indices) mesh_.indices.push_back(mesh_.VertexCount() + index);
  mesh_.sub_meshes.back().count += static_cast<uint32_t>(indices.size());
  for (const Vertex& vertex : vertices) {
    mesh_.positions.push_back(vertex.position);
    mesh_.uvs.push_back(vertex.uv);
    mesh_.colors.push_back(vertex.color);
  }
  changed_ = true;
}

void DrawList::AddQuad(const Style& style, const std::array<Vertex, 4>& corners) {
  static constexpr uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
  Add(style, corners, kIndices);
}

void DrawList::AddRect(const Style& style, const Rect& area, Color32 color, const Rect& uvs) {
  // `at` runs from 0 to 1 across both the area and its uvs.
  const auto corner = [&](Vector2 at) {
    return Vertex{Vector3(area.Min() + area.Size() * at, 0), uvs.Min() + uvs.Size() * at, color};
  };
  AddQuad(style, {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})});
}

const Mesh& DrawList::GetMesh() const {
  if (std::exchange(changed_, false)) mesh_.Apply();
  return mesh_;
}

}  // namespace qx
