#pragma once

#include <limits>

#include "engine/base/bytes.h"
#include "engine/base/error.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"

namespace qx {

class Mesh;

// Little-endian data that is either read or written, so that one list of fields serves both directions:
//
//   void Transfer(BlobStream& stream) { stream(Name, Position); }
//
// Data that is cut short, a count that cannot be, and a list too long for its count all throw.
class BlobStream {
 public:
  BlobStream() = default;  // For writing.
  explicit BlobStream(ByteView source) : rest_(source), reading_(true) {}

  bool IsReading() const { return reading_; }
  Bytes TakeBytes() { return std::move(written_); }

  template <class... Values>
  void operator()(Values&... values) {
    (Transfer(values), ...);
  }

  // Writes the current version of a payload, or gives the one that is stored.
  int Version(int32_t current) {
    Transfer(current);
    return current;
  }

  // A count of type Count, then each item through `each`.
  template <class Count, class Item, class Allocator, class Each>
  void List(std::vector<Item, Allocator>& items, Each each) {
    const size_t count = TransferCount<Count>(items.size(), 1);
    if (reading_) items.clear();
    // Growing item by item keeps a false count from claiming much more memory than the data fills.
    for (size_t i = 0; i < count; ++i) each(reading_ ? items.emplace_back() : items[i]);
  }
  // Items that are read over those already there keep their room, as a text does: a reader that keeps its
  // list reads the next one of no more items and no longer texts without taking memory.
  template <class Count, class Item>
  void List(std::vector<Item>& items) {
    const size_t count = TransferCount<Count>(items.size(), 1);
    if (reading_ && items.size() > count) items.resize(count);
    for (size_t i = 0; i < count; ++i) Transfer(i < items.size() ? items[i] : items.emplace_back());
  }
  // The same for a long list of numbers, with a 32-bit count.
  template <class Item>
  void Array(std::vector<Item>& items) {
    items.resize(TransferCount<int32_t>(items.size(), sizeof(Item)));
    Copy(items.data(), items.size() * sizeof(Item));
  }

 private:
  template <class Count>
  size_t TransferCount(size_t size, size_t least_item_size) {
    if (!reading_ && size > std::numeric_limits<Count>::max())
      throw Error("a list of {} entries cannot be stored: {} is the most", size,
                  +std::numeric_limits<Count>::max());
    auto count = static_cast<Count>(size);
    Transfer(count);
    if (reading_ && static_cast<size_t>(count) > rest_.size() / least_item_size)
      throw Error("the count {} is impossible with {} bytes left", +count, rest_.size());
    return count;
  }

  template <class Number>
  requires std::is_arithmetic_v<Number> || std::is_enum_v<Number>
  void Transfer(Number& number) { Copy(&number, sizeof number); }
  template <int N, class Number>
  void Transfer(glm::vec<N, Number>& vector) {
    Copy(&vector, sizeof vector);
  }
  void Transfer(bool& flag);
  void Transfer(std::string& text);
  void Transfer(Color& color) { (*this)(color.r, color.g, color.b, color.a); }
  void Transfer(Bounds& box) { (*this)(box.center, box.extents); }
  void Transfer(Curve& curve);
  void Transfer(Gradient& gradient);
  void Transfer(Mesh& mesh);
  void Copy(void* value, size_t size);

  ByteView rest_;
  Bytes written_;
  bool reading_ = false;
};

}  // namespace qx
