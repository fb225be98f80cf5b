#pragma once

#include <optional>
#include <string>

#include "engine/math/color.h"

namespace qx {

// What the character-creation screen's scripts need of the host: colours as text and back, the clipboard, and
// the cipher of the share text with which players hand a look to each other. The key comes from the scripts
// on every call; nothing here keeps one.
class CreateRoleHelper {
 public:
  // An empty text leaves the clipboard as it is. The key is not used.
  static void SetCopyBuffer(const std::string& buffer, const std::string& key);
  // Logs and gives black for what is not a colour.
  static Color TryParseHtmlString(const std::string& htmlString);
  static std::string ToHtmlStringRGB(const Color& color);
  static std::string ToHtmlStringRGBA(const Color& color);
  // Base64 of the text enciphered with AES (ECB, PKCS#7) under the key's UTF-8 bytes, which must be 16, 24 or
  // 32 long; any other key throws, both ways.
  static std::string Encrypt(const std::string& Text, const std::string& sKey);
  // Nothing for a text that is not such a cipher under this key.
  static std::optional<std::string> Decrypt(const std::string& Text, const std::string& sKey);
};

}  // namespace qx
