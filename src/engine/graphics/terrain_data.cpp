/*
 * Keeps a square grid of heights and turns it into points, normals and heights in metres, and into
 * a file and back. Decode checks only what it needs to read the bytes and leaves the rest to the
 * constructor. The bounds follow the heights at each change, and the version rises so that a
 * Terrain knows to cut its patches again. Detail layers form a grid of their own, all at one
 * resolution.
 */
#include "engine/graphics/terrain_data.h"

#include "engine/assets/template.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

constexpr int kMaxResolution = 4097;
constexpr float kHeightSteps = 65535;

// Then come the heights, and one byte for each cell if there are holes.
struct FileHeader {
  // The struct is copied to and from the file as raw bytes, so the order and types of its fields
  // are the file format.
  std::array<char, 4> mark{'Q', 'X', 'T', '1'};
  int32_t resolution = 0;
  Vector3 size;
};

size_t Square(int side) { return static_cast<size_t>(side) * side; }

void CheckResolution(int resolution) {
  // 513 passes, as 512 has a single bit set; 512 fails, as 511 has nine.
  if (resolution < 2 || resolution > kMaxResolution || !std::has_single_bit<uint32_t>(resolution - 1))
    throw Error("a terrain cannot have {} heights a side", resolution);
}

}  // namespace

QX_TYPE(TerrainData, Asset) {}

TerrainData::TerrainData(int resolution, const Vector3& size, std::vector<float> heights,
                         std::vector<bool> holes)
    : resolution_(resolution), size_(size), heights_(std::move(heights)), holes_(std::move(holes)) {
  CheckResolution(resolution);
  if (!IsFinite(size) || size.x <= 0 || size.z <= 0) throw Error("a terrain cannot have the size {}", size);
  if (heights_.size() != Square(resolution) || (HasHoles() && holes_.size() != Square(resolution - 1)))
    throw Error("a terrain's heights or holes do not match its resolution");
  const auto [low, high] = std::ranges::minmax(heights_);
  bounds_ = Bounds::FromMinMax({0, low * size.y, 0}, {size.x, high * size.y, size.z});
}

void TerrainData::SetHeights(std::vector<float> heights) {
  if (heights.size() != heights_.size())
    throw Error("{} heights do not fill a terrain's grid", heights.size());
  heights_ = std::move(heights);
  const auto [low, high] = std::ranges::minmax(heights_);
  bounds_ = Bounds::FromMinMax({0, low * size_.y, 0}, {size_.x, high * size_.y, size_.z});
  ++heights_version_;
}

Ref<TerrainData> TerrainData::Decode(ByteView file) {
  FileHeader header;
  if (file.size() < sizeof header || !std::ranges::equal(file.first(4), header.mark))
    throw Error("this is no terrain");
  std::memcpy(static_cast<void*>(&header), file.data(), sizeof header);
  CheckResolution(header.resolution);
  file = file.subspan(sizeof header);
  if (file.size() < 2 * Square(header.resolution)) throw Error("the terrain is cut short");
  std::vector<float> heights(Square(header.resolution));
  // Low byte first: the bytes 00 and 80 in hex give 32768, or about 0.500008.
  for (size_t i = 0; i < heights.size(); ++i)
    heights[i] = static_cast<float>(file[2 * i] | file[2 * i + 1] << 8) / kHeightSteps;
  file = file.subspan(2 * heights.size());
  // What remains is the holes: nothing means none, and any length other than one byte a cell makes
  // the constructor throw.
  return MakeAsset<TerrainData>(header.resolution, header.size, std::move(heights),
                                std::vector<bool>(file.begin(), file.end()));
}

Bytes TerrainData::Encode() const {
  const FileHeader header{.resolution = resolution_, .size = size_};
  Bytes file(sizeof header);
  std::memcpy(file.data(), &header, sizeof header);
  for (const float height : heights_) {
    // 0.25 becomes 16384, stored as 00 40 in hex, and reads back as about 0.250004.
    const auto steps = RoundToInt<uint16_t>(height * kHeightSteps);
    file.insert(file.end(), {static_cast<uint8_t>(steps), static_cast<uint8_t>(steps >> 8)});
  }
  file.insert(file.end(), holes_.begin(), holes_.end());
  return file;
}

Vector3 TerrainData::PointAt(int x, int z) const {
  const int cells = resolution_ - 1;
  x = Clamp(x, 0, cells);
  z = Clamp(z, 0, cells);
  // In a grid of 5 a side and 100 metres wide, x = 2 lies at 2 / 4 * 100 = 50 metres.
  return Vector3(x, heights_[z * resolution_ + x], z) / Vector3(cells, 1, cells) * size_;
}

Vector3 TerrainData::NormalAt(int x, int z) const {
  // At a border the clamping shortens the span to one cell, which still gives a slope. Z crossed
  // with x points up; the other order would point down.
  return Normalized(Cross(PointAt(x, z + 1) - PointAt(x, z - 1), PointAt(x + 1, z) - PointAt(x - 1, z)));
}

bool TerrainData::IsHole(int x, int z) const {
  const int cells = resolution_ - 1;
  // There is one cell fewer than points a side, so the clamp and the row length differ from those
  // of PointAt.
  return HasHoles() && holes_[Clamp(z, 0, cells - 1) * cells + Clamp(x, 0, cells - 1)];
}

float TerrainData::SampleHeight(float x, float z) const {
  const Vector2 at =
      Vector2(Clamp01(x / size_.x), Clamp01(z / size_.z)) * static_cast<float>(resolution_ - 1);
  const Vector2Int cell(FloorToInt(at.x), FloorToInt(at.y));
  const Vector2 within = at - Vector2(cell);
  const float first = PointAt(cell.x, cell.y).y, last = PointAt(cell.x + 1, cell.y + 1).y;
  const float side = within.x > within.y ? PointAt(cell.x + 1, cell.y).y : PointAt(cell.x, cell.y + 1).y;
  // Goes along the longer way first, then the shorter. With within at (0.75, 0.25), first 0, side
  // 4 and last 8, that is 4 * 0.75 + 4 * 0.25 = 4.
  return first + (side - first) * std::max(within.x, within.y) + (last - side) * std::min(within.x, within.y);
}

void TerrainData::SetDetailResolution(int resolution) {
  if (resolution < 0 || resolution > kMaxResolution)
    throw Error("a terrain cannot have {} details a side", resolution);
  detail_resolution_ = resolution;
  for (std::vector<int32_t>& layer : detail_layers_) layer.assign(Square(resolution), 0);
}

void TerrainData::RefreshPrototypes() {
  // Layers are matched by index alone: counts stay at their index when the prototypes change
  // places.
  detail_layers_.resize(detail_prototypes.size(), std::vector<int32_t>(Square(detail_resolution_)));
}

const std::vector<int32_t>& TerrainData::GetDetailLayer(int layer) const {
  if (!HasIndex(detail_layers_, layer)) throw Error("the terrain has no detail layer {}", layer);
  return detail_layers_[layer];
}

void TerrainData::SetDetailLayer(int layer, std::vector<int32_t> counts) {
  if (!HasIndex(detail_layers_, layer)) throw Error("the terrain has no detail layer {}", layer);
  if (counts.size() != Square(detail_resolution_))
    throw Error("{} details do not fill a grid of {} a side", counts.size(), detail_resolution_);
  detail_layers_[layer] = std::move(counts);
}

}  // namespace qx
