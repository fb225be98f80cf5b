/*
 * Draws random numbers, directions and points, and computes smooth noise. The shape functions take
 * their draws from the Rand passed in, so results repeat for the same seed and order of calls, and
 * an added or moved draw changes what follows. The noise uses no Rand: it hashes grid cells
 * through a fixed table.
 */
#include "core/util/rand.h"

#include "engine/base/numbers.h"

namespace qx {
namespace {

float SignedDraw(Rand& r) { return FRandom::RangedRandom(r, -1.0f, 1.0f); }

// clang-format off
constexpr uint8_t kPermutation[256] = {
    151,160,137,91,90,15,131,13,201,95,96,53,194,233,7,225,140,36,103,30,69,142,8,99,37,240,21,10,23,190,6,148,
    247,120,234,75,0,26,197,62,94,252,219,203,117,35,11,32,57,177,33,88,237,149,56,87,174,20,125,136,171,168,68,175,
    74,165,71,134,139,48,27,166,77,146,158,231,83,111,229,122,60,211,133,230,220,105,92,41,55,46,245,40,244,102,143,54,
    65,25,63,161,1,216,80,73,209,76,132,187,208,89,18,169,200,196,135,130,116,188,159,86,164,100,109,198,173,186,3,64,
    52,217,226,250,124,123,5,202,38,147,118,126,255,82,85,212,207,206,59,227,47,16,58,17,182,189,28,42,223,183,170,213,
    119,248,152,2,44,154,163,70,221,153,101,155,167,43,172,9,129,22,39,253,19,98,108,110,79,113,224,232,178,185,112,104,
    218,246,97,228,251,34,242,193,238,210,144,12,191,179,162,241,81,51,145,235,249,14,239,107,49,192,214,31,181,199,106,157,
    184,84,204,176,115,121,50,45,127,4,150,254,138,236,205,93,222,114,67,29,24,72,243,141,128,195,78,66,215,61,156,180};
// clang-format on

int Permute(int index) { return kPermutation[index & 255]; }
// Rises from 0 to 1 with a flat slope at both ends, so neighbouring cells join without a crease.
// The middle stays put: 0.5 gives 0.125 * 4 = 0.5.
float Fade(float t) { return t * t * t * ((t * 6 - 15) * t + 10); }

float Slope(int cell_x, int cell_y, float x, float y) {
  // Four bits of the hash pick the direction of the slope: 0 gives x + y and 1 gives -x + y. Since
  // Permute wraps its index, the pattern repeats after 256 cells.
  const int hash = Permute(Permute(Permute(cell_x) + cell_y)) & 15;
  const float u = hash < 8 ? x : y, v = hash < 4 ? y : hash == 12 || hash == 14 ? x : 0;
  return (hash & 1 ? -u : u) + (hash & 2 ? -v : v);
}

}  // namespace

Rand Rand::Random{12345};

void Rand::SetSeed(int32_t seed) {
  const auto next = [&] { return seed = seed * 1812433253 + 1; };
  // Braces evaluate from left to right, so the first word is the seed itself and the others follow
  // from it in turn.
  state = {seed, next(), next(), next()};
}

int32_t Rand::Get() {
  // The right shifts copy the sign, which cancels it.
  const int32_t mixed = state.x ^ (state.x << 11);
  // The oldest word drops out, the others move up and the new one goes last. The right side is
  // built completely from the old state before it is stored.
  state = {state.y, state.z, state.w, mixed ^ (mixed >> 8) ^ state.w ^ (state.w >> 19)};
  return state.w;
}

float FRandom::RangedRandom(Rand& r, float min, float max) {
  const float a = r.GetFloat();
  // The draw weights the minimum, so a higher draw gives a lower value: 0.25 between 0 and 10
  // gives 7.5.
  return a * min + (1 - a) * max;
}

int FRandom::RangedRandom(Rand& r, int min, int max) {
  // Avoids a remainder by zero, and takes no draw.
  if (min == max) return min;
  const auto offset = static_cast<int>(r.Get() % (int64_t{max} - min));
  return min < max ? min + offset : min - offset;
}

Vector2 FRandom::RandomUnitVector2(Rand& r) {
  const auto angle = static_cast<double>(RangedRandom(r, 0.0f, 2 * kPi));
  return {std::cos(angle), std::sin(angle)};
}

Vector3 FRandom::RandomUnitVector(Rand& r) {
  const float z = SignedDraw(r);
  // Slices of equal height have equal area on a sphere, so an even z spreads the points evenly.
  // The circle shrinks to match: z = 0.6 leaves a radius of 0.8.
  return {RandomUnitVector2(r) * std::sqrt(1 - z * z), z};
}

Quaternion FRandom::RandomQuaternion(Rand& r) {
  const Vector4 v = Normalized(Vector4{SignedDraw(r), SignedDraw(r), SignedDraw(r), SignedDraw(r)});
  // A quaternion and its negative are the same rotation, so a negative w is flipped to give one
  // form.
  return Quaternion(v.w, v.x, v.y, v.z) * Sign(v.w);
}

Vector3 FRandom::RandomPointInsideCube(Rand& r, const Vector3& extents) {
  // The extents are half sizes, measured from the centre.
  return {RangedRandom(r, -extents.x, extents.x), RangedRandom(r, -extents.y, extents.y),
          RangedRandom(r, -extents.z, extents.z)};
}

Vector3 FRandom::RandomPointInsideUnitSphere(Rand& r) {
  const Vector3 direction = RandomUnitVector(r);
  // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
  // centre: a draw of 0.125 gives a radius of 0.5.
  return direction *
         static_cast<float>(std::pow(static_cast<double>(r.GetFloat()), static_cast<double>(1.0f / 3)));
}

Vector2 FRandom::RandomPointInsideUnitCircle(Rand& r) {
  const Vector2 direction = RandomUnitVector2(r);
  // The same for area, with a square root: 0.25 gives 0.5.
  return direction * std::sqrt(RangedRandom(r, 0.0f, 1.0f));
}

Vector3 FRandom::RandomBarycentricCoord(Rand& r) {
  Vector2 weights{r.GetFloat(), r.GetFloat()};
  // Folds the far half of the unit square back into the triangle, so no weight is negative: 0.8
  // and 0.6 become 0.2 and 0.4, which leaves 0.4 for the third.
  if (weights.x + weights.y > 1) weights = 1.0f - weights;
  return {weights, 1 - weights.x - weights.y};
}

float PerlinNoise::Noise(float x, float y) {
  // Taking absolute values mirrors the noise at both axes.
  const int cell_x = TruncateToInt(std::abs(x)), cell_y = TruncateToInt(std::abs(y));
  x = std::abs(x) - static_cast<float>(cell_x);
  y = std::abs(y) - static_cast<float>(cell_y);
  const float across = Fade(std::min(x, 1.0f));
  // Each corner of the cell gets the offset from itself, hence x - 1 on the right. The blend goes
  // along x first and then along y.
  const float lower = LerpUnclamped(Slope(cell_x, cell_y, x, y), Slope(cell_x + 1, cell_y, x - 1, y), across);
  const float upper =
      LerpUnclamped(Slope(cell_x, cell_y + 1, x, y - 1), Slope(cell_x + 1, cell_y + 1, x - 1, y - 1), across);
  return LerpUnclamped(lower, upper, Fade(std::min(y, 1.0f)));
}

}  // namespace qx
