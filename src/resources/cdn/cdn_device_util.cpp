/*
 * Puts the updater's questions to the platform's permission class and supplies an answer when that
 * class is absent or throws. Checks return their result directly, while a permission request is
 * answered later by a message to a persistent scene object. That object finds the waiting callback
 * by the GUID sent along with the request.
 */
#include "resources/cdn/cdn_device_util.h"

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/phone.h"
#include "engine/scene/scene.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"

namespace qx {
namespace {

constexpr int64_t kUnknownFreeSize = 2147483647;

class PermissionPlatformCallback : public Component {
 public:
  // An entry stays in the map after its callback has run, so a second message with the same id
  // reaches it again; receivers must cope with repeats, as Session::OnPermission does.
  bool OnMessage(std::string_view method, std::string_view id) override {
    const bool granted = method == "OnReceiverPermissionGrantedCallback";
    if (!granted && method != "OnReceiverPermissionDeniedCallback") return false;
    if (id.empty()) CDNLogManager::LogError("CDN -> 平台回调参数是空");
    if (const auto* callback = FindValue(m_Callback, id)) (*callback)(granted);
    return true;
  }

  TextMap<Callback<void(bool)>> m_Callback;  // By post-back id.
};

Handle<PermissionPlatformCallback> m_PlatformCallback;

std::string_view GetPermissionType(PermissionType type) {
  switch (type) {
    case PermissionType::ExternalStorageWrite:
      return "android.permission.WRITE_EXTERNAL_STORAGE";
    case PermissionType::ExternalStorageRead:
      return "android.permission.READ_EXTERNAL_STORAGE";
  }
  return "";
}

// The fallback is returned in two cases: the class is not found, or the call throws a
// std::exception, which is logged.
template <class Result, class Call>
Result Ask(const char* question, Result fallback, Call call) {
  try {
    if (const BridgeClass* platform = BridgeClass::Find(Phone::kPermissionClass)) return call(*platform);
  } catch (const std::exception& error) {
    Log::Error("-> {} Error: {}", question, error.what());
  }
  return fallback;
}

}  // namespace

bool CDNDeviceUtil::CheckInternet() { return Device::GetReachability() != Reachability::NotReachable; }

bool CDNDeviceUtil::CheckPermission(PermissionType type) {
  return Ask("CheckPermission", true, [&](const BridgeClass& platform) {
    return platform.Call("CheckSelfPermission", {GetPermissionType(type)}).AsBool();
  });
}

void CDNDeviceUtil::RequestPermission(PermissionType type, bool isMust, Callback<void(bool)> callback) {
  CreatePlatform();
  const std::string id = NewGuid();
  // Stored before the platform is called, so that an answer arriving during the call already finds
  // it.
  m_PlatformCallback->m_Callback[id] = callback;
  const bool asked = Ask("RequestPermission", false, [&](const BridgeClass& platform) {
    using enum E_CDNLanguage;
    const auto sink = CDNEventManager::Sink();
    platform.Call("requestPermission",
                  {id, isMust, GetPermissionType(type), sink->GetLanguage(PermissionDes),
                   sink->GetLanguage(PermissionSetting), sink->GetLanguage(PermissionRetry)});
    return true;
  });
  // No message will follow a request that failed, so the caller is told "granted" at once, before
  // this function returns.
  if (!asked) callback(true);
}

bool CDNDeviceUtil::CheckDiskSize(int64_t neededBytes) {
  const auto free_size = [](const BridgeClass& platform) {
    return platform.Call("GetFreeSize", {Device::DataFolder().string()}).AsInt64();
  };
  // The comparison is strict: with 100 bytes free, a need of 99 passes and a need of 100 does not.
  return neededBytes < Ask("GetFreeSize", kUnknownFreeSize, free_size);
}

void CDNDeviceUtil::CreatePlatform() {
  if (!m_PlatformCallback)
    m_PlatformCallback = CreatePersistent<PermissionPlatformCallback>("_CDNPlatformCallback_");
}

void CDNDeviceUtil::PlatformDestroy() {
  // Callbacks still waiting for an answer go with the object, whose map holds them.
  if (m_PlatformCallback) m_PlatformCallback->Object().DestroyNow();
}

}  // namespace qx
