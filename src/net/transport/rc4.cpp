#include "net/transport/rc4.h"

#include <numeric>

namespace qx {

void RC4::Init(uint32_t key) {
  auto bytes = std::bit_cast<std::array<uint8_t, sizeof key>>(key);
  keyed_ = true;
  Schedule(bytes);
  Works(bytes);
  Schedule(bytes);
}

void RC4::Schedule(ByteView key) {
  std::iota(table_.begin(), table_.end(), 0);
  uint8_t sum = 0;
  for (size_t n = 0; n < table_.size(); ++n) {
    sum += table_[n] + key[n % key.size()];
    std::swap(table_[n], table_[sum]);
  }
  i_ = j_ = 0;
}

bool RC4::Works(std::span<uint8_t> data) {
  if (!keyed_) return false;
  // Local copies, since the compiler must assume that a written byte may be one of the members.
  uint8_t i = i_, j = j_;
  for (uint8_t& byte : data) {
    const uint8_t first = table_[++i], second = table_[j += first];
    table_[i] = second;
    table_[j] = first;
    byte ^= table_[static_cast<uint8_t>(first + second)];
  }
  i_ = i;
  j_ = j;
  return true;
}

}  // namespace qx
