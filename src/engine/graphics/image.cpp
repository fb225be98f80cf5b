#include "engine/graphics/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/base/error.h"

namespace qx {

Image::Image(int image_width, int image_height, Color32 fill) : width(image_width), height(image_height) {
  if (std::min(width, height) < 1 || std::max(width, height) > kMaxSide)
    throw Error("an image cannot be {} by {} pixels", width, height);
  pixels.assign(static_cast<size_t>(width) * height, fill);
}

Image Image::DecodePng(ByteView file) {
  if (!AsText(file).starts_with("\x89PNG")) throw Error("this is no PNG image");
  return Decode(file);
}

namespace {

// The PNG decoder makes room for each chunk by the length that the chunk claims before it reads the chunk,
// so a few bytes could ask for gigabytes. Every chunk up to the last must lie within the file.
void CheckPngChunks(ByteView file) {
  constexpr size_t kSignature = 8, kFrame = 12;  // A chunk's length, type and checksum.
  if (file.size() < kSignature) return;
  for (size_t at = kSignature; file.size() - at >= kFrame;) {
    const uint32_t length = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                            uint32_t{file[at + 2]} << 8 | uint32_t{file[at + 3]};
    if (length > file.size() - at - kFrame)
      throw Error("the PNG image is damaged: a chunk runs past its end");
    if (AsText(file.subspan(at + 4, 4)) == "IEND") return;
    at += kFrame + length;
  }
}

}  // namespace

Image Image::Decode(ByteView file) {
  if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw Error("the image is too large");
  const int size = static_cast<int>(file.size());
  int width = 0, height = 0, channels = 0;
  const bool known = AsText(file).starts_with("\x89PNG") || AsText(file).starts_with("\xFF\xD8\xFF");
  if (!known || !stbi_info_from_memory(file.data(), size, &width, &height, &channels))
    throw Error("this is no PNG or JPEG image");
  if (AsText(file).starts_with("\x89PNG")) CheckPngChunks(file);
  Image image(width, height);
  const std::unique_ptr<stbi_uc, void (*)(void*)> rows(
      stbi_load_from_memory(file.data(), size, &width, &height, &channels, 4), stbi_image_free);
  if (!rows) throw Error("the image is damaged");
  const size_t row_size = sizeof(Color32) * width;
  for (int y = 0; y < height; ++y)
    std::memcpy(&image.At(0, height - 1 - y), rows.get() + row_size * y, row_size);
  return image;
}

Bytes Image::EncodePng() const {
  Bytes file;
  const auto append = [](void* to, void* data, int size) {
    Bytes& bytes = *static_cast<Bytes*>(to);
    bytes.insert(bytes.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  // Files begin with the top row, so the rows are walked backwards.
  if (pixels.empty() ||
      !stbi_write_png_to_func(append, &file, width, height, 4, &pixels[pixels.size() - width], -4 * width))
    throw Error("the image cannot be encoded");
  return file;
}

}  // namespace qx
