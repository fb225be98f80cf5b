/*
 * Reads and writes the preferences store, first turning each key into its stored form through
 * Stored, which adds the current role's id when bind_role is set. The role is read at each call,
 * so a bound key leads to another value once the role changes. Setters only hand values to the
 * store; SaveGamePrefs asks it to save.
 */
#include "core/services/game_prefs.h"

#include "engine/device/preferences.h"
#include "units/user_info.h"

namespace qx {
namespace {

std::string Stored(std::string_view key, bool bind_role) {
  return bind_role ? GamePrefs::GetBindedCurrentRoleKey(key) : std::string(key);
}

}  // namespace

std::string GamePrefs::GetBindedCurrentRoleKey(Key key) {
  const std::string& role = UserInfo::RoleId;
  // Role 42 and key volume give 42_volume. Without a role the plain key is used, which is also
  // where unbound values live.
  return role.empty() ? std::string(key) : fmt::format("{}_{}", role, key);
}

void GamePrefs::SaveGamePrefs() { Preferences::Save(); }
void GamePrefs::ClearPrefs() { Preferences::DeleteAll(); }
void GamePrefs::ClearKey(Key key, bool bind_role) { Preferences::Delete(Stored(key, bind_role)); }
bool GamePrefs::HasPrefsType(Key key, bool bind_role) { return Preferences::Has(Stored(key, bind_role)); }

std::string GamePrefs::GetStringValue(Key key, std::string_view fallback, bool bind_role) {
  return Preferences::GetString(Stored(key, bind_role), fallback);
}
float GamePrefs::GetFloatValue(Key key, float fallback, bool bind_role) {
  return Preferences::GetFloat(Stored(key, bind_role), fallback);
}
int GamePrefs::GetIntValue(Key key, int fallback, bool bind_role) {
  return Preferences::GetInt(Stored(key, bind_role), fallback);
}
bool GamePrefs::GetBoolValue(Key key, bool fallback, bool bind_role) {
  // Only a stored 1 counts as true, so a 2 written through SetIntValue reads as false.
  return GetIntValue(key, fallback, bind_role) == 1;
}

void GamePrefs::SetStringValue(Key key, std::string_view value, bool bind_role) {
  Preferences::SetString(Stored(key, bind_role), value);
}
void GamePrefs::SetFloatValue(Key key, float value, bool bind_role) {
  Preferences::SetFloat(Stored(key, bind_role), value);
}
void GamePrefs::SetIntValue(Key key, int value, bool bind_role) {
  Preferences::SetInt(Stored(key, bind_role), value);
}
void GamePrefs::SetBoolValue(Key key, bool value, bool bind_role) { SetIntValue(key, value, bind_role); }

}  // namespace qx
