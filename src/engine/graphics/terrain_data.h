#pragma once

#include "engine/assets/asset.h"
#include "engine/math/geometry.h"

namespace qx {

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
  const Bounds& GetBounds() const { return bounds_; }
  bool HasHoles() const { return !holes_.empty(); }

  // By grid coordinates, which are clamped.
  Vector3 PointAt(int x, int z) const;
  Vector3 NormalAt(int x, int z) const;
  bool IsHole(int x, int z) const;
  // In metres, on the triangles.
  float SampleHeight(float x, float z) const;

 private:
  int resolution_;
  Vector3 size_;
  std::vector<float> heights_;
  std::vector<bool> holes_;
  Bounds bounds_;
};

}  // namespace qx
