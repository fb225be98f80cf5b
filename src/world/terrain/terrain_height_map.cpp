/*
 * Reads and writes a tile's height map, and answers queries for height, normal and ground type. A
 * position is turned either into 0 to 1 across the tile or straight into a sample index, with
 * factors that Init derives from the sizes. TerrainPosition is read at each query, so moving a
 * tile needs no new Init, while changing a size or scale does.
 */
#include "world/terrain/terrain_height_map.h"

#include "engine/base/numbers.h"
#include "engine/reflection/declare.h"
#include "world/tilescene/blob_stream.h"

namespace qx {
namespace {

// Matches the weight of the differences below: on a ramp of one unit per sample, weights of 4
// across two samples give 8.
constexpr float kKernelWeight = 8;

bool IsOnTile(const Vector2& across) {
  return across.x >= 0 && across.x <= 1 && across.y >= 0 && across.y <= 1;
}

// The word of a ground type, and how far up in it the type lies.
std::pair<size_t, int> PlaceOfType(int x, int z) {
  // For x = 5, z = 0 the word is 1 and the shift 4 * (3 - 1) = 8. A row fills whole words, so x
  // alone gives the place within one.
  constexpr int kPerWord = TerrainHeightMap::kTypesPerWord;
  return {(z * TerrainHeightMap::kTypesPerSide + x) / kPerWord, 4 * (kPerWord - 1 - x % kPerWord)};
}

}  // namespace

QX_TYPE(TerrainHeightMap, DataAsset) {}

// Decode and Encode both run this, so the order here is the file's layout. The tile's position and
// id are not stored.
void TerrainHeightMap::Transfer(BlobStream& stream) {
  stream(HeightmapWidth, HeightmapHeight, HeightmapScale, TerrainSize, TerrainMinMaxY, TerrainX, TerrainZ);
  stream.Array(Heights);
  stream.Array(Types);
}

Ref<TerrainHeightMap> TerrainHeightMap::Decode(ByteView file) {
  const auto map = MakeAsset<TerrainHeightMap>();
  BlobStream stream(file);
  map->Transfer(stream);
  // Widened so that the product cannot overflow: 65536 by 65536 does not fit an int.
  const int64_t width = map->HeightmapWidth, height = map->HeightmapHeight;
  if (width < 1 || height < 1 || std::ssize(map->Heights) < width * height)
    throw Error("a height map of {} by {} cannot have {} samples", width, height, map->Heights.size());
  // Init divides by the size and the scale, so a zero in them shows up only afterwards, as an
  // infinity or NaN.
  map->Init();
  if (!IsFinite(map->HeightmapScale) || !IsFinite(map->metres_to_samples_) || !IsFinite(map->slope_scale_))
    throw Error("a height map cannot have the size {} and scale {}", map->TerrainSize, map->HeightmapScale);
  return map;
}

Bytes TerrainHeightMap::Encode() {
  BlobStream stream;
  Transfer(stream);
  return stream.TakeBytes();
}

void TerrainHeightMap::Init() {
  // 0 to 1 spans the steps between samples, one fewer than the samples: 513 samples make 512
  // steps.
  last_sample_ = Vector2(HeightmapWidth - 1, HeightmapHeight - 1);
  inverse_size_ = 1.0f / XZ(TerrainSize);
  metres_to_samples_ = last_sample_ / XZ(TerrainSize);
  slope_scale_ = HeightmapScale.y / XZ(HeightmapScale);
}

float TerrainHeightMap::Sample(int x, int z) const {
  // With 513 samples along z, (2, 3) is at 2 * 513 + 3 = 1029. Clamping lets callers ask for
  // neighbours beyond the border.
  const int index = Clamp(x, 0, HeightmapWidth - 1) * HeightmapHeight + Clamp(z, 0, HeightmapHeight - 1);
  return HasIndex(Heights, index) ? Heights[index] : 0;
}

Vector2Int TerrainHeightMap::SampleAt(float x, float z) const {
  const Vector2 at = (Vector2(x, z) - XZ(TerrainPosition)) * metres_to_samples_;
  return {Clamp(TruncateToInt(at.x), 0, HeightmapWidth - 1),
          Clamp(TruncateToInt(at.y), 0, HeightmapHeight - 1)};
}

Vector2 TerrainHeightMap::GetNormalizedTerrainPos(float x, float z) const {
  return glm::clamp(Across(x, z), 0.0f, 1.0f);
}

float TerrainHeightMap::GetInterpolatedHeight(float x, float y) const {
  const Vector2 at = Vector2(x, y) * last_sample_;
  // At the far edge the fraction is 0 and the next sample clamps to the last one, so 1 is a valid
  // coordinate.
  const int ix = TruncateToInt(at.x), iz = TruncateToInt(at.y);
  const Vector2 d = at - Vector2(ix, iz);
  const float first = Sample(ix, iz), last = Sample(ix + 1, iz + 1);
  // The larger fraction picks the triangle. With first 10, side 20, last 40 and d = (0.75, 0.25),
  // the height is 10 + 7.5 + 5 = 22.5, before scaling.
  const float side = d.x > d.y ? Sample(ix + 1, iz) : Sample(ix, iz + 1);
  return HeightmapScale.y *
         (first + std::max(d.x, d.y) * (side - first) + std::min(d.x, d.y) * (last - side));
}

float TerrainHeightMap::GetInterpolatedHeightFast(float x, float y) const {
  return HeightmapScale.y * Sample(TruncateToInt(x * last_sample_.x), TruncateToInt(y * last_sample_.y));
}

std::optional<float> TerrainHeightMap::TrySampleHeight(const Vector3& position) const {
  if (!IsOnTile(Across(position.x, position.z))) return std::nullopt;
  return SampleHeight(position.x, position.z);
}

float TerrainHeightMap::SampleHeight(float x, float z) const {
  const Vector2 at = GetNormalizedTerrainPos(x, z);
  return GetInterpolatedHeight(at.x, at.y) + TerrainPosition.y;
}

float TerrainHeightMap::SampleHeightFast(const Vector3& position) const {
  const Vector2 at = GetNormalizedTerrainPos(position.x, position.z);
  return GetInterpolatedHeightFast(at.x, at.y) + TerrainPosition.y;
}

float TerrainHeightMap::SampleHeightFastNotSafe(float x, float z) const {
  // Skips the 0 to 1 coordinates; SampleAt still clamps to the edge samples.
  const Vector2Int at = SampleAt(x, z);
  return HeightmapScale.y * Sample(at.x, at.y) + TerrainPosition.y;
}

float TerrainHeightMap::SampleHeightAndFastNormal(float x, float z, Vector3& normal) const {
  // The normal is that of a single sample, while the height is interpolated, so the normal stays
  // the same across a quad.
  normal = SampleNormalNormalizedFast(x, z);
  return SampleHeight(x, z);
}

Vector3 TerrainHeightMap::CalculateNormalSobel(int x, int y) const {
  x = Clamp(x, 0, HeightmapWidth - 1);
  y = Clamp(y, 0, HeightmapHeight - 1);
  const auto s = [&](int dx, int dz) { return Sample(x + dx, y + dz); };
  const float gx = 2 * s(1, 0) + s(1, -1) + s(1, 1) - 2 * s(-1, 0) - s(-1, -1) - s(-1, 1);
  // Lopsided: it takes one corner twice and never the one beside it. Placed content leans by this normal.
  const float gz = 2 * s(0, 1) + 2 * s(-1, 1) - 2 * s(0, -1) - s(-1, -1) - s(1, -1);
  return {-gx * slope_scale_.x, kKernelWeight, -gz * slope_scale_.y};
}

Vector3 TerrainHeightMap::CalculateNormalSobelNormalized(int x, int y) const {
  const Vector3 normal = CalculateNormalSobel(x, y);
  // The y of 8 already keeps the length from zero; the small term leaves the result a hair under
  // unit length.
  return normal / std::sqrt(SqrLength(normal) + 0.0001f);
}

Vector3 TerrainHeightMap::GetInterpolatedNormal(float x, float y) const {
  const Vector2 at = Vector2(x, y) * last_sample_;
  const int ix = TruncateToInt(at.x), iz = TruncateToInt(at.y);
  const Vector2 d = at - Vector2(ix, iz);
  // Blends the four corners' raw normals and normalizes once at the end, so steeper corners weigh
  // more.
  const auto row = [&](int z) {
    return Lerp(CalculateNormalSobel(ix, z), CalculateNormalSobel(ix + 1, z), d.x);
  };
  return Normalized(Lerp(row(iz), row(iz + 1), d.y));
}

Vector3 TerrainHeightMap::SampleNormalNormlized(const Vector3& position) const {
  const Vector2 at = GetNormalizedTerrainPos(position.x, position.z);
  return GetInterpolatedNormal(at.x, at.y);
}

Vector3 TerrainHeightMap::SampleNormalFast(const Vector3& position) const {
  const Vector2Int at = SampleAt(position.x, position.z);
  return CalculateNormalSobel(at.x, at.y);
}

Vector3 TerrainHeightMap::SampleNormalNormalizedFast(float x, float z) const {
  return Normalized(SampleNormalFast({x, 0, z}));
}

std::optional<int> TerrainHeightMap::SampleTerrainType(const Vector3& position) const {
  const Vector2 at = Across(position.x, position.z);
  if (!IsOnTile(at)) return std::nullopt;
  // The far edge lands on cell 511, the last one.
  const Vector2Int cell(at * static_cast<float>(kTypesPerSide - 1));
  const auto [word, shift] = PlaceOfType(cell.x, cell.y);
  // Decode does not check the length of Types, so a word beyond its end gives none.
  return word < Types.size() ? std::optional(Types[word] >> shift & 0xF) : std::nullopt;
}

void TerrainHeightMap::SetTerrainType(int x, int z, int type) {
  // Makes room on first use: new words are zero, and those already there keep their types.
  Types.resize(kTypesPerSide * kTypesPerSide / kTypesPerWord);
  const auto [word, shift] = PlaceOfType(x, z);
  // Clears the four bits, then sets them: type 3 at x = 1 has shift 8 and turns 0x1234 into
  // 0x1334. Only the low four bits of the type count.
  Types.at(word) = static_cast<uint16_t>((Types.at(word) & ~(0xF << shift)) | (type & 0xF) << shift);
}

}  // namespace qx
