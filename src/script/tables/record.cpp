/*
 * Turns script values into the text and numbers of record columns, both number readers going
 * through TextOf, and finds a record type's table by its class name.
 */
#include "script/tables/record.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "script/lua_kernel.h"

namespace qx::Data {

Text TextOf(const lua::Value& value) {
  if (value.GetType() == lua::Type::Boolean) return BoolText(value.As<bool>());
  // A whole double loses its point, 3.0 giving "3", which IntOf can then parse.
  if (value.GetType() == lua::Type::Number) return fmt::format("{:.15G}", value.As<double>());
  return value.ToText();
}

std::optional<int> IntOf(const lua::Value& value) { return ParseNumber<int>(TextOf(value)); }

std::optional<float> FloatOf(const lua::Value& value) {
  constexpr std::string_view kGroupSeparator = ",";
  const auto number = ParseNumber<double>(ReplaceAll(TextOf(value), kGroupSeparator, ""));
  // Tested after narrowing, since 1e39 is finite as a double but not as a float.
  if (!number || !std::isfinite(static_cast<float>(*number))) return std::nullopt;
  return static_cast<float>(*number);
}

lua::Value TableOf(const TypeInfo& record) {
  const lua::State* state = LuaKernel::GetMainState();
  if (!state) return {};
  // The name "Data::Item" gives the path "TableData.Item".
  const std::string path = "Table" + ReplaceAll(record.name, "::", ".");
  if (lua::Value table = state->Global(path); table.GetType() == lua::Type::Table) return table;
  Log::Warning("Lua table {} not exists", path);
  return {};
}

const lua::Value& ExpectTable(const lua::Value& value) {
  if (value.GetType() != lua::Type::Table)
    throw Error("a game table is missing, or holds something else where a table belongs");
  return value;
}

}  // namespace qx::Data
