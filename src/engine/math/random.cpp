/*
 * Draws each number from a 64-bit counter that Next steps and scrambles. InsideUnitBall draws
 * points in the surrounding square or cube until one falls inside, so it uses a varying count of
 * numbers.
 */
#include "engine/math/random.h"

#include <random>

namespace qx {
namespace {

template <int N>
VectorN<N> InsideUnitBall(Random& random) {
  VectorN<N> point;
  do {
    for (int i = 0; i < N; ++i) point[i] = random.Range(-1.0f, 1.0f);
  } while (SqrLength(point) > 1);
  return point;
}

}  // namespace

Random& Random::Shared() {
  static Random shared(std::random_device{}());
  return shared;
}

uint32_t Random::Next() {
  uint64_t mixed = state_ += 0x9E3779B97F4A7C15;
  mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9;
  mixed = (mixed ^ mixed >> 27) * 0x94D049BB133111EB;
  return static_cast<uint32_t>((mixed ^ mixed >> 31) >> 32);
}

float Random::Value() {
  // 24 bits fit a float exactly.
  constexpr uint32_t kLargest = (1 << 24) - 1;
  return static_cast<float>(Next() & kLargest) / kLargest;
}

int Random::Range(int min, int max) {
  const int64_t span = static_cast<int64_t>(max) - min;
  // Scales 32 random bits to the span: half of their range with a span of 10 gives 5. Range(10, 0)
  // counts down, from 10 to 1.
  const auto offset = static_cast<int64_t>(Next() * static_cast<uint64_t>(std::abs(span)) >> 32);
  return static_cast<int>(min + (span < 0 ? -offset : offset));
}

Vector2 Random::InsideUnitCircle() { return InsideUnitBall<2>(*this); }
Vector3 Random::InsideUnitSphere() { return InsideUnitBall<3>(*this); }

}  // namespace qx
