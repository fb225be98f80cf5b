#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace qx {

// A small generator (SplitMix64) that gives the same numbers for a seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  // The one that the game shares, on the main thread.
  static Random& Shared();

  uint32_t Next();
  // Float ranges include both ends.
  float Value();
  float Range(float min, float max) { return LerpUnclamped(min, max, Value()); }
  // Integer ranges exclude `max`, unless it equals `min`.
  int Range(int min, int max);

  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();

 private:
  uint64_t state_;
};

}  // namespace qx
