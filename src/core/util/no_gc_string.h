#pragma once

#include <array>
#include <string_view>

namespace qx {

// Number texts for labels that change every frame. It cycles through five buffers, so a text lasts until the
// fifth call after its own. Longer numbers are cut.
class NoGCString {
 public:
  static constexpr size_t MaxNumberLength = 11;
  // The padding counts digits, without the sign.
  std::string_view ToString(int number, int left_padding = 0);
  // Decimals are cut off and not rounded, and the point is always written.
  std::string_view ToString(float value, int precision, bool trim, int left_padding);

 private:
  void Begin(bool negative, int whole, int left_padding);
  void Put(char character);
  std::string_view End();

  std::array<std::array<char, MaxNumberLength + 1>, 5> StringBuffers{};
  size_t StringBufferIndex = 0, length_ = 0;
};

}  // namespace qx
