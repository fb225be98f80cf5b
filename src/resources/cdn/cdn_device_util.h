#pragma once

#include <cstdint>

#include "engine/base/callback.h"

namespace qx {

enum class PermissionType { ExternalStorageWrite, ExternalStorageRead };

// What the updater asks of the phone, through its permission class. Where that is missing or fails,
// the answers let the update go on.
class CDNDeviceUtil {
 public:
  static bool CheckInternet();
  static bool CheckPermission(PermissionType type);
  // With `isMust` the platform keeps asking the player by itself.
  static void RequestPermission(PermissionType type, bool isMust, Callback<void(bool granted)> callback);
  static bool CheckDiskSize(int64_t neededBytes);

  // The scene object that receives the platform's answers.
  static void CreatePlatform();
  static void PlatformDestroy();
};

}  // namespace qx
