#pragma once

#include <string>

#include "resources/cdn/cdn_types.h"

namespace qx {

// The update's texts. The scripts arrive through the update, so the client has texts of its own as well.
struct CDNLanguageManager {
  static constexpr int kTable = 17;  // The scripts' table of them.

  // The scripts' text, or else the built-in Chinese or English one; empty for an unknown key.
  static std::string GetLanguage(std::string_view key, int languageTableID = kTable);
  // The built-in one alone.
  static std::string GetBuiltInLanguage(std::string_view key);
  // The same as GetLanguage, with its "{0}" filled in.
  static std::string GetLanguageWith(std::string_view key, std::string_view value);
  // For the platform's dialog, in the device's language.
  static std::string GetPermissionText(E_CDNLanguage which);
};

}  // namespace qx
