#pragma once

#include "engine/base/block_pool.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/running.h"
#include "engine/scene/component.h"

namespace qx {

class LodGroup;
struct View;

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

// How culling learns that a renderer's bounds may have changed. A change of its object's pose always counts.
enum class BoundsWatch : uint8_t {
  EveryFrame,  // It cannot tell, so they are measured in every frame.
  Marked,      // The renderer calls MarkBoundsChanged.
  MeshBounds,  // A mesh renderer's: culling compares its mesh's bounds with those that it measured.
};

// What culling reads of each renderer in every frame, side by side in the order of Renderer::All(), so that a
// renderer that it passes over costs it a few bytes and not the renderer's and its object's cache lines.
struct CullSlot {
  Bounds bounds;      // The last that WorldBounds gave.
  uint8_t layer = 0;  // The object's.
  BoundsWatch watch = BoundsWatch::EveryFrame;
  bool measured = false;  // False once the bounds may have changed since.
  bool posed = false;  // A skinned mesh, which is posed before a camera that sees it, or its shadow, draws.
};

// One part of a mesh with what it is drawn with. It points to things that its maker keeps.
struct Draw {
  const Mesh* mesh;
  int sub_mesh;
  const Material* material;
  const PropertyBlock* block;
  std::span<const Matrix4> matrices;  // One for each instance.
  bool receive_shadows = true;
  // How this draw alone samples "_MainTex".
  SamplingOverride main_texture;
};

// Base of the components that cameras draw.
class Renderer : public Component, public Running<Renderer> {
 public:
  // A kind states how its bounds are watched. Constructors run on loading threads too, so this touches no
  // list.
  explicit Renderer(BoundsWatch watch = BoundsWatch::EveryFrame, bool posed = false)
      : bounds_watch_(watch), posed_(posed) {}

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
  void OnDisable() override;
  void OnLayerChanged() override;
  void OnPoseChanged() override;

 private:
  // The last frame in which a camera saw it, or may have seen its shadow. First of its fields, beside the
  // flags that IsVisible reads with it.
  int seen_frame_ = -2;

 public:
  // One for each sub-mesh; any more draw the last one again. Its room comes from the pool, so that copies
  // and tiles that come and go take none from the heap.
  PoolVector<Ref<Material>> materials;
  PropertyBlock properties;  // Wins over the materials' values.
  bool receive_shadows = true;
  int sorting_order = 0;  // Among transparent things a higher one is drawn later.

 protected:
  void EmitMesh(const Mesh& mesh, const Matrix4& matrix, FunctionRef<void(const Draw&)> emit) const;

  // For BoundsWatch::Marked: WorldBounds may give another answer than it last gave.
  void MarkBoundsChanged();

 private:
  friend LodGroup;
  friend class Culler;

  // Those of All(), in the same order.
  static std::vector<CullSlot>& CullSlots();
  // One bit for each layer that a running renderer is on.
  static uint32_t LayersInUse();

  std::vector<Ref<Material>> own_materials_;
  BoundsWatch bounds_watch_;
  bool posed_;               // For CullSlot::posed.
  uint32_t lod_levels_ = 0;  // One bit for each level that shows it.
  Handle<LodGroup> lod_group_;

 public:
  // Last, with what culling reads of the renderer, next to the first fields of its kind, which measuring
  // reads.
  ShadowCasting shadows = ShadowCasting::On;
};

class MeshRenderer : public Renderer {
 public:
  // A new object that shows the mesh.
  static MeshRenderer& Create(Ref<Mesh> mesh, Ref<Material> material = {}, Handle<SceneObject> parent = {});

  MeshRenderer() : Renderer(BoundsWatch::MeshBounds) {}

  Bounds WorldBounds() const override;
  void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) override;

  Ref<Mesh> mesh;

 private:
  friend class Culler;

  // Whether the mesh's bounds, whichever mesh it is, have changed since the last call. Culling calls it in
  // every frame without reading the renderer's type, which lies in a line of its own.
  bool MeshBoundsChanged();

  Bounds measured_mesh_bounds_;
};

}  // namespace qx
