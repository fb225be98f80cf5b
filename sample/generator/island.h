#pragma once

#include "engine/base/numbers.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"

// The sample's island as plain functions of the server's x and z, for the generators and for the server.
namespace qx::island {

constexpr const char* kMapName = "Island";
constexpr float kTileSize = 1250;
constexpr int kTiles = 7;  // A side, from tile (0, 0).
// Only these tiles hold land. Around them lies a flat sea bed.
inline const Vector2Int kFirstLandTile{1, 2}, kLastLandTile{4, 4};
constexpr int kLandCells = 256;  // A side of a tile's height grid.

constexpr float kSeaLevel = 7;
inline const Vector3 kSpawn{3100.5f, 12, 4400.25f};

// The level meadow that holds the spawn point, the movement course and the buildings.
inline const Vector2 kMeadow{3118, 4385};
constexpr float kMeadowRadius = 62;
inline const Vector3 kCourse{3143, 12, 4378}, kHut{3122, 12, 4428}, kCamp{3078, 12, 4372};
constexpr int kCampArea = 1;  // The id by which the scripts name the camp's area.
// A lone pine by the spawn point, which the server makes into a world object so that it can be felled.
inline const Vector2 kLoggingPine{3106.5f, 4409.25f};

// In the order of the splat layers.
enum class Ground { Grass, Sand, Rock, Forest };

inline bool IsLandTile(int x, int z) {
  return x >= kFirstLandTile.x && x <= kLastLandTile.x && z >= kFirstLandTile.y && z <= kLastLandTile.y;
}

// From 0 at `from` to 1 at `to`, smoothly.
inline float Ramp(float from, float to, float value) {
  return SmoothStep(0, 1, InverseLerp(from, to, value));
}

// Smooth noise from -1 to 1, with features about `size` metres across.
inline float Noise(Vector2 at, float size, uint32_t seed) {
  const auto corner = [seed](uint32_t x, uint32_t z) {
    uint32_t hash = x * 0x9E3779B1u ^ z * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    return static_cast<float>((hash ^ hash >> 13) * 0x297A2D39u >> 8) / 0x800000 - 1;
  };
  // Turned against the axes, which hides the lattice.
  at = Vector2(0.8f * at.x + 0.6f * at.y, 0.8f * at.y - 0.6f * at.x + 8000) / size;
  const int x = static_cast<int>(at.x), z = static_cast<int>(at.y);
  const float u = at.x - static_cast<float>(x), v = at.y - static_cast<float>(z);
  return SmoothStep(SmoothStep(corner(x, z), corner(x + 1, z), u),
                    SmoothStep(corner(x, z + 1), corner(x + 1, z + 1), u), v);
}

// Roughly the metres to the shore; negative at sea. The outline is an oval, with a bay that ends at the
// meadow.
inline float Inland(const Vector2& at) {
  const float oval = (1 - Length((at - Vector2(3750, 4350)) / Vector2(2150, 1500))) * 1500;
  const Vector2 head(2985, 4565), mouth(2350, 5900);
  const float along = Clamp01(Dot(at - head, mouth - head) / SqrLength(mouth - head));
  const float bay = Distance(at, Lerp(head, mouth, along)) - Lerp(145, 420, along);
  const float wild = Ramp(100, 500, Distance(at, kMeadow));
  return std::min(oval, bay) + Noise(at, 420, 1) * 90 * wild + Noise(at, 70, 2) * (7 + 14 * wild);
}

// The smooth surface that the tiles sample.
inline float ShapeAt(const Vector2& at) {
  const float inland = Inland(at);
  if (inland < 0) return kSeaLevel * (1 - Clamp01(-inland / 55));

  // Hills that frame the view from the spawn point.
  static constexpr struct {
    float x, z, radius, height;
  } kPeaks[] = {{3400, 4900, 400, 105}, {2560, 4520, 330, 70}, {3900, 4250, 620, 130}, {3050, 3750, 520, 85}};
  float hills = 34 * Ramp(-0.5f, 1, Noise(at, 520, 3));
  for (const auto& [x, z, radius, height] : kPeaks) hills += height * Ramp(radius, 0, Distance(at, {x, z}));
  hills *= 1.05f - 0.32f * std::abs(Noise(at, 170, 4)) - 0.09f * std::abs(Noise(at, 55, 5));

  const float from_meadow = Distance(at, kMeadow);
  const float beach = (kSpawn.y - kSeaLevel) * Clamp01(inland / 34);
  const float relief = hills * Ramp(10, 190, inland) * Ramp(kMeadowRadius, 260, from_meadow) +
                       (1 + Noise(at, 38, 6)) * 1.1f * Ramp(20, 70, inland);
  return Lerp(kSpawn.y, kSeaLevel + beach + relief, Ramp(kMeadowRadius, kMeadowRadius + 25, from_meadow));
}

// The ground as it is drawn and walked on: the triangles of the tiles' grid.
inline float HeightAt(float x, float z) {
  constexpr float kStep = kTileSize / kLandCells;
  const Vector2 cell = glm::floor(Vector2(x, z) / kStep), within = Vector2(x, z) / kStep - cell;
  const float first = ShapeAt(cell * kStep), last = ShapeAt((cell + 1.0f) * kStep);
  const float side = ShapeAt((cell + (within.x > within.y ? Vector2(1, 0) : Vector2(0, 1))) * kStep);
  return first + (side - first) * std::max(within.x, within.y) + (last - side) * std::min(within.x, within.y);
}

// The share of each kind of ground. `slope` is the rise for each metre.
inline Vector4 GroundMix(const Vector2& at, float height, float slope) {
  const float patches = Noise(at, 14, 7);
  const float sand = Ramp(kSeaLevel + 3.2f, kSeaLevel + 2.2f, height + patches * 0.5f);
  const float rock = (1 - sand) * std::max(Ramp(0.5f, 0.7f, slope + patches * 0.1f), Ramp(105, 130, height));
  const float woods = Ramp(-0.05f, 0.25f, Noise(at, 150, 8) + patches * 0.15f) *
                      Ramp(kMeadowRadius, kMeadowRadius + 30, Distance(at, kMeadow));
  const float green = 1 - sand - rock;
  return {green * (1 - woods), sand, rock, green * woods};
}

inline Ground Strongest(const Vector4& mix) {
  return static_cast<Ground>(std::max_element(&mix.x, &mix.x + 4) - &mix.x);
}

// The sea bed is sand.
inline Ground GroundAt(float x, float z) {
  const float height = ShapeAt({x, z});
  const Vector2 rise(ShapeAt({x + 2, z}) - height, ShapeAt({x, z + 2}) - height);
  return Strongest(GroundMix({x, z}, height, Length(rise) / 2));
}

// Where nothing may grow or lie.
inline bool IsBuiltOn(float x, float z) {
  const auto within = [&](const Vector3& place, float reach) {
    return std::abs(x - place.x) < reach && std::abs(z - place.z) < reach;
  };
  return within(kCourse, 23) || within(kHut, 6) || within(kCamp, 9);
}

}  // namespace qx::island
