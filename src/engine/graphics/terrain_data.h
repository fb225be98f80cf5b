#pragma once

#include "engine/assets/asset.h"
#include "engine/math/geometry.h"

namespace qx {

class Template;

// Something small that grows over a terrain in numbers, such as a kind of grass.
struct DetailPrototype {
  Ref<Template> prototype;          // What grows; none if the tools did not say.
  float noise_spread = 0.1f;        // How much noise varies the counts, from 0 to 1.
  bool use_prototype_mesh = false;  // Whether the prototype's mesh is drawn, rather than a flat texture.
};

// A square grid of heights whose corner is at the origin, from "*.terrain.asset.bytes". Each cell is split
// along the diagonal from its corner (x, z) to (x + 1, z + 1).
class TerrainData : public Asset {
 public:
  // Heights run from 0 to 1 of size.y, in rows along x. Holes are none, or one for each cell. Throws unless
  // the resolution is a power of two plus one.
  TerrainData(int resolution, const Vector3& size, std::vector<float> heights, std::vector<bool> holes = {});

  static Ref<TerrainData> Decode(ByteView file);
  // Heights are stored in 16 bits.
  Bytes Encode() const;

  int Resolution() const { return resolution_; }
  const Vector3& Size() const { return size_; }
  const std::vector<float>& Heights() const { return heights_; }
  // In the same rows. Throws unless they fill the grid. Rises with each change of the heights.
  void SetHeights(std::vector<float> heights);
  uint32_t HeightsVersion() const { return heights_version_; }
  const Bounds& GetBounds() const { return bounds_; }
  bool HasHoles() const { return !holes_.empty(); }

  // By grid coordinates, which are clamped.
  Vector3 PointAt(int x, int z) const;
  Vector3 NormalAt(int x, int z) const;
  bool IsHole(int x, int z) const;
  // In metres, on the triangles.
  float SampleHeight(float x, float z) const;

  // Details are counted in the cells of their own square grid over the terrain, one layer of counts for each
  // prototype. They are for the tools that author the ground, and are not stored in the file.
  int DetailResolution() const { return detail_resolution_; }
  // Every layer starts again at zero. Throws on a resolution below 0 or above that of the heights' limit.
  void SetDetailResolution(int resolution);
  // Gives each prototype a layer, zeroed if it is new, and drops the layers beyond the last prototype.
  void RefreshPrototypes();
  int DetailLayerCount() const { return static_cast<int>(detail_layers_.size()); }
  // The count of row i and column j is at i * DetailResolution() + j. Both throw for a layer that is not
  // there, and the second also for counts that do not fill the grid.
  const std::vector<int32_t>& GetDetailLayer(int layer) const;
  void SetDetailLayer(int layer, std::vector<int32_t> counts);

  std::vector<DetailPrototype> detail_prototypes;

 private:
  int resolution_;
  Vector3 size_;
  std::vector<float> heights_;
  uint32_t heights_version_ = 0;
  std::vector<bool> holes_;
  Bounds bounds_;
  int detail_resolution_ = 0;
  std::vector<std::vector<int32_t>> detail_layers_;
};

}  // namespace qx
