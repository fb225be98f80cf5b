/*
 * Provides arithmetic, comparison, text and conversion for signed and unsigned 64-bit integers in
 * Lua. An operator first settles whether it works signed or unsigned, then reads both operands as
 * raw 64 bits through ToInteger64, and gives its result to PushInteger64. That function looks the
 * value up in a weak table and makes a userdata only if none is there. OpenInteger64 must have
 * stored the metatables before the first value is pushed, since PushInteger64 fetches them by
 * slot.
 */
#include "engine/base/text.h"
#include "engine/lua/runtime.h"

// Lua's numbers lose integers above 2^53, so 64-bit ones are userdata. Equal values are the same userdata,
// which makes them work with `==` and as table keys.
namespace qx::lua {
namespace {

// An operation is unsigned if either operand is.
bool IsSignedOperation(lua_State* thread) {
  // Numbers and text do not count as unsigned, so an Int64 with either of them stays signed. For a
  // unary minus Lua passes the operand twice, so looking at index 2 does no harm there.
  const Stack stack(thread);
  return stack.TypeAt(1) != Type::UInt64 && stack.TypeAt(2) != Type::UInt64;
}

uint64_t Operand(lua_State* thread, int index, bool is_signed) {
  const std::optional<uint64_t> bits = ToInteger64(thread, index, is_signed);
  if (!bits) luaL_argerror(thread, index, "expected a 64-bit integer");
  return *bits;
}

template <char Operator, class Integer>
Integer Apply(lua_State* thread, Integer a, Integer b) {
  if (Operator == '+') return a + b;
  if (Operator == '-') return a - b;
  if (Operator == '*') return a * b;
  // Only division and remainder get this far, the other operators having returned above.
  if (b == 0) luaL_error(thread, "division by zero");
  // The smallest value divided by -1 would trap.
  if (std::is_signed_v<Integer> && b == static_cast<Integer>(-1)) return Operator == '/' ? 0 - a : 0;
  // C++ division rounds toward zero and the remainder takes the sign of a: -7 / 2 is -3 and -7 % 2
  // is -1, where Lua's own % on numbers gives 1.
  return Operator == '/' ? a / b : a % b;
}

template <char Operator>
int Calculate(lua_State* thread) {
  const bool is_signed = IsSignedOperation(thread);
  const uint64_t a = Operand(thread, 1, is_signed), b = Operand(thread, 2, is_signed);
  PushInteger64(thread,
                is_signed ? static_cast<uint64_t>(Apply<Operator, int64_t>(thread, a, b))
                          : Apply<Operator>(thread, a, b),
                is_signed);
  return 1;
}

template <bool OrEqual>
int IsLess(lua_State* thread) {
  const bool is_signed = IsSignedOperation(thread);
  const uint64_t a = Operand(thread, 1, is_signed), b = Operand(thread, 2, is_signed);
  // Equality needs no regard to sign, but order does: the bits of -1 and 1 compare as -1 < 1 when
  // signed, and as 2^64 - 1 < 1, which is false, when unsigned.
  lua_pushboolean(
      thread, (OrEqual && a == b) || (is_signed ? static_cast<int64_t>(a) < static_cast<int64_t>(b) : a < b));
  return 1;
}

int Negate(lua_State* thread) {
  const bool is_signed = IsSignedOperation(thread);
  // Subtracting in unsigned arithmetic is defined for every value: the smallest Int64 gives
  // itself, and an unsigned 1 gives 2^64 - 1.
  PushInteger64(thread, 0 - Operand(thread, 1, is_signed), is_signed);
  return 1;
}

std::string TextOf(lua_State* thread, int index) {
  const Integer64* integer = Integer64At(thread, index);
  // Lets ordinary strings and numbers stand on either side of `..`; anything else raises an
  // argument error.
  if (!integer) return luaL_checkstring(thread, index);
  return integer->magic == Integer64::kSigned ? std::to_string(static_cast<int64_t>(integer->bits))
                                              : std::to_string(integer->bits);
}

int ToText(lua_State* thread) { return PushText(thread, TextOf(thread, 1)), 1; }
int Concatenate(lua_State* thread) { return PushText(thread, TextOf(thread, 1) + TextOf(thread, 2)), 1; }

template <bool IsSigned>
int New(lua_State* thread) {
  return PushInteger64(thread, Operand(thread, 1, IsSigned), IsSigned), 1;
}

template <bool IsSigned>
int ToNumber(lua_State* thread) {
  const uint64_t bits = Operand(thread, 1, IsSigned);
  // A double holds 53 bits, so larger values may be rounded: 2^53 + 1 becomes 2^53.
  lua_pushnumber(thread,
                 IsSigned ? static_cast<double>(static_cast<int64_t>(bits)) : static_cast<double>(bits));
  return 1;
}

template <bool IsSigned>
void OpenKind(lua_State* thread, const char* name, int slot) {
  const luaL_Reg operators[] = {{"__add", Calculate<'+'>},
                                {"__sub", Calculate<'-'>},
                                {"__mul", Calculate<'*'>},
                                {"__div", Calculate<'/'>},
                                {"__mod", Calculate<'%'>},
                                {"__unm", Negate},
                                {"__lt", IsLess<false>},
                                {"__le", IsLess<true>},
                                {"__tostring", ToText},
                                {"__concat", Concatenate},
                                {}};
  const luaL_Reg functions[] = {{"New", New<IsSigned>}, {"ToNumber", ToNumber<IsSigned>}, {}};
  lua_newtable(thread);
  luaL_register(thread, nullptr, operators);
  // Makes the functions a global table under `name` and leaves that table on the stack, where it
  // also becomes __index. So `Int64.ToNumber(x)` and `x:ToNumber()` reach the same function.
  luaL_register(thread, name, functions);
  lua_setfield(thread, -2, "__index");
  lua_rawseti(thread, LUA_REGISTRYINDEX, slot);
}

}  // namespace

const Integer64* Integer64At(lua_State* thread, int index) {
  const auto* integer = static_cast<const Integer64*>(lua_touserdata(thread, index));
  // The size is checked before the magic is read, since a userdata of another kind may be shorter.
  // A light userdata has length 0 and stops here too.
  if (!integer || lua_objlen(thread, index) != sizeof(Integer64)) return nullptr;
  return integer->magic == Integer64::kSigned || integer->magic == Integer64::kUnsigned ? integer : nullptr;
}

void PushInteger64(lua_State* thread, uint64_t bits, bool is_signed) {
  const Integer64 integer{bits, is_signed ? Integer64::kSigned : Integer64::kUnsigned};
  // The key covers the bits and the magic but not the padding after them, whose bytes are not set
  // and could make equal values differ. The magic keeps a signed 1 apart from an unsigned 1.
  const std::string_view key(reinterpret_cast<const char*>(&integer),
                             sizeof integer.bits + sizeof integer.magic);
  PushRegistry(thread, kInt64s);
  PushText(thread, key);
  lua_rawget(thread, -2);
  if (lua_isnil(thread, -1)) {
    lua_pop(thread, 1);
    new (lua_newuserdata(thread, sizeof integer)) Integer64(integer);
    PushRegistry(thread, is_signed ? kInt64Metatable : kUInt64Metatable);
    lua_setmetatable(thread, -2);
    PushText(thread, key);
    lua_pushvalue(thread, -2);
    // From the bottom the stack holds the weak table, the userdata, the key and the userdata
    // again, so the table is at -4. One userdata stays on top as the result.
    lua_rawset(thread, -4);
  }
  lua_remove(thread, -2);
}

std::optional<uint64_t> ToInteger64(lua_State* thread, int index, bool is_signed) {
  const int type = lua_type(thread, index);
  if (type == LUA_TNUMBER) {
    const double number = lua_tonumber(thread, index);
    // The upper bound is left out because 2^63 itself does not fit. Fractions are cut off toward
    // zero, and NaN fails both comparisons and so gives nothing.
    if (is_signed && number >= -0x1p63 && number < 0x1p63) return static_cast<int64_t>(number);
    // Anything above -1 is taken because it truncates to 0 at the least: -0.5 gives 0, while -1 is
    // refused.
    if (!is_signed && number > -1 && number < 0x1p64) return static_cast<uint64_t>(number);
    return std::nullopt;
  }
  if (type == LUA_TSTRING) {
    if (is_signed) return ParseNumber<int64_t>(TextAt(thread, index));
    return ParseNumber<uint64_t>(TextAt(thread, index));
  }
  const Integer64* integer = Integer64At(thread, index);
  // The bits pass unchanged between the kinds, whatever `is_signed` says: an Int64 of -1 read as
  // unsigned is 2^64 - 1.
  return integer ? std::optional(integer->bits) : std::nullopt;
}

void OpenInteger64(lua_State* thread) {
  OpenKind<true>(thread, "Int64", kInt64Metatable);
  OpenKind<false>(thread, "UInt64", kUInt64Metatable);
}

}  // namespace qx::lua
