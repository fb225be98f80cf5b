#include "engine/base/json.h"

#include <nlohmann/json.hpp>

#include "engine/base/error.h"
#include "engine/base/numbers.h"
#include "engine/base/text.h"

namespace qx {
namespace {

using Foreign = nlohmann::ordered_json;

// Deeper text is refused, since copying and destroying a value recurse.
constexpr int kMaxDepth = 200;

Json FromForeign(const Foreign& value, int depth) {
  if (depth > kMaxDepth) throw Error("malformed JSON: nested too deeply");
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    Json::Array items;
    items.reserve(value.size());
    for (const Foreign& item : value) items.push_back(FromForeign(item, depth + 1));
    return items;
  }
  if (!value.is_object()) return {};
  Json::Object members;
  for (const auto& member : value.items())
    members.emplace_back(member.key(), FromForeign(member.value(), depth + 1));
  return members;
}

Foreign ToForeign(const Json& value) {
  if (value.IsNull()) return nullptr;
  if (value.IsBool()) return value.AsBool();
  if (value.IsInteger()) return value.AsInt64();
  if (value.IsNumber()) return value.AsDouble();
  if (value.IsString()) return value.AsString();
  Foreign result = value.IsArray() ? Foreign::array() : Foreign::object();
  if (value.IsArray()) {
    for (const Json& item : value.Items()) result.push_back(ToForeign(item));
  } else {
    for (const auto& [key, member] : value.Members()) result[key] = ToForeign(member);
  }
  return result;
}

// Whether `text` is well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<uint8_t>(text[at]) : 0; };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // The range of the second byte.
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
      return false;
    if (byte(i + 1) < low || byte(i + 1) > high) return false;
    for (size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text) {
  // Malformed text is rare, and its replacement characters are the library's to place.
  if (!IsUtf8(text)) {
    out += Json(text).Dump();
    return;
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<uint8_t>(c) < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<int>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

Json::Json() = default;
Json::Json(bool value) : value_(value) {}
Json::Json(float value) : value_(ParseNumber<double>(FloatText(value)).value_or(0)) {}
Json::Json(double value) : value_(value) {}
Json::Json(std::string text) : value_(std::move(text)) {}
Json::Json(Array items) : value_(std::move(items)) {}
Json::Json(Object members) : value_(std::move(members)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

Json& Json::operator=(Json other) noexcept {
  value_ = std::move(other.value_);
  return *this;
}

Json Json::Parse(std::string_view text) {
  try {
    return FromForeign(Foreign::parse(text, nullptr, true, /*ignore_comments=*/true), 0);
  } catch (const Foreign::exception& error) {
    const std::string_view what = error.what();  // "[json.exception...] the reason"
    throw Error("malformed JSON: {}", what.substr(what.find(' ') + 1));
  }
}

std::string Json::Dump(int indent) const {
  return ToForeign(*this).dump(indent, ' ', false, Foreign::error_handler_t::replace);
}

void Json::AppendTo(std::string& out) const {
  if (IsNull()) {
    out += "null";
  } else if (IsBool()) {
    out += AsBool() ? "true" : "false";
  } else if (IsInteger()) {
    fmt::format_to(std::back_inserter(out), "{}", AsInt64());
  } else if (IsString()) {
    AppendJsonText(out, AsString());
  } else if (IsArray()) {
    AppendJsonItems(out, Items());
  } else {
    out += Dump();  // The library's way with fractions, and with objects that repeat a name, is its own.
  }
}

void AppendJsonItems(std::string& out, const Json::Array& items) {
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    items[i].AppendTo(out);
  }
  out += ']';
}

template <class T>
const T& Json::Expect(const char* kind) const {
  if (const T* value = std::get_if<T>(&value_)) return *value;
  constexpr const char* kKinds[] = {"null",   "a boolean", "a number", "a number",
                                    "a text", "an array",  "an object"};
  throw Error("expected {} but found {}", kind, kKinds[value_.index()]);
}

bool Json::AsBool() const { return Expect<bool>("a boolean"); }
const std::string& Json::AsString() const { return Expect<std::string>("a text"); }

double Json::AsDouble() const {
  return IsInteger() ? static_cast<double>(std::get<int64_t>(value_)) : Expect<double>("a number");
}

int64_t Json::AsInt64() const {
  if (IsInteger()) return std::get<int64_t>(value_);
  const auto whole = TruncateToInt<int64_t>(AsDouble());
  if (static_cast<double>(whole) != AsDouble())
    throw Error("expected a whole number but found {}", AsDouble());
  return whole;
}

int32_t Json::AsInt() const {
  if (!std::in_range<int32_t>(AsInt64())) throw Error("{} is out of range", AsInt64());
  return static_cast<int32_t>(AsInt64());
}

const Json::Array& Json::Items() const {
  static const Array kNone;
  return IsNull() ? kNone : Expect<Array>("an array");
}

const Json::Object& Json::Members() const {
  static const Object kNone;
  return IsNull() ? kNone : Expect<Object>("an object");
}

const Json* Json::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (const auto& [name, value] : Members()) {
    if (name == key) return &value;
  }
  return nullptr;
}

const Json& Json::operator[](std::string_view key) const {
  static const Json kNull;
  const Json* found = Find(key);
  return found ? *found : kNull;
}

Json& Json::Set(std::string_view key, Json value) {
  if (IsNull()) value_ = Object();
  if (const Json* found = Find(key)) return const_cast<Json&>(*found) = std::move(value);
  return const_cast<Object&>(Members()).emplace_back(key, std::move(value)).second;
}

void Json::SetText(std::string_view text) {
  if (auto* held = std::get_if<std::string>(&value_)) return held->assign(text), void();
  value_ = std::string(text);
}

Json& Json::Append(Json value) {
  if (IsNull()) value_ = Array();
  return const_cast<Array&>(Items()).emplace_back(std::move(value));
}

bool Json::operator==(const Json& other) const {
  if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger())
    return AsDouble() == other.AsDouble();
  return value_ == other.value_;
}

}  // namespace qx
