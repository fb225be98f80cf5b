#pragma once

#include <string_view>

namespace qx {

// What the scripts write to the log.
struct LuaLog {
  static void Info(std::string_view info);
  static void Warning(std::string_view info);
  static void Error(std::string_view info);
};

// The global bit operations and random numbers, and LuaLog.
void BindCustomFunctions();

}  // namespace qx
