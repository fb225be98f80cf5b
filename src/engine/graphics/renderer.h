#pragma once

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/running.h"
#include "engine/scene/component.h"

namespace qx {

class LodGroup;
struct View;

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

// One part of a mesh with what it is drawn with. It points to things that its maker keeps.
struct Draw {
  const Mesh* mesh;
  int sub_mesh;
  const Material* material;
  const PropertyBlock* block;
  std::span<const Matrix4> matrices;  // One for each instance.
  bool receive_shadows = true;
};

// Base of the components that cameras draw.
class Renderer : public Component, public Running<Renderer> {
  // Its object's, kept here so that a camera that does not draw the layer need not look at the object. It
  // comes first, to share a cache line with the link to the object.
  uint8_t layer_ = 0;

 public:
  // The first material, as it is shared with others; missing if there is none.
  Ref<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void SetSharedMaterial(Ref<Material> material);
  // The material, after replacing it by a copy that only this renderer uses, unless it is one already.
  const Ref<Material>& OwnMaterial(int index = 0);

  virtual Bounds WorldBounds() const = 0;
  // Whether a camera saw it, or may have seen its shadow, in the last frame that was drawn.
  bool IsVisible() const;

  // Only for frames that are rasterised, so this is the place for costly preparation.
  virtual void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) = 0;

  void OnEnable() override;
  void OnDisable() override { Delist(); }
  void OnLayerChanged() override;

  std::vector<Ref<Material>> materials;  // One for each sub-mesh; any more draw the last one again.
  PropertyBlock properties;              // Wins over the materials' values.
  ShadowCasting shadows = ShadowCasting::On;
  bool receive_shadows = true;
  int sorting_order = 0;  // Among transparent things a higher one is drawn later.

 protected:
  void EmitMesh(const Mesh& mesh, const Matrix4& matrix, FunctionRef<void(const Draw&)> emit) const;

 private:
  friend LodGroup;
  friend class Culler;

  std::vector<Ref<Material>> own_materials_;
  Handle<LodGroup> lod_group_;
  uint32_t lod_levels_ = 0;  // One bit for each level that shows it.
  int seen_frame_ = -2;
};

class MeshRenderer : public Renderer {
 public:
  // A new object that shows the mesh.
  static MeshRenderer& Create(Ref<Mesh> mesh, Ref<Material> material = {}, Handle<SceneObject> parent = {});

  Bounds WorldBounds() const override;
  void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) override;

  Ref<Mesh> mesh;
};

}  // namespace qx
