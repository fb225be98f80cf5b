/*
 * Converts a loosely typed script value to the exact type of a message field and stores it.
 * StoreConverted picks the conversion by the field's kind, and the helpers either return a
 * finished value or throw through Refuse. Since the conversion comes before the assignment, a
 * refused value leaves the field as it was.
 */
#include "protocol/conversion.h"

#include "engine/base/error.h"
#include "engine/base/numbers.h"
#include "engine/base/text.h"

namespace qx {
namespace {

using detail::At;

// Joins lambdas into one overload set for std::visit. On an equal match a plain lambda wins over a
// generic one, so in TextOf the auto case receives just the two 64-bit integer types.
template <class... Cases>
struct Visitor : Cases... {
  using Cases::operator()...;
};
template <class... Cases>
Visitor(Cases...) -> Visitor<Cases...>;

std::string TextOf(const MessageValue& value) {
  return std::visit(
      Visitor{
          [](std::monostate) { return std::string(); }, [](bool flag) { return std::string(BoolText(flag)); },
          [](double number) { return FloatText(number); },
          [](std::string_view text) { return std::string(text); },
          [](const AnyRef* object) { return ReplaceAll(object->type ? object->type->name : "", "::", "."); },
          [](const ScriptObject& object) { return object.text_form; },
          [](auto integer) { return std::to_string(integer); }},
      value);
}

// Text "-1" for a uint32 field gives: overflow: "-1" does not convert to uint32. Being noreturn,
// it lets the converters end without a return value.
[[noreturn]] void Refuse(const char* fault, const MessageValue& value, std::string_view target) {
  throw Error("{}: \"{}\" does not convert to {}", fault, TextOf(value), target);
}

// Looks at the form alone, not the size, so that ToInteger can tell "format" from "overflow". One
// sign is allowed; "", "+" and "1.5" fail.
bool IsDecimalInteger(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == text.npos;
}

template <class Integer>
Integer ToInteger(const MessageValue& value, const char* target) {
  using Limits = std::numeric_limits<Integer>;
  // For uint32_t kBeyond is 2.0 * (2147483647 + 1) = 4294967296. The halving keeps the integer
  // part from overflowing before the product becomes a double.
  if (const auto* number = std::get_if<double>(&value)) {
    // The largest 64-bit integer is no double, but the power of two above it is. NaN fails both tests.
    constexpr double kBeyond = 2.0 * (Limits::max() / 2 + 1);
    // The range is tested after rounding, with ties going to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4. For uint32_t, -0.5 becomes zero and is accepted, while 4294967295.5 rounds up
    // to the limit and is refused.
    const double whole = RoundHalfToEven(*number);
    if (whole >= Limits::min() && whole < kBeyond) return static_cast<Integer>(whole);
  } else if (const auto* integer = std::get_if<int64_t>(&value)) {
    // in_range compares by value across signedness, so -1 is not taken for a large unsigned
    // number.
    if (std::in_range<Integer>(*integer)) return static_cast<Integer>(*integer);
  } else if (const auto* natural = std::get_if<uint64_t>(&value)) {
    if (std::in_range<Integer>(*natural)) return static_cast<Integer>(*natural);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    return *flag;
  } else if (const auto* text = std::get_if<std::string_view>(&value)) {
    if (!IsDecimalInteger(*text)) Refuse("format", value, target);
    if (const auto parsed = ParseNumber<Integer>(*text)) return *parsed;
    // An unsigned parse may refuse the minus sign even though the value fits. Text such as "-5"
    // does not give 0 here and goes on to the overflow error.
    if (ParseNumber<int>(*text) == 0) return 0;  // "-0"
  } else {
    Refuse("invalid cast", value, target);
  }
  Refuse("overflow", value, target);
}

// A decimal number only: not "inf", "infinity", "nan" or a hexadecimal form.
std::optional<float> ParseFloat(std::string_view text) {
  const auto decimal = [](char c) {
    return (c >= '0' && c <= '9') || std::string_view("+-.eE").find(c) != std::string_view::npos;
  };
  // The filter looks at characters only; whether they form a number, as "1e5" does and "e+" does
  // not, is left to ParseNumber.
  if (!std::ranges::all_of(Trim(text), decimal)) return {};
  const std::optional<double> number = ParseNumber<double>(text);
  return number ? std::optional(static_cast<float>(*number)) : std::nullopt;
}

// Case and surrounding blanks do not matter, but the text "1" is refused, although the number 1
// converts to true.
std::optional<bool> ParseBool(std::string_view text) {
  const std::string word = ToLower(Trim(text));
  return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
}

// For the kinds that every number converts to.
template <class Scalar>
Scalar ToScalar(const MessageValue& value, const char* target,
                std::optional<Scalar> (*parse)(std::string_view)) {
  return std::visit(
      [&]<class From>(const From& from) -> Scalar {
        // Bool counts as arithmetic, so true becomes 1.0 in a float field. In a bool field every
        // number but zero is true, 0.5 included.
        if constexpr (std::is_arithmetic_v<From>) {
          return static_cast<Scalar>(from);
        } else if constexpr (std::is_same_v<From, std::string_view>) {
          if (const std::optional<Scalar> parsed = parse(from)) return *parsed;
          Refuse("format", value, target);
        } else {
          Refuse("invalid cast", value, target);
        }
      },
      value);
}

Bytes BytesOf(const MessageValue& value) {
  const auto* text = std::get_if<std::string_view>(&value);
  if (!text) Refuse("invalid cast", value, "bytes");
  return ToBytes(*text);
}

void StoreReference(const MessageValue& value, AnyValue into) {
  const TypeInfo& wanted = into.type->type();
  const AnyRef* const* object = std::get_if<const AnyRef*>(&value);
  // The type must be the very same one: an object of a derived class is refused, and so is a
  // reference without an owner.
  if (!object || (*object)->type != &wanted || !(*object)->owner)
    Refuse("invalid cast", value, ReplaceAll(wanted.name, "::", "."));
  into.type->set(into.address, **object);
}

}  // namespace

void StoreConverted(const MessageValue& value, AnyValue into) {
  void* address = into.address;
  // clang-format off
  switch (into.type->kind) {
    case ValueKind::UInt32: At<uint32_t>(address) = ToInteger<uint32_t>(value, "uint32"); return;
    case ValueKind::Int32: At<int32_t>(address) = ToInteger<int32_t>(value, "int32"); return;
    case ValueKind::UInt64: At<uint64_t>(address) = ToInteger<uint64_t>(value, "uint64"); return;
    case ValueKind::Float: At<float>(address) = ToScalar(value, "float", ParseFloat); return;
    case ValueKind::Bool: At<bool>(address) = ToScalar(value, "bool", ParseBool); return;
    // clang-format on
    case ValueKind::Optional:
      if (into.type->element->kind == ValueKind::Bytes) {
        At<std::optional<Bytes>>(address) = BytesOf(value);
      } else {
        // Text fields accept every kind of value. Nil gives an empty string that is present, so it
        // does not clear the field; a bytes field refuses nil.
        At<std::optional<std::string>>(address) = TextOf(value);
      }
      return;
    default:
      // The remaining kinds take an object reference, stored through the field type's own setter.
      StoreReference(value, into);
  }
}

}  // namespace qx
