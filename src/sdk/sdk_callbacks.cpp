/*
 * Reads the JSON that the phone's SDKs send into typed records, and turns such text into a form
 * for the log. Enumerations are matched against the name tables registered at the top, with
 * numbers as a second way in. Malformed input yields a null Json instead of an exception, so the
 * dispatcher and the masking can test for it and go on.
 */
#include "sdk/sdk_callbacks.h"

#include "engine/base/text.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(ManagerType, {"SDK", ManagerType::SDK}, {"Data", ManagerType::Data},
        {"SDKInfo", ManagerType::SDKInfo});
QX_ENUM(GameSDKType, {"None", GameSDKType::None}, {"Zorvat", GameSDKType::Zorvat});
QX_ENUM(GamePointSDKType, {"None", GamePointSDKType::None}, {"PVN", GamePointSDKType::PVN},
        {"Zorvat", GamePointSDKType::Zorvat}, {"Market", GamePointSDKType::Market});
QX_ENUM(SDKDataReturnType, {"None", SDKDataReturnType::None},
        {"CreateInstance", SDKDataReturnType::CreateInstance},
        {"SDKInitSuccess", SDKDataReturnType::SDKInitSuccess},
        {"SDKInitError", SDKDataReturnType::SDKInitError}, {"LowMemory", SDKDataReturnType::LowMemory});
// Builds each pair of text and value from the header's list, so an entry added there can be read
// and printed without a change here.
#define QX_NAMED(Name) {#Name, SDKReturnType::Name},
QX_ENUM(SDKReturnType, QX_SDK_RETURN_TYPES(QX_NAMED));

namespace {

constexpr std::string_view kTokenKey = "Token", kContentKey = "Content", kMask = "***";

OptionalText TextOf(const Json& member) {
  return member.IsString() ? OptionalText(member.AsString()) : std::nullopt;
}

template <class Enum>
std::optional<Enum> EnumOf(const Json& member) {
  if (!member.IsString()) return std::nullopt;
  // Names are tried before numbers. For SDKReturnType, the texts SDKLoginSuccess and 5 give the
  // same member, and 99 is kept as a value without a name, so it does not become None.
  for (const auto& [name, number] : TypeOf<Enum>().enumerators) {
    if (name == Trim(member.AsString())) return static_cast<Enum>(number);
  }
  const auto number = ParseNumber<std::underlying_type_t<Enum>>(member.AsString());
  return number ? std::optional(static_cast<Enum>(*number)) : std::nullopt;
}

template <class Enum>
Enum EnumOrNone(const Json& member) {
  return EnumOf<Enum>(member).value_or(Enum::None);
}

}  // namespace

template <class Enum>
std::string MemberName(Enum value, bool number_if_unnamed) {
  for (const auto& [name, number] : TypeOf<Enum>().enumerators) {
    if (number == static_cast<int64_t>(value)) return name;
  }
  return number_if_unnamed ? std::to_string(static_cast<int64_t>(value)) : "";
}
// The template's body is visible only in this file, so an enumeration that other files pass to
// MemberName needs a line here or the link fails.
template std::string MemberName(ManagerType, bool);
template std::string MemberName(GameSDKType, bool);
template std::string MemberName(GamePointSDKType, bool);
template std::string MemberName(SDKReturnType, bool);

std::optional<ManagerType> ManagerTypeOf(const Json& callback) {
  return EnumOf<ManagerType>(callback["ManagerType"]);
}

// The members share their types' names and hide them here, hence the qx:: before each type.
GameSDKReturnInfo::GameSDKReturnInfo(const Json& dic)
    : GameSDKType(EnumOrNone<qx::GameSDKType>(dic["GameSDKType"])),
      SDKReturnType(EnumOrNone<qx::SDKReturnType>(dic["SDKReturnType"])),
      Content(TextOf(dic[kContentKey])) {}

std::string GameSDKReturnInfo::ToString() const {
  return fmt::format("GameSDKType:{}, SDKReturnType:{}, Content:{}", MemberName(GameSDKType),
                     MemberName(SDKReturnType), WithoutToken(Content.value_or("")));
}

DataSDKReturnInfo::DataSDKReturnInfo(const Json& dic)
    : ReturnType(EnumOrNone<SDKDataReturnType>(dic["DataSDKReturnType"])),
      SDKType(EnumOrNone<GamePointSDKType>(dic["DataSDKType"])),
      Content(TextOf(dic[kContentKey])) {}

std::string DataSDKReturnInfo::ToString() const {
  return fmt::format("DataSDKType:{}, DataSDKReturnType:{}, Content:{}", MemberName(SDKType),
                     MemberName(ReturnType), WithoutToken(Content.value_or("")));
}

LoginInfo::LoginInfo(const Json& dic) : Token(TextOf(dic[kTokenKey])), UId(TextOf(dic["UserId"])) {}

Json ParseObject(std::string_view text) {
  try {
    Json json = Json::Parse(text);
    return json.IsObject() ? json : Json();
  } catch (const Error&) {
    return {};
  }
}

std::string WithoutToken(std::string_view text) {
  const size_t key = text.find(kTokenKey);
  if (key == text.npos) return std::string(text);
  // Cut-off text such as {"Token":"ab is logged as {"Token***.
  Json json = ParseObject(text);
  // In malformed text there is no telling where the token ends.
  if (json.IsNull()) return fmt::format("{}{}", text.substr(0, key + kTokenKey.size()), kMask);

  // Walks a copy, because Set changes the object during the loop.
  for (const auto& [name, member] : Json::Object(json.Members())) {
    if (name == kTokenKey) {
      json.Set(name, kMask);
    } else if (member.IsString() || Contains(member.Dump(), kTokenKey)) {
      // Content may itself be JSON held in a text, so masking goes down into it: {"Token":"abc"}
      // inside it comes back as {"Token":"***"}. A nested object holding the key is put back as
      // text, so the result is for logging and not for parsing again.
      json.Set(name, WithoutToken(member.IsString() ? member.AsString() : member.Dump()));
    }
  }
  return json.Dump();
}

}  // namespace qx
