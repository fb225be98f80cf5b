#pragma once

#include <bit>
#include <optional>

#include "engine/base/function_ref.h"
#include "net/transport/rc4.h"

// The wire format of the game connection. The sample's server shares it.
namespace qx {

static_assert(std::endian::native == std::endian::little, "wire structures are copied as they lie in memory");

struct TPACK_HEAD {
  uint16_t usLen;  // Of the whole packet.
  uint8_t btCmdType, btCommand;
};
constexpr size_t kPacketHeadLength = sizeof(TPACK_HEAD), kMaxPacketLength = 0xFFFF;

// Writes a header into `buffer`, and gives the part that the whole packet takes. Throws if it does not fit.
std::span<uint8_t> StartPacket(std::span<uint8_t> buffer, int type, int command, size_t body_length);
// The same with the body.
std::span<uint8_t> WritePacket(std::span<uint8_t> buffer, int type, int command, ByteView body);

// Deciphers a stream and cuts it into packets, however its reads fall.
class PacketReader {
 public:
  // Nothing is deciphered ahead of the packet in hand, so `take` may key the cipher for all that follows.
  // Throws on a length that is less than a header's; the stream is useless after that.
  void Feed(ByteView bytes, FunctionRef<void(const TPACK_HEAD& head, ByteView body)> take);
  // For a peer that writes in plaintext until it has its key, and whose first enciphered packet has a header
  // known ahead: the headers that come are read as they stand until `with` deciphers one to `head`, and the
  // stream is read with `with` from that header on. A plaintext header that `with` happens to decipher to
  // `head` is taken for it, once in 2^32 headers.
  void DecipherFrom(const TPACK_HEAD& head, const RC4& with);

  RC4 cipher;

 private:
  // Moves bytes over until the packet has `length` of them. False if they run out first.
  bool FillTo(size_t length, ByteView& bytes);
  // With a whole header in hand and a cipher in waiting.
  void TryWaitingCipher();

  Bytes packet_ = Bytes(kMaxPacketLength);
  size_t filled_ = 0;
  std::optional<RC4> waiting_cipher_;
  TPACK_HEAD first_enciphered_{};
};

}  // namespace qx
