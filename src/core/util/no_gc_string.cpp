/*
 * Writes numbers as text into reused buffers without allocating. Begin must run first, since it
 * selects the buffer and resets the length that Put and End work on.
 */
#include "core/util/no_gc_string.h"

#include "engine/base/numbers.h"

namespace qx {

std::string_view NoGCString::ToString(int number, int left_padding) {
  Begin(number < 0, number, left_padding);
  return End();
}

std::string_view NoGCString::ToString(float value, int precision, bool /*trim*/, int left_padding) {
  // The sign is passed separately because -0.5 truncates to 0 and would lose it.
  Begin(value < 0, TruncateToInt(value), left_padding);
  Put('.');
  for (int place = 0; place < precision && length_ < MaxNumberLength; ++place) {
    value = std::abs(value) * 10;
    // Each pass moves one more decimal into the units place: 2.5 becomes 25 and then 250, which
    // gives 5 and 0.
    Put(static_cast<char>('0' + TruncateToInt<int64_t>(value) % 10));
  }
  return End();
}

void NoGCString::Begin(bool negative, int whole, int left_padding) {
  StringBufferIndex = (StringBufferIndex + 1) % StringBuffers.size();
  length_ = 0;
  if (negative) Put('-');
  // Widened first, since the lowest int has no positive counterpart in 32 bits.
  const fmt::format_int digits(std::abs(int64_t{whole}));
  for (int width = static_cast<int>(digits.size()); width < left_padding && length_ < MaxNumberLength;
       ++width)
    Put('0');
  for (const char digit : std::string_view(digits.data(), digits.size())) Put(digit);
}

void NoGCString::Put(char character) {
  // The array has one more element than this limit, which leaves room for the closing zero.
  if (length_ < MaxNumberLength) StringBuffers[StringBufferIndex][length_++] = character;
}

std::string_view NoGCString::End() {
  StringBuffers[StringBufferIndex][length_] = 0;
  return {StringBuffers[StringBufferIndex].data(), length_};
}

}  // namespace qx
