#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace qx {

// Float to integer towards zero, as the phone's processor does it: out-of-range values saturate and NaN is 0.
// A plain cast is undefined for those.
template <std::integral Integer = int32_t, std::floating_point Real>
constexpr Integer TruncateToInt(Real value) {
  using Limits = std::numeric_limits<Integer>;
  if (value != value) return 0;
  if (value <= static_cast<Real>(Limits::min())) return Limits::min();
  if (value >= static_cast<Real>(Limits::max())) return Limits::max();
  return static_cast<Integer>(value);
}

template <std::floating_point Real>
Real RoundHalfToEven(Real value) {
  return std::nearbyint(value);
}

// Halves go to the even neighbour.
template <std::integral Integer = int32_t, std::floating_point Real>
Integer RoundToInt(Real value) {
  return TruncateToInt<Integer>(RoundHalfToEven(value));
}

template <std::integral Integer = int32_t, std::floating_point Real>
Integer FloorToInt(Real value) {
  return TruncateToInt<Integer>(std::floor(value));
}

template <std::integral Integer = int32_t, std::floating_point Real>
Integer CeilToInt(Real value) {
  return TruncateToInt<Integer>(std::ceil(value));
}

// For indexes that come from the network, files or scripts.
template <class Container>
constexpr bool HasIndex(const Container& container, std::integral auto index) {
  return static_cast<uint64_t>(index) < std::size(container);
}

}  // namespace qx
