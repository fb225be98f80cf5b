#pragma once

#include <map>
#include <optional>

#include "engine/lua/value.h"

// A record is a declaration of columns, each of which reads itself from the script's row as the record is
// made:
//
//   struct Audio : Record<Audio> {      // from the rows of TableData.Audio
//     QX_COLUMN(int, _Id);              // from the key "_Id"
//   };
#define QX_COLUMN(Type, key) Type key = Column<Type>(#key)

namespace qx::Data {

using Text = std::string;
using OptionalText = std::optional<std::string>;
template <class T>
using List = std::vector<T>;
template <class T>
using ById = std::map<int, T>;

// Every value passes through its text: numbers have up to 15 digits, and booleans are "True" and "False".
Text TextOf(const lua::Value& value);
std::optional<int> IntOf(const lua::Value& value);
std::optional<float> FloatOf(const lua::Value& value);

// "TableData.<class name>" in the main state. Nil without one; nil with a warning if the scripts have no such
// table.
lua::Value TableOf(const TypeInfo& record);
// Throws unless it is a table.
const lua::Value& ExpectTable(const lua::Value& value);

template <class Number>
Number Strictly(std::optional<Number> number) {
  if (!number) throw Error("a table holds something else where a number belongs");
  return *number;
}

// The strict reading of one value: whatever is missing or malformed throws.
template <class T>
T Read(const lua::Value& value) {
  if (!value) throw Error("a table lacks a value");
  if constexpr (std::is_same_v<T, int>) {
    return Strictly(IntOf(value));
  } else if constexpr (std::is_same_v<T, float>) {
    return Strictly(FloatOf(value));
  } else if constexpr (std::is_constructible_v<T, Text>) {
    return TextOf(value);
  } else if constexpr (requires { typename T::mapped_type; }) {
    T entries;
    for (const auto& [key, item] : ExpectTable(value).Entries()) {
      if (!entries.emplace(Read<int>(key), Read<typename T::mapped_type>(item)).second)
        throw Error("a table has a key twice");
    }
    return entries;
  } else if constexpr (requires { typename T::value_type; }) {
    T items;
    for (int i = 1, count = ExpectTable(value).Length(); i <= count; ++i)
      items.push_back(Read<typename T::value_type>(value.RawGet(i)));
    return items;
  } else {
    T record{{&ExpectTable(value)}};
    record.row = nullptr;
    return record;
  }
}

// In a sub-row a key may be missing, but what is there must parse.
struct SubRecord {
  template <class T>
  T Column(const char* key) const {
    const lua::Value value = row ? row->Get(key) : lua::Value();
    return value ? Read<T>(value) : T();
  }

  const lua::Value* row = nullptr;  // Only while it is being made.
};

// A row must have every key, but a number that does not parse reads as 0.
template <class Self>
struct Record {
  // Null if there is no such row. Throws if the row is malformed.
  static std::shared_ptr<const Self> Parse(int key) {
    const lua::Value found = TableOf(TypeOf<Self>()).RawGet(key);
    return found.GetType() == lua::Type::Table ? std::make_shared<Self>(Read<Self>(found)) : nullptr;
  }

  template <class T>
  T Column(const char* key) const {
    if (!row) return T();
    const lua::Value value = row->Get(key);
    if constexpr (std::is_same_v<T, int>) {
      if (value) return IntOf(value).value_or(0);
    } else if constexpr (std::is_same_v<T, float>) {
      if (value) return FloatOf(value).value_or(0);
    }
    return Read<T>(value);
  }

  const lua::Value* row = nullptr;  // Only while it is being made.
};

}  // namespace qx::Data
