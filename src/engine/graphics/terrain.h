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
  struct Level {
    float error = 0;  // Metres.
    Ref<Mesh> mesh;
  };
  struct Patch {
    Vector2Int corner;
    Bounds bounds;
    std::vector<Level> levels;
  };

  void CutIntoPatches();
  size_t LevelFor(const Patch& patch, float distance, const View& view) const;

  Ref<TerrainData> patched_;
  uint32_t patched_heights_ = 0;  // The heights' version when they were cut.
  std::vector<Patch> patches_;
};

}  // namespace qx
