/*
 * Carries values, texts, curves, gradients and meshes to or from bytes with the same code for both
 * directions. Each Transfer first prepares the value to write, passes it through Copy, which
 * either appends it or overwrites it from the source, and then stores the result back. When
 * writing, that last step mostly returns what was there.
 */
#include "world/tilescene/blob_stream.h"

#include <bit>

#include "engine/graphics/mesh.h"

namespace qx {
namespace {

// Copy moves numbers as they lie in memory, so the machine's byte order has to be that of the
// data.
static_assert(std::endian::native == std::endian::little);

// The stored wrap modes by our own; a value that is none of them reads as clamp.
constexpr std::pair<WrapMode, uint8_t> kStoredWraps[] = {{WrapMode::Default, 0},
                                                         {WrapMode::Clamp, 1},
                                                         {WrapMode::Loop, 2},
                                                         {WrapMode::PingPong, 4},
                                                         {WrapMode::ClampForever, 8}};

void TransferWrap(BlobStream& stream, WrapMode& mode) {
  // Loop is written as 2 and comes back from 2; a stored 3 matches no entry and gives Clamp.
  uint8_t stored = 1;
  for (const auto& [ours, theirs] : kStoredWraps)
    if (ours == mode) stored = theirs;
  stream(stored);
  mode = WrapMode::Clamp;
  for (const auto& [ours, theirs] : kStoredWraps)
    if (theirs == stored) mode = ours;
}

}  // namespace

void BlobStream::Copy(void* value, size_t size) {
  const auto bytes = static_cast<uint8_t*>(value);
  if (!reading_) return void(written_.insert(written_.end(), bytes, bytes + size));
  // Checked before anything is copied, so a failed read changes neither the value nor the
  // position.
  if (size > rest_.size()) throw Error("the data is cut short");
  std::copy_n(rest_.data(), size, bytes);
  rest_ = rest_.subspan(size);
}

void BlobStream::Transfer(bool& flag) {
  uint8_t byte = flag;
  Transfer(byte);
  // Any byte but 0 reads as true; copied straight into a bool, values above 1 would be undefined.
  flag = byte != 0;
}

// The length comes first, seven bits a byte, with the top bit set while more follow.
void BlobStream::Transfer(std::string& text) {
  size_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) throw Error("a text has an impossible length");
    const size_t left = text.size() >> shift;
    // When reading, the stored byte replaces this one. A length of 300 is written as 0xAC, 0x02:
    // 44 with the top bit set, then 2, and 44 + 2 * 128 is 300 again.
    auto byte = static_cast<uint8_t>((left & 0x7F) | (left > 0x7F ? 0x80 : 0));
    Transfer(byte);
    length |= size_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) break;
  }
  // Tested before the resize, so a false length claims no memory.
  if (reading_ && length > rest_.size()) throw Error("the data is cut short");
  text.resize(length);
  Copy(text.data(), length);
}

void BlobStream::Transfer(Curve& curve) {
  // The count is one byte, so writing more than 255 keys throws.
  curve.keys.resize(TransferCount<uint8_t>(curve.keys.size(), 1));
  TransferWrap(*this, curve.pre_wrap);
  TransferWrap(*this, curve.post_wrap);
  for (Keyframe& key : curve.keys) {
    auto weighted = static_cast<uint8_t>(key.weighted);
    (*this)(key.time, key.value, key.in_tangent, key.out_tangent, key.in_weight, key.out_weight, weighted);
    // Just the two lowest bits are kept from the stored byte.
    key.weighted = static_cast<WeightedMode>(weighted & 3);
  }
}

void BlobStream::Transfer(Gradient& gradient) {
  bool fixed = gradient.mode == Gradient::Mode::Fixed;
  Transfer(fixed);
  gradient.mode = fixed ? Gradient::Mode::Fixed : Gradient::Mode::Blend;
  List<uint8_t>(gradient.color_keys, [this](Gradient::ColorKey& key) {
    (*this)(key.time, key.color.r, key.color.g, key.color.b);
  });
  List<uint8_t>(gradient.alpha_keys, [this](Gradient::AlphaKey& key) { (*this)(key.time, key.alpha); });
}

// Reading sets only the arrays that the data fills: an empty one leaves the mesh's own.
void BlobStream::Transfer(Mesh& mesh) {
  // Writing works on the mesh's own array, while reading fills a temporary one, so that an empty
  // list can be told apart before anything is replaced.
  const auto filled = [this](auto& array, auto transfer) {
    if (!reading_) return transfer(array);
    std::remove_reference_t<decltype(array)> read;
    transfer(read);
    if (!read.empty()) array = std::move(read);
  };
  const auto numbers = [this](auto& array) { Array(array); };
  filled(mesh.indices, numbers);
  filled(mesh.positions, numbers);
  filled(mesh.normals, numbers);
  filled(mesh.colors, [this](std::vector<Color32>& colors) {
    List<int32_t>(colors, [this](Color32& packed) {
      // Colours are stored unpacked, so each is converted on the way in and on the way out.
      Color color = packed.ToColor();
      Transfer(color);
      packed = Color32::From(color);
    });
  });
  filled(mesh.uvs, numbers);
  // The format has three more texture channels, which our meshes lack.
  for (std::array<std::vector<Vector2>, 3> channels; auto& channel : channels) Array(channel);
  if (reading_) mesh.Apply();
}

}  // namespace qx
