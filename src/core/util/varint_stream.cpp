/*
 * Packs integers and texts into a byte stream through a fixed buffer, and unpacks them again. The
 * reader's unread bytes are the `available_` ones from `index_` on: the Try methods top them up
 * and decode without moving, and Consume then steps past the value. The writer gathers bytes up to
 * `index_` and passes them on when room runs out or Flush is called.
 */
#include "core/util/varint_stream.h"

#include <istream>

#include "core/util/string_helper.h"
#include "engine/base/error.h"

namespace qx {
namespace {

constexpr size_t kLongest32 = 5, kLongest64 = 10;
constexpr uint8_t kMoreFollows = 0x80;

[[noreturn]] void ThrowEndOfStream() { throw Error("unexpected end of the stream"); }
[[noreturn]] void ThrowOverflow() { throw Error("OverflowException"); }

}  // namespace

void FastBinnayReader::Init(std::istream& source) {
  source_ = &source;
  index_ = available_ = 0;
}

void FastBinnayReader::Ensure(size_t count, bool strict) {
  if (count > buffer_.size()) throw Error("too big byte block needs");
  if (available_ < count && source_) {
    // Unread bytes move to the front, so that the read below can fill all the space behind them.
    std::memmove(buffer_.data(), buffer_.data() + std::exchange(index_, 0), available_);
    available_ += source_->read(buffer_.data() + available_, buffer_.size() - available_).gcount();
  }
  if (strict && available_ < count) ThrowEndOfStream();
}

void FastBinnayReader::Consume(size_t count) {
  // A length of 0 is how the Try methods report the end of the stream.
  if (count == 0) ThrowEndOfStream();
  index_ += count;
  available_ -= count;
}

size_t FastBinnayReader::TryReadUInt64VariantWithoutMoving(uint64_t& value) {
  Ensure(kLongest64, false);
  value = 0;
  for (size_t i = 0; i < available_; ++i) {
    const auto byte = static_cast<uint8_t>(buffer_[index_ + i]);
    // Nine bytes carry 63 bits, so the tenth may add only one. This also refuses a tenth byte with
    // the continuation flag, so the shift never passes 63.
    if (i + 1 == kLongest64 && byte > 1) ThrowOverflow();
    value |= uint64_t{byte & 0x7Fu} << (7 * i);
    if (byte < kMoreFollows) return i + 1;
  }
  // The bytes ran out inside a value, which is not the clean end that 0 stands for.
  if (available_ > 0) ThrowEndOfStream();
  return 0;
}

size_t FastBinnayReader::TryReadUInt32VariantWithoutMoving(bool trim_negative, uint32_t& value) {
  uint64_t wide;
  const size_t length = TryReadUInt64VariantWithoutMoving(wide);
  const auto high = static_cast<uint32_t>(wide >> 32);
  // A negative 32-bit value widened to 64 bits takes ten bytes, and its upper half is all ones.
  if (!(length <= kLongest32 && high == 0) && !(trim_negative && high == ~0u)) ThrowOverflow();
  value = static_cast<uint32_t>(wide);
  return length;
}

uint32_t FastBinnayReader::ReadUInt32Variant(bool trim_negative) {
  uint32_t value;
  Consume(TryReadUInt32VariantWithoutMoving(trim_negative, value));
  return value;
}

uint64_t FastBinnayReader::ReadUInt64() {
  uint64_t value;
  Consume(TryReadUInt64VariantWithoutMoving(value));
  return value;
}

bool FastBinnayReader::ReadBoolean() {
  const uint32_t value = ReadUInt32();
  if (value > 1) throw Error("Unexpected boolean value");
  return value == 1;
}

std::string FastBinnayReader::ReadString() {
  const size_t count = ReadUInt32();
  if (count == 0) return {};
  Ensure(count, true);
  Consume(count);
  // Consume only moves the index, so the text still lies just before it.
  return TextEncoder::UTF8Decode(AsBytes({&buffer_[index_ - count], count}));
}

void FastBinnayWriter::Init(std::ostream& stream) {
  stream_ = &stream;
  index_ = 0;
}

void FastBinnayWriter::Write(uint64_t value) {
  DemandSpace(kLongest64);
  // Low bits go first: 300 becomes the bytes 0xAC and 0x02.
  for (; value >= kMoreFollows; value >>= 7) buffer_[index_++] = static_cast<char>(value | kMoreFollows);
  buffer_[index_++] = static_cast<char>(value);
}

void FastBinnayWriter::Write(std::string_view text) {
  if (text.size() > buffer_.size()) throw Error("a text of {} bytes is too long for the stream", text.size());
  Write(uint64_t{text.size()});
  // Room is asked for separately from the count, since 256 bytes and their two-byte count would
  // not fit together.
  DemandSpace(text.size());
  index_ += text.copy(buffer_.data() + index_, text.size());
}

void FastBinnayWriter::DemandSpace(size_t required) {
  if (buffer_.size() - index_ < required) Flush();
}

void FastBinnayWriter::Flush() {
  if (index_ == 0) return;
  if (!stream_ || !stream_->write(buffer_.data(), index_)) throw Error("the stream cannot be written");
  index_ = 0;
}

}  // namespace qx
