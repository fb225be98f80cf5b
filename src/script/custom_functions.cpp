/*
 * Gives scripts bit operations, random numbers and logging that work on the raw script stack. The
 * bit functions check the argument count and types first, then compute in the kind of the first
 * argument: 32-bit for a plain number, otherwise signed or unsigned 64-bit. Bad arguments raise an
 * error that names the function. The log functions turn all their arguments into one line before
 * writing it.
 */
#include "script/custom_functions.h"

#include "engine/base/log.h"
#include "engine/lua/binder.h"
#include "engine/math/random.h"

namespace qx {
namespace {

using lua::Stack;
using lua::Type;

constexpr std::string_view kIntegerKinds = "(number、int64、uint64)";

bool Is64Bit(Type type) { return type == Type::Int64 || type == Type::UInt64; }

// A number's low 32 bits, so that 0xFFFFFFFF reads as -1.
int32_t Int32At(const Stack& stack, int index) {
  // The step through 64 bits is needed because converting a double beyond the int32 range directly
  // is undefined; 4294967301 becomes 5.
  return static_cast<int32_t>(TruncateToInt<int64_t>(stack.Get<double>(index)));
}

// `function` comes with the comma that follows it in the message.
void Expect(bool condition, std::string_view function, std::string_view complaint) {
  // The two texts are joined without a space, as in "invalid arguments method: num_and,left and
  // right argument different!".
  if (!condition) throw Error("invalid arguments method: {}{}!", function, complaint);
}

void ExpectCount(const Stack& stack, int count, std::string_view name) {
  if (stack.Count() != count) throw Error("invalid arguments to ctor method: {}", name);
}

// Applies `operate` to the first argument in its own kind, and gives the result in that kind.
template <class Operate>
int InKindOfFirst(Stack& stack, Operate operate) {
  // Anything that is neither a number nor a uint64 is read as int64, so callers must check the
  // type beforehand.
  if (stack.TypeAt(1) == Type::Number) return stack.Push(operate(Int32At(stack, 1)));
  return stack.TypeAt(1) == Type::UInt64 ? stack.Push(operate(stack.Get<uint64_t>(1)))
                                         : stack.Push(operate(stack.Get<int64_t>(1)));
}

template <class Operator>
auto Combination(std::string name, std::string_view comma) {
  return [name, lead = name + std::string(comma)](Stack& stack) {
    ExpectCount(stack, 2, name);
    // To a script, 64-bit integers and host objects are all of the one type "userdata".
    const auto script_type = [&](int index) {
      return Is64Bit(stack.TypeAt(index)) ? Type::Object : stack.TypeAt(index);
    };
    // An int64 may be paired with a uint64, but a plain number with either of them is refused.
    Expect(script_type(1) == script_type(2), lead, "left and right argument different");
    const bool numbers = stack.TypeAt(1) == Type::Number;
    // Two strings pass the check above, being of one type, and are stopped here.
    Expect(numbers || (Is64Bit(stack.TypeAt(1)) && Is64Bit(stack.TypeAt(2))), lead,
           fmt::format("argument type must be {}", kIntegerKinds));
    const int64_t right = numbers ? Int32At(stack, 2) : stack.Get<int64_t>(2);
    return InKindOfFirst(stack, [&]<class Integer>(Integer left) -> Integer {
      // The right side takes the left one's kind: beside a uint64, an int64 of -1 becomes all
      // ones, so num_and returns the left value unchanged. With plain numbers 6 and 3, num_and
      // gives 2, num_or 7 and num_xor 5.
      return Operator()(left, static_cast<Integer>(right));
    });
  };
}

void ExpectInteger(const Stack& stack, std::string_view lead) {
  if (stack.TypeAt(1) != Type::Number)
    Expect(Is64Bit(stack.TypeAt(1)), lead, fmt::format("argument type must be {}", kIntegerKinds));
}

int Complement(Stack& stack) {
  ExpectCount(stack, 1, "num_not");
  ExpectInteger(stack, "num_not，");
  // The kind decides how the result reads: 0 gives -1 as a plain number, but the largest 64-bit
  // value as a uint64.
  return InKindOfFirst(stack, [](auto value) { return ~value; });
}

auto Shift(std::string name, bool left) {
  return [name, left](Stack& stack) {
    ExpectCount(stack, 2, name);
    ExpectInteger(stack, name + "，left ");
    Expect(stack.TypeAt(2) == Type::Number, name, "，right argument type must be number");
    return InKindOfFirst(stack, [&](auto value) {
      // Masks the count to 0..31 or 0..63, since a shift by the full width or more is undefined.
      // For a plain number 33 acts as 1 and -1 as 31.
      const int count = Int32At(stack, 2) & (8 * sizeof value - 1);
      // A right shift keeps the sign of signed kinds, so -8 shifted by 1 gives -4, while a uint64
      // is filled with zeros.
      return left ? value << count : value >> count;
    });
  };
}

// The bounds from one argument or two.
std::pair<double, double> BoundsOf(const Stack& stack, std::string_view name) {
  // The upper bound is always the last argument, and a single argument leaves the lower one at 0:
  // randomI(10) gives the bounds 0 and 10. Callers make sure that there are one or two.
  const int last = stack.Count();
  Expect(last == 1 || stack.TypeAt(1) == Type::Number, name, "，min argument type must be number");
  Expect(stack.TypeAt(last) == Type::Number, name, "，max argument type must be number");
  return {last == 1 ? 0 : stack.Get<double>(1), stack.Get<double>(last)};
}

int RandomReal(Stack& stack) {
  // Any other count, none included, falls back to the generator's plain value, whereas randomI
  // throws.
  if (stack.Count() != 1 && stack.Count() != 2) return stack.Push(Random::Shared().Value());
  const auto [min, max] = BoundsOf(stack, "randomR");
  return stack.Push(Random::Shared().Range(static_cast<float>(min), static_cast<float>(max)));
}

int RandomInteger(Stack& stack) {
  if (stack.Count() != 1 && stack.Count() != 2) throw Error("invalid arguments to method: randomI");
  const auto [min, max] = BoundsOf(stack, "randomI");
  return stack.Push(Random::Shared().Range(TruncateToInt(min), TruncateToInt(max)));
}

std::string DescribeArgument(const Stack& stack, int index) {
  const Type type = stack.TypeAt(index);
  if (type == Type::Nil) return "nil";
  if (type == Type::Boolean) return stack.Get<bool>(index) ? "true" : "false";
  if (type == Type::Number || type == Type::Text) return stack.Get<std::string>(index);
  const auto [type_name, address] = stack.Identify(index);
  // An address of zero means there is no object behind the argument, so it is written as nil.
  return address ? fmt::format("{}:0x{:X}", type_name, address) : "nil";
}

template <void (*Write)(std::string_view)>
int WriteArguments(Stack& stack) {
  std::string line;
  // Four spaces separate the arguments: "a", nil and true give "a    nil    true".
  for (int i = 1; i <= stack.Count(); ++i) line += (i > 1 ? "    " : "") + DescribeArgument(stack, i);
  Write(line + "\r\n");
  return 0;
}

}  // namespace

// The text is passed as an argument and not as the format, so braces in a script's message are
// printed as they are.
void LuaLog::Info(std::string_view info) { Log::Info("{}", info); }
void LuaLog::Warning(std::string_view info) { Log::Warning("{}", info); }
void LuaLog::Error(std::string_view info) { Log::Error("{}", info); }

void BindCustomFunctions() {
  lua::Module("")
      .Static("num_and", Combination<std::bit_and<>>("num_and", ","))
      .Static("num_or", Combination<std::bit_or<>>("num_or", "，"))
      .Static("num_xor", Combination<std::bit_xor<>>("num_xor", "，"))
      .Static("num_not", Complement)
      .Static("num_shl", Shift("num_shl", true))
      .Static("num_shr", Shift("num_shr", false))
      .Static("randomR", RandomReal)
      .Static("randomI", RandomInteger);

  lua::Class<LuaLog>("LuaLog")
      .New<>()
      .Static("Info", WriteArguments<LuaLog::Info>)
      .Static("LogI", WriteArguments<LuaLog::Info>)
      .Static("Warning", WriteArguments<LuaLog::Warning>)
      .Static("LogW", WriteArguments<LuaLog::Warning>)
      .Static("Error", WriteArguments<LuaLog::Error>)
      .Static("LogE", WriteArguments<LuaLog::Error>);
}

}  // namespace qx
