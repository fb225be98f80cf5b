/*
 * Carries integers of every width as int64_t, names the coordinates of vector-like kinds and makes
 * default values. WithInteger turns a run-time kind into a C++ type, on which LoadInteger and
 * StoreInteger rely.
 */
#include "engine/reflection/value_type.h"

#include <utility>

namespace qx {
namespace {

// Loading and saving treat a quaternion as an array of four floats in the order "xyzw".
static_assert(offsetof(Quaternion, x) == 0 && offsetof(Quaternion, w) == 3 * sizeof(float));

// Calls `visit` with a zero of the kind's type.
template <class Visit>
auto WithInteger(ValueKind kind, Visit visit) {
  // clang-format off
  switch (kind) {
    case ValueKind::Int8: return visit(int8_t());
    case ValueKind::UInt8: return visit(uint8_t());
    case ValueKind::Int16: return visit(int16_t());
    case ValueKind::UInt16: return visit(uint16_t());
    case ValueKind::Int32: return visit(int32_t());
    case ValueKind::UInt32: return visit(uint32_t());
    default: return visit(int64_t());  // Unsigned 64-bit values travel as their bits.
  }
  // clang-format on
}

}  // namespace

std::shared_ptr<void> ValueType::Make() const {
  if (!create) throw Error("{} has no default value", type ? type().name : "the type");
  // A shared_ptr<void> cannot know how to delete its object, so `destroy` goes along.
  return {create(), destroy};
}

int64_t LoadInteger(ValueKind kind, const void* address) {
  return WithInteger(kind, [&](auto integer) -> int64_t {
    std::memcpy(&integer, address, sizeof integer);
    return integer;
  });
}

bool StoreInteger(ValueKind kind, void* address, int64_t number) {
  return WithInteger(kind, [&](auto integer) {
    // Compares by value whatever the signs: 300 or -1 is refused for a UInt8, and the target stays
    // untouched.
    if (!std::in_range<decltype(integer)>(number)) return false;
    integer = static_cast<decltype(integer)>(number);
    std::memcpy(address, &integer, sizeof integer);
    return true;
  });
}

// The length doubles as the number of coordinates, so zero tells callers that the kind has none.
std::string_view CoordinateNames(ValueKind kind) {
  // clang-format off
  switch (kind) {
    case ValueKind::Vector2: case ValueKind::Vector2Int: return "xy";
    case ValueKind::Vector3: case ValueKind::Vector3Int: return "xyz";
    case ValueKind::Vector4: case ValueKind::Quaternion: return "xyzw";
    case ValueKind::Color: return "rgba";
    default: return {};
  }
  // clang-format on
}

}  // namespace qx
