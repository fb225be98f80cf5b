#pragma once

#include "engine/math/quaternion.h"

namespace qx {

struct RandState {
  int32_t x = 0, y = 0, z = 0, w = 0;
};

// A xorshift generator. Content such as the look of the grass depends on its exact sequence.
class Rand {
 public:
  explicit Rand(int32_t seed) { SetSeed(seed); }
  // Shared, on the main thread. Whoever needs a certain sequence seeds it just before drawing.
  static Rand Random;

  void SetSeed(int32_t seed);
  int32_t GetSeed() const { return state.x; }
  RandState GetState() const { return state; }
  void SetState(const RandState& to) { state = to; }

  // Never negative.
  int32_t Get();
  // Within [0, 1] and [-1, 1].
  float GetFloat() { return GetFloatFromInt(Get()); }
  float GetSignedFloat() { return GetFloat() * 2 - 1; }
  static float GetFloatFromInt(int32_t value) {
    return static_cast<float>(value & 0x7FFFFF) * (1.0f / 0x7FFFFF);
  }
  static uint8_t GetByteFromInt(int32_t value) { return static_cast<uint8_t>(value >> 15); }

 private:
  RandState state;
};

struct FRandom {
  static float Random01(Rand& r) { return r.GetFloat(); }
  // Float ranges include both ends; integer ones exclude `max`, which may lie below `min`.
  static float RangedRandom(Rand& r, float min, float max);
  static int RangedRandom(Rand& r, int min, int max);
  static Vector3 RandomUnitVector(Rand& r);
  static Vector2 RandomUnitVector2(Rand& r);
  static Quaternion RandomQuaternion(Rand& r);
  static Vector3 RandomPointInsideCube(Rand& r, const Vector3& extents);
  static Vector3 RandomPointInsideUnitSphere(Rand& r);
  static Vector2 RandomPointInsideUnitCircle(Rand& r);
  static Vector3 RandomBarycentricCoord(Rand& r);
};

// Gradient noise, 0 at whole coordinates and mirrored at both axes.
struct PerlinNoise {
  static float Noise(float x, float y);
  // About 0 to 1.
  static float NoiseNormalized(float x, float y) { return (Noise(x, y) + 0.69f) / 1.483f; }
};

}  // namespace qx
