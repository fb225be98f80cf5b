#pragma once

#include "render/instances/batching/instance_buffer.h"
#include "render/instances/instance_style.h"

namespace qx {

class AssetInstanceBatcher;
class GameAssetInstances;
class GameAssetLayerCell;
class InstanceColliders;
class TerrainHeightMap;
struct GameAssetLayerItems;
struct HexagonCellInfo;

struct InstanceCounts {
  int examined = 0, drawn = 0;
  int shadows_examined = 0, shadows_drawn = 0;
  int colliders = 0;
};

// Turns the placed instances of one asset into instanced draws. The render task fills it, and in the next
// frame the main thread prepares, draws and clears it. A new one fills nothing until it has been prepared.
class LayerInstanceBatcher {
 public:
  static constexpr int kSlotCount = 5;  // The three levels of detail and the two of shadows, as in EViewLOD.

  // One sixth of one cell.
  struct Arc {
    int index;
    const TerrainHeightMap& ground;
    const GameAssetInstances& tile;
    const GameAssetLayerCell& cell;
    const GameAssetLayerItems& item;
  };

  LayerInstanceBatcher(int32_t asset_guid, AssetInstanceBatcher& owner)
      : AssetGUID(asset_guid), owner_(owner) {}
  ~LayerInstanceBatcher() { ClearLayerInstanceBatcher(); }

  // The render task's.

  // Asset_MAX until it has been prepared.
  AssetType Type() const { return fill_.type; }
  // The cell's level of detail for this asset, given the one for its kind.
  EViewLOD ProcessCellOverrideLOD(const TerrainHeightMap& ground, const GameAssetLayerCell& cell,
                                  const HexagonCellInfo& hexagon, EViewLOD of_its_kind) const;
  void FillLayerInstanceBatcher(const Arc& arc, const HexagonCellInfo& hexagon, EViewLOD cell_lod);

  // The main thread's, between tasks.

  // Takes up the settings for this frame's draw and the next fill, and hands on the colliders of the last.
  void PreRenderInstanceBatcher(InstanceColliders& colliders, float delta, int frame);
  void RenderInstanceBatcher();
  void ClearLayerInstanceBatcher();

  // Null unless it has been prepared in this frame.
  const InstanceStyle* Style() const { return fill_.enabled ? &style_ : nullptr; }
  const InstanceCounts& Counts() const { return counts_; }
  // One for each draw.
  std::span<const std::unique_ptr<AssetInstanceBuffer>> Buffers(EViewLOD slot) const {
    return InstanceLODBuffers[static_cast<size_t>(slot)];
  }

  const int32_t AssetGUID;

 private:
  class GrassFill;
  class SolidFill;

  // What the fill needs besides the asset's record, copied where the main thread cannot change it.
  struct FillSettings {
    bool enabled = false;
    AssetType type = AssetType::Asset_MAX;
    int frame = 0;
    int fade_step = 0;  // Hundredths a frame.
    bool lod_fade = false, distance_fade = false;
    float mesh_radius = 0, disc_radius = 0;
    Vector3 lod_distances, lod_distances2;
    std::array<bool, kSlotCount> drawable{};
    bool cast_shadow = false;
    float full_shadow_distance2 = 0, shadow_distance2 = 0;
    bool colliders = false;
    float collider_distance2 = 0;
    Vector3 eye;  // Grass on ground that faces away from here is left out.
    float wave_frequency = 0;
  };

  void FillGrassInstance(const Arc& arc);
  void FillTreesOrObjects(const Arc& arc);
  bool IsDrawable(EViewLOD slot) const {
    return slot < EViewLOD::InVisible && fill_.drawable[static_cast<size_t>(slot)];
  }
  // A buffer of the slot that is not full.
  AssetInstanceBuffer& PrepearInstanceBuffers(EViewLOD slot) {
    auto& buffers = InstanceLODBuffers[static_cast<size_t>(slot)];
    if (buffers.empty() || buffers.back()->IsFull())
      buffers.push_back(AssetInstanceBufferPool::GetNewMatrixList(slot, MaxCountPerCell));
    return *buffers.back();
  }

  void UpdateDistances();
  void FillMaterialPropertyParameters(float delta);
  void RenderInstances(EViewLOD slot, int layer, const Ref<Mesh>& mesh, const Ref<Material>& material);

  AssetInstanceBatcher& owner_;
  InstanceStyle style_;
  std::array<Ref<Material>, 3> lod_materials_;
  FillSettings fill_;

  std::array<std::vector<std::unique_ptr<AssetInstanceBuffer>>, kSlotCount> InstanceLODBuffers;
  std::vector<InstancePlacement> CachedColliders;
  InstanceCounts counts_;
  int MaxCountPerCell = 0;  // Sizes new buffers.

  float CachedSpeedTime = 0;   // The wind's phase.
  float PlayerMovingTime = 0;  // Rises to 1 while the player moves.
};

}  // namespace qx
