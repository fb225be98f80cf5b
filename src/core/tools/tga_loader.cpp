/*
 * Decodes a TGA image from memory into a texture. The header is checked first, then the length,
 * and after that the pixels are copied without further checks.
 */
#include "core/tools/tga_loader.h"

#include "core/util/byte_util.h"
#include "engine/graphics/texture.h"

namespace qx {
namespace {

// Mirrors the 18 bytes at the start of a file, so the order and sizes of the fields must not
// change.
struct [[gnu::packed]] Header {
  uint8_t id_length, color_map_type, image_type;
  uint8_t color_map_and_origin[9];
  int16_t width, height;
  uint8_t depth, descriptor;
};

constexpr uint8_t kUncompressedTrueColor = 2;
constexpr uint8_t kFromTheTop = 0x20, kMirroredOrInterleaved = 0xD0;

}  // namespace

Ref<Texture> TGALoader::LoadTGA(ByteView file) {
  int offset = 0;
  const auto header = ByteUtil::Read<Header>(file, offset);
  if (header.depth != 24 && header.depth != 32) throw Error("TGA texture had non 32/24 bit depth.");
  if (header.image_type != kUncompressedTrueColor || header.color_map_type != 0 ||
      (header.descriptor & kMirroredOrInterleaved)) {
    throw Error("only uncompressed true-colour TGA images can be read");
  }
  const int stride = header.depth / 8, width = header.width, height = header.height;
  // An optional id text lies between header and pixels.
  offset += header.id_length;
  // The product is taken in 64 bits, since large dimensions could overflow an int.
  if (std::ssize(file) < offset + int64_t{width} * height * stride) throw Error("the TGA image is cut short");

  Image image(width, height);
  for (int row = 0; row < height; ++row) {
    // Image rows count from the bottom: in a top-first file of height 4, row 0 goes to y = 3.
    const int y = header.descriptor & kFromTheTop ? height - 1 - row : row;
    for (int x = 0; x < width; ++x, offset += stride) {
      // The file stores blue, green, red. Images of 24 bits have no alpha and become opaque.
      image.At(x, y) = {file[offset + 2], file[offset + 1], file[offset],
                        stride == 4 ? file[offset + 3] : uint8_t{255}};
    }
  }
  return MakeAsset<Texture>(std::move(image));
}

}  // namespace qx
