#include "avatar/create_role_helper.h"

#include "core/log_subsystem.h"
#include "engine/base/crypto.h"
#include "engine/base/text.h"
#include "engine/device/clipboard.h"

namespace qx {

void CreateRoleHelper::SetCopyBuffer(const std::string& buffer, const std::string& /*key*/) {
  if (!buffer.empty()) Clipboard::SetText(buffer);
}

Color CreateRoleHelper::TryParseHtmlString(const std::string& htmlString) {
  const std::string_view text = Trim(htmlString);
  if (text.empty()) {
    LogSubsystem::LogError("TryParseHtmlString Color Parsing failed  htmlString == null");
    return kBlack;
  }
  if (const auto color = ParseHtmlColor(text)) return *color;
  LogSubsystem::LogError("TryParseHtmlString Color Parsing failed  htmlString == {0}", text);
  return kBlack;
}

std::string CreateRoleHelper::ToHtmlStringRGB(const Color& color) { return HtmlColorText(color, false); }
std::string CreateRoleHelper::ToHtmlStringRGBA(const Color& color) { return HtmlColorText(color, true); }

std::string CreateRoleHelper::Encrypt(const std::string& Text, const std::string& sKey) {
  return Base64Encode(AesEcbEncrypt(AsBytes(sKey), AsBytes(Text)));
}

std::optional<std::string> CreateRoleHelper::Decrypt(const std::string& Text, const std::string& sKey) {
  const auto cipher = Base64Decode(Text);
  if (!cipher) {
    AesEcbEncrypt(AsBytes(sKey), {});  // A key of the wrong size is an error even then.
    return std::nullopt;
  }
  const auto plain = AesEcbDecrypt(AsBytes(sKey), *cipher);
  if (!plain) return std::nullopt;
  // A wrong key whose padding happens to fit gives garbled bytes: read them as UTF-8 all the same.
  std::string text;
  for (std::string_view rest = AsText(*plain); !rest.empty();) AppendCodePoint(text, TakeCodePoint(rest));
  return text;
}

}  // namespace qx
