#pragma once

#include <string>
#include <string_view>

namespace qx {

// Small values that outlast the process, in one file of the data folder. Changes are written at the end of
// their frame. A key holds one value, and reading it as another kind gives the fallback.
class Preferences {
 public:
  static bool Has(std::string_view key);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void Delete(std::string_view key);
  static void DeleteAll();

  // Writes the changes now. A failure is logged, and the values stay in memory.
  static void Save();
  // Forgets what is in memory, so that the next use reads the file as a new process would.
  static void Reload();
};

}  // namespace qx
