#pragma once

#include "engine/graphics/renderer.h"
#include "engine/graphics/terrain_data.h"

namespace qx {

// Draws a TerrainData from its object's position, neither turned nor scaled. It is cut into square patches,
// each as coarse as the pixel error allows. Without a material it uses the "terrain" shader; the splat
// control maps usually go into `properties`.
class Terrain : public Renderer {
 public:
  // The ground's height in the world, below or above a world position.
  float SampleHeight(const Vector3& position) const;

  Bounds WorldBounds() const override;
  void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) override;

  Ref<TerrainData> data;
  float pixel_error = 5;  // How far a coarse surface may appear to lie from the true one.
  int finest_level = 0;   // Each level above 0 halves the finest grid that is drawn.

 private:
  // Level n takes every 2^n-th point, down to one in sixteen.
  static constexpr size_t kMostLevels = 5;
  // What choosing a patch's level reads, side by side for all patches: each view looks at every patch, and a
  // list of levels apart from its patch would be one more line to fetch for each.
  struct Patch {
    Vector2Int corner;
    Bounds bounds;
    std::array<float, kMostLevels> errors{};  // Metres, of each level.
    uint32_t levels = 0;
  };

  void CutIntoPatches();
  size_t LevelFor(const Patch& patch, float distance, const View& view) const;

  Ref<TerrainData> patched_;
  uint32_t patched_heights_ = 0;  // The heights' version when they were cut.
  std::vector<Patch> patches_;
  // Each patch's meshes, kMostLevels to a patch in the order of the patches, made when first drawn.
  std::vector<Ref<Mesh>> meshes_;
  // Of one view, the patches that it sees, each with the index of its mesh: room for them all.
  std::vector<size_t> seen_;
};

}  // namespace qx
