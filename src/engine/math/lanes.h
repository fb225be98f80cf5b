#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

// Four floats side by side, worked on at once by the processor's vector unit. Each lane gets the same IEEE
// operation that a float alone would get, so arithmetic written once for `float` and for `Lanes`, in the same
// order, gives the same bits either way, on every processor.
namespace qx {

using Lanes = float __attribute__((vector_size(16)));
// All bits set in a lane where a comparison holds.
using LaneMask = int32_t __attribute__((vector_size(16)));

inline Lanes LoadLanes(const float* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}
inline Lanes Broadcast(float x) { return Lanes{x, x, x, x}; }
inline void StoreLanes(const Lanes& lanes, float* to) { std::memcpy(to, &lanes, sizeof lanes); }

inline Lanes Sqrt(Lanes x) {
#if defined(__SSE2__)
  return _mm_sqrt_ps(x);
#elif defined(__ARM_NEON) && defined(__aarch64__)
  return vsqrtq_f32(x);
#else
  for (int i = 0; i < 4; ++i) x[i] = std::sqrt(x[i]);
  return x;
#endif
}
inline float Sqrt(float x) { return std::sqrt(x); }

inline LaneMask BitsOf(Lanes x) { return std::bit_cast<LaneMask>(x); }
inline Lanes FromBits(LaneMask bits) { return std::bit_cast<Lanes>(bits); }

// The sign of `sign` on the size of `magnitude`.
inline Lanes CopySign(Lanes magnitude, Lanes sign) {
  const LaneMask bit = LaneMask{} + INT32_MIN;
  return FromBits((BitsOf(magnitude) & ~bit) | (BitsOf(sign) & bit));
}
inline float CopySign(float magnitude, float sign) { return std::copysign(magnitude, sign); }

// `yes` in the lanes where `mask` holds, `no` in the others.
inline Lanes Select(LaneMask mask, Lanes yes, Lanes no) {
  return FromBits((mask & BitsOf(yes)) | (~mask & BitsOf(no)));
}
inline float Select(bool condition, float yes, float no) { return condition ? yes : no; }

// Lanes of `v` in the order given.
template <int A, int B, int C, int D>
Lanes Shuffle(Lanes v) {
  return __builtin_shufflevector(v, v, A, B, C, D);
}
// The sign of the lanes where `mask` holds turned over: exactly what subtracting them does in their stead.
inline Lanes FlipSigns(Lanes v, LaneMask mask) { return FromBits(BitsOf(v) ^ (mask & INT32_MIN)); }

// A vector, a quaternion and a pose (place, turn and scale against the parent), written once for one (F =
// float) and for four side by side (F = Lanes).
template <class F>
struct Vector3Of {
  F x, y, z;
};
template <class F>
struct QuaternionOf {
  F x, y, z, w;
};
template <class F>
struct PoseOf {
  Vector3Of<F> position;
  QuaternionOf<F> rotation;
  Vector3Of<F> scale;
};
// Four poses, one part of all four after another.
using PoseLanes = PoseOf<Lanes>;

inline bool AnyLane(LaneMask mask) {
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}
// For masks that comparisons make, whose lanes are all ones or all zeros.
inline bool AllLanes(LaneMask mask) {
#if defined(__SSE2__)
  return _mm_movemask_ps(FromBits(mask)) == 0xF;
#else
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] & halves[1]) == ~uint64_t{0};
#endif
}

}  // namespace qx
