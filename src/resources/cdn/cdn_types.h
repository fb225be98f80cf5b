#pragma once

#include <string_view>

namespace qx {

enum class E_CDNResType { Unknown, PrepareRes, GameRes };

enum class E_CDNUpdateStage {
  None,
  UpdateStart,
  CheckRes,
  ReadyUpdateRes,
  Downloading,
  Unzip,
  ResOptimize,
  StageUpdateEnd,
  UpdateEnd,
};

// An update ahead of use never deletes anything.
enum class E_CDNUpdateType { Unknown, PrepareDownlaodRes, RequireDownlaodRes };

enum class E_CDNLanguage { PermissionDes, PermissionSetting, PermissionRetry };

constexpr std::string_view NameOf(E_CDNResType type) {
  return type == E_CDNResType::PrepareRes ? "PrepareRes"
         : type == E_CDNResType::GameRes  ? "GameRes"
                                          : "Unknown";
}

// How the log speaks of a resource type.
constexpr std::string_view LogWordOf(E_CDNResType type) {
  return type == E_CDNResType::GameRes ? "游戏资源" : "预备资源";
}

}  // namespace qx
