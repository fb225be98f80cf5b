/*
 * Builds packets as a header followed by a body, and cuts a received stream back into packets.
 * Feed has FillTo gather a header in packet_, then the rest up to the length that header states,
 * each byte passing through the cipher on its way in. What a read leaves unfinished stays in
 * packet_ and filled_ for the next call.
 */
#include "net/transport/packet.h"

#include "engine/base/error.h"

namespace qx {

std::span<uint8_t> StartPacket(std::span<uint8_t> buffer, int type, int command, size_t body_length) {
  const size_t length = kPacketHeadLength + body_length;
  // Checked before the cast below, which would cut a length above 65,535 to its low 16 bits.
  if (length > std::min(buffer.size(), kMaxPacketLength))
    throw Error("a body of {} bytes is too long for the packet ({}, {})", body_length, type, command);
  const TPACK_HEAD head{static_cast<uint16_t>(length), static_cast<uint8_t>(type),
                        static_cast<uint8_t>(command)};
  std::memcpy(buffer.data(), &head, sizeof head);
  return buffer.first(length);
}

std::span<uint8_t> WritePacket(std::span<uint8_t> buffer, int type, int command, ByteView body) {
  const std::span<uint8_t> packet = StartPacket(buffer, type, command, body.size());
  std::ranges::copy(body, packet.begin() + kPacketHeadLength);
  return packet;
}

bool PacketReader::FillTo(size_t length, ByteView& bytes) {
  if (filled_ >= length) return true;
  const std::span<uint8_t> part(packet_.data() + filled_, std::min(length - filled_, bytes.size()));
  std::ranges::copy(bytes.first(part.size()), part.begin());
  cipher.Works(part);
  bytes = bytes.subspan(part.size());
  filled_ += part.size();
  if (waiting_cipher_ && filled_ == kPacketHeadLength && length == kPacketHeadLength) TryWaitingCipher();
  return filled_ == length;
}

void PacketReader::DecipherFrom(const TPACK_HEAD& head, const RC4& with) {
  cipher.Resest();
  waiting_cipher_ = with;
  first_enciphered_ = head;
}

void PacketReader::TryWaitingCipher() {
  // A copy, so that a header that does not match leaves the waiting cipher where it was. On a
  // match the copy has used four keystream bytes, and the body goes on from the fifth.
  RC4 trial = *waiting_cipher_;
  std::array<uint8_t, kPacketHeadLength> head;
  std::memcpy(head.data(), packet_.data(), head.size());
  trial.Works(head);
  if (head != std::bit_cast<decltype(head)>(first_enciphered_)) return;
  std::ranges::copy(head, packet_.begin());
  cipher = trial;
  waiting_cipher_.reset();
}

void PacketReader::Feed(ByteView bytes, FunctionRef<void(const TPACK_HEAD&, ByteView)> take) {
  while (FillTo(kPacketHeadLength, bytes)) {
    TPACK_HEAD head;
    std::memcpy(&head, packet_.data(), sizeof head);
    if (head.usLen < kPacketHeadLength) throw Error("a packet claims a length of {}", head.usLen);
    // filled_ keeps its count, so the next call passes the header step at once and goes on with
    // the body.
    if (!FillTo(head.usLen, bytes)) return;
    filled_ = 0;
    take(head, ByteView(packet_).first(head.usLen).subspan(kPacketHeadLength));
  }
}

}  // namespace qx
