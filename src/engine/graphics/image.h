#pragma once

#include "engine/base/bytes.h"
#include "engine/math/color.h"

namespace qx {

// Pixels in memory, row by row from the bottom left.
struct Image {
  static constexpr int kMaxSide = 8192;

  Image() = default;
  // Throws on a side below 1 or above kMaxSide.
  Image(int image_width, int image_height, Color32 fill = {0, 0, 0, 0});

  static Image DecodePng(ByteView file);
  // A PNG or JPEG file.
  static Image Decode(ByteView file);
  Bytes EncodePng() const;

  // Coordinates outside the image mean its nearest edge.
  Color32& At(int x, int y) { return pixels[Clamp(y, 0, height - 1) * width + Clamp(x, 0, width - 1)]; }
  Color32 At(int x, int y) const { return const_cast<Image*>(this)->At(x, y); }

  int width = 0, height = 0;
  std::vector<Color32> pixels;
};

}  // namespace qx
