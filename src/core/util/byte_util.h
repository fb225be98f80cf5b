/*
 * Turns numbers, text and flat records into bytes and back by copying their memory. The typed
 * helpers go through Read or Write, which ask Take for a range-checked slice and copy through it.
 * The caller owns the offset and hands it from call to call, so fields must be read in the order
 * and with the types in which they were written.
 */
#pragma once

#include <bit>
#include <cstring>
#include <optional>

#include "core/util/string_helper.h"
#include "engine/base/error.h"
#include "engine/reflection/type_info.h"

namespace qx {

// The copies below keep the byte order of the machine, so the format is little-endian only if the
// machine is. A big-endian build has to stop here.
static_assert(std::endian::native == std::endian::little);

// Little-endian values at a moving offset. Where there is no room they throw, and the offset stays.
class ByteUtil {
 public:
  using Buffer = std::span<uint8_t>;

  template <class T>
  static T Read(ByteView bytes, int& offset) {
    T value;
    // The offset may not be aligned for T, so the bytes are copied instead of cast. T must be
    // trivially copyable.
    std::memcpy(&value, Take(bytes, sizeof value, offset).data(), sizeof value);
    return value;
  }
  static int16_t BytesToShort(ByteView bytes, int& offset) { return Read<int16_t>(bytes, offset); }
  static uint16_t BytesToUShort(ByteView bytes, int& offset) { return Read<uint16_t>(bytes, offset); }
  static int32_t BytesToInt(ByteView bytes, int& offset) { return Read<int32_t>(bytes, offset); }
  static float BytesToFloat(ByteView bytes, int& offset) { return Read<float>(bytes, offset); }
  static uint64_t BytesToUlong(ByteView bytes, int& offset) { return Read<uint64_t>(bytes, offset); }
  // Throws for a value that QX_ENUM has not named.
  template <class Enum>
  static Enum BytesToEnum(ByteView bytes, int& offset) {
    // The four bytes are consumed before the lookup, so the offset is already past them when the
    // value turns out to have no name.
    const int32_t value = BytesToInt(bytes, offset);
    for (const auto& [name, member] : TypeOf<Enum>().enumerators) {
      if (member == value) return static_cast<Enum>(value);
    }
    throw Error("{} is no member of {}", value, TypeOf<Enum>().name);
  }
  // A 32-bit count and that many bytes; empty at the end of the array.
  static std::string ToUTF8String(ByteView bytes, int& offset) {
    // Leftover bytes are not the end: with one to three of them BytesToInt throws.
    if (offset >= std::ssize(bytes)) return {};
    const int count = BytesToInt(bytes, offset);
    // For the bytes 02 00 00 00 41 42 at offset 0 the count is 2, the slice starts at 4 and the
    // offset ends at 6. Take rejects a negative count.
    return TextEncoder::UTF8Decode(Take(bytes, count, offset));
  }
  // None at the end of the array.
  static std::optional<Bytes> CopyBytes(ByteView bytes, int length, int& offset) {
    // Tested before the length, so a length of 0 gives none at the end but an empty array
    // elsewhere.
    if (offset >= std::ssize(bytes)) return std::nullopt;
    const ByteView part = Take(bytes, length, offset);
    return Bytes(part.begin(), part.end());
  }

  template <class T>
  static void Write(const T& value, Buffer buffer, int& offset) {
    std::memcpy(Take(buffer, sizeof value, offset).data(), &value, sizeof value);
  }
  static Bytes ShortToBytes(int16_t value) { return StructToBytes(value); }
  static Bytes UShortToBytes(uint16_t value) { return StructToBytes(value); }
  static Bytes IntToBytes(int32_t value) { return StructToBytes(value); }
  static Bytes FloatToBytes(float value) { return StructToBytes(value); }
  static Bytes UlongToBytes(uint64_t value) { return StructToBytes(value); }
  static void ShortToBytes(int16_t value, Buffer buffer, int& offset) { Write(value, buffer, offset); }
  static void UShortToBytes(uint16_t value, Buffer buffer, int& offset) { Write(value, buffer, offset); }
  static void IntToBytes(int32_t value, Buffer buffer, int& offset) { Write(value, buffer, offset); }
  static void FloatToBytes(float value, Buffer buffer, int& offset) { Write(value, buffer, offset); }
  static void ULongToBytes(uint64_t value, Buffer buffer, int& offset) { Write(value, buffer, offset); }

  // Records in their memory layout. None if there are too few bytes.
  template <class T>
  static std::optional<T> BytesToStuct(ByteView bytes) {
    int offset = 0;
    // Checking the size first keeps Read from throwing. Bytes after the record are ignored.
    return bytes.size() < sizeof(T) ? std::nullopt : std::optional(Read<T>(bytes, offset));
  }
  template <class T>
  static void StructToBytes(const T& record, Buffer destination, int index) {
    // The index is a copy, so the caller's position does not move.
    Write(record, destination, index);
  }
  template <class T>
  static Bytes StructToBytes(const T& record) {
    Bytes bytes(sizeof record);
    StructToBytes(record, bytes, 0);
    return bytes;
  }
  template <class T>
  static constexpr int SafeSizeof(const T&) {
    return sizeof(T);
  }

 private:
  template <class Byte>
  static std::span<Byte> Take(std::span<Byte> bytes, int count, int& offset) {
    // Subtracting avoids the overflow that offset + count could have. With 10 bytes at offset 8
    // there is room for 2, so a count of 3 throws.
    if (offset < 0 || count < 0 || count > std::ssize(bytes) - offset) {
      throw Error("{} bytes at {} do not fit an array of {}", count, offset, bytes.size());
    }
    // The exchange stores the new offset and gives the old one to subspan.
    return bytes.subspan(std::exchange(offset, offset + count), count);
  }
};

}  // namespace qx
