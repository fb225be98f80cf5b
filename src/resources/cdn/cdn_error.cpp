/*
 * Gives each error code its name for the log and a text for reports, and logs an error at the
 * moment it is built with a message. The constructor passes code and message to CDNLogManager,
 * which calls back into Describe for the name.
 */
#include "resources/cdn/cdn_error.h"

#include "resources/cdn/cdn_log_manager.h"

namespace qx {

// The views point at string literals, so the returned copy stays valid for good.
CDNErrorDescription Describe(E_CDNErrorLogCode code) {
  using enum E_CDNErrorLogCode;
  static constexpr CDNErrorDescription kDescriptions[] = {
      {None, "None", ""},
      {DiskNotEnough, "DiskNotEnough", "磁盘空进不足"},
      {MobileNetwork, "MobileNetwork", "移动网络下载，主动退出"},
      {NetworkFail, "NetworkFail", "网络连接失败，没网了"},
      {CDNVersionCodeError, "CDNVersionCodeError", "清单版 本号错误"},
      {ForceVersionCodeError, "ForceVersionCodeError", "强更清单 版本号错误"},
      {ProfileVersionCodeError, "ProfileVersionCodeError", "描述文件 版本号错误"},
      {SvrMinVersionError, "SvrMinVersionError", "服务器后台最小版本号配置错误"},
      {SvrMaxVersionError, "SvrMaxVersionError", "服务器后台最大版本号配置错误"},
      {ServerSettingError, "ServerSettingError", "服务器配置错误"},
      {SvrManifestResParseError, "SvrManifestResParseError", "清单资源解析错误"},
      {SvrManifesZipParseError, "SvrManifesZipParseError", "清单资源包解析错误"},
      {DownloadFail, "DownloadFail", "下载失败"},
      {DownloadZipCheckFail, "DownloadZipCheckFail", "下载资源包Md5检测失败"},
      {SaveManifestFail, "SaveManifestFail", "保存清单失败异常"},
      {NullPointer, "NullPointer", "空指针"},
      {WebRequestError, "WebRequestError", "Web请求异常"},
      {DecompressFail, "DecompressFail", "解压失败"},
      {VersionError, "VersionError", "版本号错误"},
      {RequestManifestError, "RequestManifestError", "请求清单文件失败"},
      {DecompressByteFail, "DecompressByteFail", "清单解压失败"},
      {LoadLocalManifestError, "LoadLocalManifestError", "加载本地清单异常"},
      {DesDecryptFileError, "DesDecryptFileError", "解密失败"},
      {GetResMD5Error, "GetResMD5Error", "提取资源MD5异常"},
      {DelRes, "DelRes", "删除资源异常"},
      {DelResDirectory, "DelResDirectory", "删除资源目录异常"},
      {ParesBundleError, "ParesBundleError", "解析Bundle清单错误"},
      {Unknown, "Unknown", "未知错误"},
  };
  for (const CDNErrorDescription& description : kDescriptions) {
    if (description.code == code) return description;
  }
  // A number outside the table, such as 100205, keeps its code but gets an empty name and text.
  return {code};
}

// Logs the member, because the parameter has already been moved from. Building such an error just
// to compare or pass it on would therefore leave a line in the log.
CDNError::CDNError(E_CDNErrorLogCode code, std::string message) : Error(code), Message(std::move(message)) {
  CDNLogManager::LogError(code, Message);
}

}  // namespace qx
