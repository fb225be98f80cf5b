#pragma once

#include <string>
#include <string_view>

namespace qx {

// The player's preferences. With `bind_role`, each role of the account has a value of its own.
class GamePrefs {
 public:
  using Key = std::string_view;
  static std::string GetBindedCurrentRoleKey(Key key);

  // The store loads itself on first use.
  static void LoadGamePrefs() {}
  static void SaveGamePrefs();
  static void ClearPrefs();
  static void ClearKey(Key key, bool bind_role = false);
  static bool HasPrefsType(Key key, bool bind_role = false);

  static std::string GetStringValue(Key key, std::string_view fallback = {}, bool bind_role = false);
  static float GetFloatValue(Key key, float fallback = 0, bool bind_role = false);
  static int GetIntValue(Key key, int fallback = 0, bool bind_role = false);
  static bool GetBoolValue(Key key, bool fallback = false, bool bind_role = false);
  static void SetStringValue(Key key, std::string_view value, bool bind_role = false);
  static void SetFloatValue(Key key, float value, bool bind_role = false);
  static void SetIntValue(Key key, int value, bool bind_role = false);
  static void SetBoolValue(Key key, bool value, bool bind_role = false);
};

}  // namespace qx
