#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace qx {

// A plain sequence of base-128 integers (signed ones in zigzag), flags, and counted texts of up to 256 bytes.
constexpr size_t kVarintBufferSize = 256;

// It reads ahead. Whatever is malformed or cut short throws.
class FastBinnayReader {
 public:
  void Init(std::istream& source);
  void clear() { source_ = nullptr; }

  uint32_t ReadUInt32() { return ReadUInt32Variant(false); }
  int32_t ReadInt32() { return Zag(ReadUInt32Variant(true)); }
  uint64_t ReadUInt64();
  int64_t ReadInt64() { return Zag(ReadUInt64()); }
  bool ReadBoolean();
  std::string ReadString();

  // With `trim_negative`, a negative value that was written as 64 bits is accepted too.
  uint32_t ReadUInt32Variant(bool trim_negative);
  // Both give the value's length in bytes, or 0 at the end of the stream.
  size_t TryReadUInt32VariantWithoutMoving(bool trim_negative, uint32_t& value);
  size_t TryReadUInt64VariantWithoutMoving(uint64_t& value);
  void Ensure(size_t count, bool strict);

  static int32_t Zag(uint32_t value) { return static_cast<int32_t>((value >> 1) ^ -(value & 1)); }
  static int64_t Zag(uint64_t value) { return static_cast<int64_t>((value >> 1) ^ -(value & 1)); }

 private:
  void Consume(size_t count);

  std::istream* source_ = nullptr;
  std::array<char, kVarintBufferSize> buffer_;
  size_t index_ = 0, available_ = 0;
};

// Call Flush after the last value.
class FastBinnayWriter {
 public:
  void Init(std::ostream& stream);
  void clear() { stream_ = nullptr; }

  void Write(uint64_t value);
  void Write(uint32_t value) { Write(uint64_t{value}); }
  void Write(int32_t value) { Write(Zig(value)); }
  void Write(int64_t value) { Write(Zig(value)); }
  void Write(bool value) { Write(uint64_t{value}); }
  // One that is too long throws, and nothing of it is written.
  void Write(std::string_view text);
  void Write(const char* text) { Write(std::string_view(text)); }
  void DemandSpace(size_t required);
  void Flush();

  static uint32_t Zig(int32_t value) { return static_cast<uint32_t>((value << 1) ^ (value >> 31)); }
  static uint64_t Zig(int64_t value) { return static_cast<uint64_t>((value << 1) ^ (value >> 63)); }

 private:
  std::ostream* stream_ = nullptr;
  std::array<char, kVarintBufferSize> buffer_;
  size_t index_ = 0;
};

}  // namespace qx
