#pragma once

#include <array>

#include "engine/base/bytes.h"

namespace qx {

// One direction of a connection's stream cipher: RC4, with the key scheduled a second time after it has been
// enciphered by its own first keystream. Until it is keyed, bytes pass unchanged.
class RC4 {
 public:
  // The key's bytes are taken in little-endian order.
  void Init(uint32_t key);
  void Resest() { keyed_ = false; }
  // In place, continuing the stream. False if it is not keyed.
  bool Works(std::span<uint8_t> data);

 private:
  void Schedule(ByteView key);

  std::array<uint8_t, 256> table_{};
  uint8_t i_ = 0, j_ = 0;
  bool keyed_ = false;
};

}  // namespace qx
