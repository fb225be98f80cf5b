/*
 * Turns script values into packed bytes and back, driven by a format text. Both directions first
 * have ParseFormat turn that text into a list of items, each with its own size and byte order, and
 * then walk the list. Numbers travel as a 64-bit pattern that Item::Shift cuts into bytes or puts
 * together again, so packing and unpacking share one rule for byte order. OpenStruct hands the two
 * functions to Lua in a table.
 */
#include <bit>

#include "engine/lua/runtime.h"

// `struct.pack(format, ...)` and `struct.unpack(format, bytes [, position])`, which also gives the next
// position.
//   < >        little-endian (the default) and big-endian from here on
//   b h i l    integers of 1, 2, 4 and 8 bytes; capitals are unsigned
//   f d        floats of 4 and 8 bytes
//   s  cN  x   a text ended by a zero, a text of N bytes, one byte of padding
namespace qx::lua {
namespace {

// One entry of a parsed format. The size stays 0 for `s`, whose length depends on the data, and
// for a `c` without digits.
struct Item {
  char code;
  size_t size;
  bool big_endian;

  // Relies on ASCII, where small letters come after capitals. It only means something for the
  // integer codes.
  bool IsSigned() const { return code >= 'a'; }
  // How far the byte at this place in the output is shifted within the number. With size 4, byte 0
  // has shift 24 in big-endian order and 0 in little-endian order.
  int Shift(size_t byte) const { return static_cast<int>(8 * (big_endian ? size - 1 - byte : byte)); }
};

std::vector<Item> ParseFormat(std::string_view format) {
  constexpr std::string_view kCodes = "sxbBhHiIflLd";
  // Runs parallel to kCodes, so a new code needs an entry at the same place in both.
  constexpr size_t kSizes[] = {0, 1, 1, 1, 2, 2, 4, 4, 4, 8, 8, 8};
  std::vector<Item> items;
  bool big_endian = false;
  for (const char code : format) {
    if (code == '<' || code == '>') {
      big_endian = code == '>';
    } else if (code >= '0' && code <= '9' && !items.empty() && items.back().code == 'c') {
      items.back().size = items.back().size * 10 + (code - '0');
    } else if (const size_t known = kCodes.find(code); known != kCodes.npos || code == 'c') {
      items.push_back({code, code == 'c' ? 0 : kSizes[known], big_endian});
    } else if (code != ' ') {
      throw Error("unknown format '{}'", code);
    }
  }
  return items;
}

// Integers other than `L` are read as signed 64-bit values whatever their size. Pack then writes
// just the low bytes, so -2 under `h` becomes FE FF in little-endian order.
uint64_t BitsOf(const Stack& stack, int index, const Item& item) {
  if (item.code == 'f') return std::bit_cast<uint32_t>(stack.Get<float>(index));
  if (item.code == 'd') return std::bit_cast<uint64_t>(stack.Get<double>(index));
  return item.code == 'L' ? stack.Get<uint64_t>(index) : stack.Get<int64_t>(index);
}

int Pack(lua_State* thread) {
  Stack stack(thread);
  std::string bytes;
  int index = 1;
  // Argument 1 is the format, so `index` moves on before each read. Padding takes no argument.
  for (const Item& item : ParseFormat(stack.Get<std::string_view>(1))) {
    if (item.code == 'x') {
      bytes += '\0';
    } else if (item.code == 's') {
      bytes.append(stack.Get<std::string_view>(++index)) += '\0';
    } else if (item.code == 'c') {
      const auto text = stack.Get<std::string_view>(++index);
      // A longer text is cut to N bytes, but a shorter one is refused rather than padded.
      if (text.size() < item.size) throw Error("argument {} is shorter than {} bytes", index, item.size);
      bytes.append(text.substr(0, item.size));
    } else {
      const uint64_t bits = BitsOf(stack, ++index, item);
      for (size_t byte = 0; byte < item.size; ++byte) bytes += static_cast<char>(bits >> item.Shift(byte));
    }
  }
  return stack.Push(bytes);
}

int PushNumber(Stack& stack, const Item& item, std::string_view bytes) {
  uint64_t bits = 0;
  for (size_t byte = 0; byte < item.size; ++byte)
    bits |= uint64_t{static_cast<uint8_t>(bytes[byte])} << item.Shift(byte);
  if (item.code == 'f') return stack.Push(std::bit_cast<float>(static_cast<uint32_t>(bits)));
  if (item.code == 'd') return stack.Push(std::bit_cast<double>(bits));
  if (item.size == 8) return item.IsSigned() ? stack.Push(static_cast<int64_t>(bits)) : stack.Push(bits);
  // Moves the value's top bit up to bit 63 and back down, which spreads the sign. For `b` the
  // shift is 56, so byte FF becomes -1.
  const int unused = static_cast<int>(64 - 8 * item.size);
  return item.IsSigned() ? stack.Push(static_cast<int32_t>(static_cast<int64_t>(bits << unused) >> unused))
                         : stack.Push(static_cast<uint32_t>(bits));
}

int Unpack(lua_State* thread) {
  Stack stack(thread);
  const auto bytes = stack.Get<std::string_view>(2);
  // Scripts count positions from 1. A position of 0 wraps to the largest size_t and is caught by
  // the range check below.
  size_t position = stack.Get<std::optional<uint32_t>>(3).value_or(1) - size_t{1};
  int results = 0;
  for (const Item& item : ParseFormat(stack.Get<std::string_view>(1))) {
    luaL_checkstack(thread, LUA_MINSTACK, "too many results");
    // Without a closing zero `find` gives npos, and the difference is still larger than the bytes
    // left, so the check below throws.
    const size_t size = item.code == 's' ? bytes.find('\0', position) - position : item.size;
    // The position is tested first, because the subtraction after it would wrap if the position
    // were past the end.
    if (position > bytes.size() || size > bytes.size() - position) throw Error("the bytes end too soon");
    const std::string_view part = bytes.substr(position, size);
    // Steps over the closing zero too, which `part` leaves out.
    position += size + (item.code == 's');
    if (item.code != 'x')
      results += item.code == 's' || item.code == 'c' ? stack.Push(part) : PushNumber(stack, item, part);
  }
  return results + stack.Push(static_cast<uint32_t>(position + 1));
}

}  // namespace

int OpenStruct(lua_State* thread) {
  const luaL_Reg functions[] = {{"pack", Checked<Pack>}, {"unpack", Checked<Unpack>}, {}};
  lua_newtable(thread);
  // With a null name, luaL_register fills the table on top of the stack. The empty entry ends the
  // list.
  luaL_register(thread, nullptr, functions);
  return 1;
}

}  // namespace qx::lua
