/*
 * Finds the wording of the update screens, from the scripts if they can give it and otherwise from
 * a table compiled into the client. GetLanguageWith goes through GetLanguage, which falls back to
 * GetBuiltInLanguage, so a text with a value in it takes the same path as a plain one. The
 * permission texts stand apart: they do not ask the scripts and depend on the device's language
 * alone.
 */
#include "resources/cdn/screens/cdn_language_manager.h"

#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/device/phone.h"
#include "script/proxies/ui_proxies.h"

namespace qx {
namespace {

// Keys are matched exactly. A "{0}" has to stand in both languages of a row, or the value is lost
// in one of them.
constexpr struct {
  std::string_view key, chinese, english;
} kTexts[] = {
    {"System_CDN_UpdateStart", "检查更新", "Check for updates"},
    {"System_CDN_CheckRes", "资源检测", "Check for resources"},
    {"System_CDN_ReadyUpdateRes", "准备更新资源", "Ready to update resources"},
    {"System_CDN_Downloading", "下载中", "Downloading..."},
    {"System_CDN_Unzip", "解压中", "Decompressing..."},
    {"System_CDN_ResOptimize", "资源优化", "Optimizing resources"},
    {"System_CDN_Tips", "（此过程不消耗流量）", "(No data traffic)"},
    {"System_CDN_DownloadSize", "下载大小", "Download size"},
    {"System_CDN_DownloadSpeed", "下载速度", "Download speed"},
    {"System_CDN_Restart", "更新已完成，请退出游戏重新启动", "Update completed. Please restart the game."},
    {"System_CDN_UpdateEndTips", "更新已完成，点击下方按钮进入游戏",
     "Updated complete. Tap the button below to enter the game."},
    {"System_CDN_DiskNotEnough", "磁盘空间不足 大小：{0}，请确定空间足够",
     "Insufficient storage space. Required space: {0}. Please ensure sufficient storage space and tap "
     "Confirm to restart."},
    {"System_CDN_MobileNetworkDownload", "本次更新大小：{0}，您当前使用的移动网络，点击确定继续更新",
     "Update size: {0}. You are on mobile data network. Tap Confirm to continue the update."},
    {"System_CDN_OK", "确定", "Confirm"},
    {"System_CDN_Cancel", "取消", "Cancel"},
    {"System_CDN_StartGame", "马上体验", "Try it now"},
    {"System_CDN_UpdateFinished", "更新完成", "Update completed"},
    {"System_CDN_DialogTitle", "提示", "Hint"},
    {"System_CDN_NetOut", "网络连接失败，请检查您的网络", "Failed to connect. Please check your network."},
    {"System_CDN_Retry", "重试", "Retry"},
    {"System_CDN_UpdateFailed", "更新失败", "Update failed"},
};

// The last one serves every other language.
constexpr struct {
  std::string_view language;
  // Indexed by the number of an E_CDNLanguage, so the order here has to follow that enumeration.
  std::array<std::string_view, 3> texts;
} kPermissionTexts[] = {
    {"ChineseSimplified", {"为了保证您正常游戏和账号安全，您需要同意授予游戏存储权限。", "设置", "重试"}},
    {"ChineseTraditional", {"為了保證您正常遊戲和賬號安全，您需要同意授予遊戲儲存權限。", "設定", "重試"}},
    {"Thai", {"เพื่อป้องกันข้อมูลผู้เล่นเกิดความเสียหาย กรุณาทำการอนุญาตเปิดพื้นที่เก็บข้อมูลที่การตั้งค่า", "ตั้งค่า", "ลองใหม่"}},
    {"Indonesian",
     {"Untuk keamanan akun dan akses ke game, aksi berikut ini harus dipenuhi: Storage.", "Setting",
      "Ulang"}},
    {"Vietnamese",
     {"Để đảm bảo an toàn về tài khoản game, bạn cần đồng ý với các điều khoản về quyền lưu trữ.", "Cài đặt",
      "Thử lại"}},
    {"English",
     {"For account safety and access to the game, the following permission should be granted:Storage.",
      "Setting", "Retry"}},
};

}  // namespace

std::string CDNLanguageManager::GetBuiltInLanguage(std::string_view key) {
  for (const auto& text : kTexts) {
    if (text.key != key) continue;
    // The prefix covers ChineseSimplified and ChineseTraditional alike; the permission table below
    // tells them apart.
    if (Phone::SystemLanguageName().starts_with("Chinese")) return std::string(text.chinese);
    // With no-break spaces a line fills its box, as a Chinese one does.
    return key == "System_CDN_UpdateFailed" ? std::string(text.english)
                                            : ReplaceAll(text.english, " ", "\u00A0");
  }
  return {};
}

std::string CDNLanguageManager::GetLanguage(std::string_view key, int languageTableID) {
  std::string text;
  // A script error reaches the updater.
  if (const auto proxy = LuaKernel::GetProxy<LuaCDNUpdateStaterProxy>())
    text = proxy->GetLanguage(languageTableID, key);
  // An empty text, which is also what remains without a proxy, and the key handed back both count
  // as missing. If the scripts answer "System_CDN_OK" with that same key, an English device shows
  // "Confirm".
  return text.empty() || text == key ? GetBuiltInLanguage(key) : text;
}

std::string CDNLanguageManager::GetLanguageWith(std::string_view key, std::string_view value) {
  // The built-in English texts have had their spaces replaced by now, but "{0}" contains none and
  // is still found. Spaces within the value stay ordinary ones.
  return ReplaceAll(GetLanguage(key), "{0}", value);
}

std::string CDNLanguageManager::GetPermissionText(E_CDNLanguage which) {
  // The search stops before the last row, so a miss yields that row and not an end iterator. This
  // is why the row can be used unchecked, and why the default has to stay last.
  const auto* row =
      std::find_if(std::begin(kPermissionTexts), std::end(kPermissionTexts) - 1,
                   [](const auto& candidate) { return candidate.language == Phone::SystemLanguageName(); });
  // A negative number becomes a huge one here, so the single comparison below covers both ends of
  // the range.
  const auto index = static_cast<size_t>(which);
  return std::string(index < row->texts.size() ? row->texts[index] : "");
}

}  // namespace qx
