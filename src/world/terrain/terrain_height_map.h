#pragma once

#include "engine/assets/asset.h"
#include "engine/base/bytes.h"
#include "engine/math/vector.h"

namespace qx {

class BlobStream;

// A tile's heights and ground types, for every sampler that must be quick. Quads are split along the diagonal
// from (0, 0) to (1, 1). Positions are in client coordinates, and no sampler reads outside the arrays.
class TerrainHeightMap : public DataAsset {
 public:
  static constexpr int kTypesPerSide = 512, kTypesPerWord = 4;

  // Throws if the sizes do not fit together.
  static Ref<TerrainHeightMap> Decode(ByteView file);
  Bytes Encode();

  // Refreshes the derived values, after any of the fields has changed.
  void Init();

  // Off the tile: none, the position's own height, and that of the nearest edge.
  std::optional<float> TrySampleHeight(const Vector3& position) const;
  float SampleHeight(const Vector3& position) const { return TrySampleHeight(position).value_or(position.y); }
  float SampleHeight(float x, float z) const;
  // These take the sample at the quad's lower corner.
  float SampleHeightFast(const Vector3& position) const;
  float SampleHeightFastNotSafe(float x, float z) const;
  float SampleHeightAndFastNormal(float x, float z, Vector3& normal) const;

  Vector3 SampleNormalNormlized(const Vector3& position) const;
  Vector3 SampleNormalFast(const Vector3& position) const;  // Not of unit length.
  Vector3 SampleNormalNormalizedFast(float x, float z) const;

  // From 0 to 15; none off the tile.
  std::optional<int> SampleTerrainType(const Vector3& position) const;
  void SetTerrainType(int x, int z, int type);

  // Across the tile from 0 to 1, clamped. The three that follow take such coordinates, and know nothing of
  // the tile's position.
  Vector2 GetNormalizedTerrainPos(float x, float z) const;
  float GetInterpolatedHeight(float x, float y) const;
  float GetInterpolatedHeightFast(float x, float y) const;
  Vector3 GetInterpolatedNormal(float x, float y) const;

  // By sample.
  Vector3 CalculateNormalSobel(int x, int y) const;
  Vector3 CalculateNormalSobelNormalized(int x, int y) const;

  int HeightmapWidth = 0, HeightmapHeight = 0;
  Vector3 HeightmapScale = kOne;  // Metres for each step along x and z, and for each unit of a sample.
  Vector3 TerrainSize = kOne;
  Vector2 TerrainMinMaxY;
  std::vector<uint16_t> Heights;  // With z running fastest.
  std::vector<uint16_t> Types;    // With x running fastest, from the top bits of a word down.
  int TerrainX = 0, TerrainZ = 0;

  // The tile writes these: where it is now, where it is in server coordinates, and its id.
  Vector3 TerrainPosition, BaseTerrainPosition;
  int TerrainID = 0;

 private:
  void Transfer(BlobStream& stream);
  float Sample(int x, int z) const;
  Vector2 Across(float x, float z) const { return (Vector2(x, z) - XZ(TerrainPosition)) * inverse_size_; }
  Vector2Int SampleAt(float x, float z) const;

  Vector2 last_sample_{1, 1}, inverse_size_{1, 1}, metres_to_samples_{1, 1}, slope_scale_{1, 1};
};

}  // namespace qx
