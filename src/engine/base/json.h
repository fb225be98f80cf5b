#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qx {

// A JSON value. Objects keep the order of their members.
//
//   Json reply = Json::Object{{"code", 0}, {"hosts", Json::Array{"a", "b"}}};
//   int port = Json::Parse(text)["Param"]["port"].AsInt();
class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json();
  Json(std::nullptr_t) : Json() {}
  Json(bool value);
  template <std::integral Integer>
  Json(Integer value) : Json() {
    value_ = static_cast<int64_t>(value);
  }
  // Written with the digits of the float, not of its widening.
  Json(float value);
  Json(double value);
  Json(const char* text) : Json(std::string(text)) {}
  Json(std::string_view text) : Json(std::string(text)) {}
  Json(std::string text);
  Json(Array items);
  Json(Object members);
  Json(const Json&);
  Json(Json&&) noexcept;
  Json& operator=(Json) noexcept;
  ~Json();

  // Throws on malformed text. Comments are allowed.
  static Json Parse(std::string_view text);
  // On one line, or indented by `indent` spaces a level.
  std::string Dump(int indent = -1) const;
  // Appends what Dump() gives. Null, booleans, integers, texts and arrays of them allocate nothing once `out`
  // has the room.
  void AppendTo(std::string& out) const;

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(value_); }
  bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  bool IsArray() const { return std::holds_alternative<Array>(value_); }
  bool IsObject() const { return std::holds_alternative<Object>(value_); }

  // These throw if the value is of another kind, or does not fit.
  bool AsBool() const;
  int32_t AsInt() const;
  int64_t AsInt64() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  double AsDouble() const;
  const std::string& AsString() const;
  // A null value has no items and no members.
  const Array& Items() const;
  const Object& Members() const;

  // Null if there is no such member, or this is no object.
  const Json* Find(std::string_view key) const;
  const Json& operator[](std::string_view key) const;

  // A null value becomes an object or an array. Both return the stored value.
  Json& Set(std::string_view key, Json value);
  Json& Append(Json value);
  // Makes this a text, in the room of the text that it held.
  void SetText(std::string_view text);

  bool operator==(const Json& other) const;

 private:
  template <class T>
  const T& Expect(const char* kind) const;

  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> value_;
};

// Append `text` as a quoted JSON string, and `items` as an array, as Dump() writes them.
void AppendJsonText(std::string& out, std::string_view text);
void AppendJsonItems(std::string& out, const Json::Array& items);

}  // namespace qx
