#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

// The key by which scripts address a field: a hash of its name, leading underscore included. The scripts'
// codec computes the same, bit for bit.
constexpr uint32_t FieldKey(std::string_view name) {
  const auto unit = [&](size_t index) -> uint32_t { return index < name.size() ? name[index] : 0; };
  uint32_t halves[] = {0x15051505, 0x15051505};
  for (size_t i = 0; i < name.size(); i += 2) {
    uint32_t& half = halves[i / 2 % 2];
    half = ((half << 5) + half + (static_cast<int32_t>(half) >> 27)) ^ (unit(i) | unit(i + 1) << 16);
  }
  return halves[0] + halves[1] * 1566083941;
}

}  // namespace qx
