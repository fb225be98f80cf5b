#pragma once

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace qx {

// Textured, coloured triangles that are blended in the order in which they were added, unlit and from both
// sides. Hand it to Graphics::DrawOverlay or Graphics::DrawInScene in each frame that is to show it.
class DrawList {
 public:
  struct Vertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
  };

  // Triangles that follow each other in one style are drawn together.
  struct Style {
    bool operator==(const Style&) const = default;

    Ref<Texture> texture;      // White if it is missing.
    std::optional<Rect> clip;  // In the x and y of the vertices.
    Ref<Material> material;    // In place of the "canvas" shader; the texture is its "_MainTex".
    // Samples the texture clamped at its edges, whatever its own wrap: for a picture drawn once over its
    // area, whose edges would otherwise blend with the opposite ones. Others who use the texture keep its
    // wrap.
    bool clamped = false;
  };

  // Keeps the memory.
  void Clear();
  // The indices count from the first of `vertices`.
  void Add(const Style& style, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
  // The same with the style's parts, which are copied only when they start a new style: most shapes go on in
  // the style of the one before, and copying its references would count each up and down again.
  void Add(const Ref<Texture>& texture, const std::optional<Rect>& clip, const Ref<Material>& material,
           bool clamped, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
  // Four corners, in order around the edge.
  void AddQuad(const Style& style, const std::array<Vertex, 4>& corners);
  void AddRect(const Style& style, const Rect& area, Color32 color, const Rect& uvs = {0, 0, 1, 1});

  // One sub-mesh for each style.
  const Mesh& GetMesh() const;
  const std::vector<Style>& Styles() const { return styles_; }

 private:
  void StartStyle(Style style);
  void AddShape(std::span<const Vertex> vertices, std::span<const uint32_t> indices);

  mutable Mesh mesh_;
  mutable bool changed_ = false;
  std::vector<Style> styles_;
};

}  // namespace qx
