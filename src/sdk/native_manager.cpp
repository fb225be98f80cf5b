/*
 * Starts the account and analytics layers with one shared log, then gives the phone's side the
 * names it needs to send callbacks. Each callback arrives as JSON text, is logged with its token
 * masked, and goes to one of the two layers by its ManagerType. Init must set the log first, since
 * the registration reports its failure through it.
 */
#include "sdk/native_manager.h"

#include "core/game_manager.h"
#include "core/log_subsystem.h"
#include "engine/device/phone.h"
#include "engine/scene/scene_object.h"
#include "sdk/analytics/game_point_manager.h"
#include "sdk/sdk_connector_manager.h"

namespace qx {
namespace {

class GameLogSink final : public ISDKLog {
  void Debug(std::string_view text) override { LogSubsystem::Log("{}", text); }
  void Error(std::string_view text) override { LogSubsystem::LogError("{}", text); }
};

TaggedLog log{"NativeManager"};

}  // namespace

void NativeManager::Init() {
  log.SDKLog = std::make_shared<GameLogSink>();
  SDKConnectorManager::Init(log.SDKLog);
  GamePointManager::Init(log.SDKLog);
  SetEventCallback();
}

void NativeManager::SetEventCallback() {
  try {
    BridgeClass::Open(Phone::kActivityClass)
        .Call("SetEventCallback", {GameManager::Manager()->Object().Name(), "SDKCallbackReceiver"});
  } catch (const std::exception& error) {
    log.Error("{}", error.what());
  }
}

void NativeManager::ReceiveSDKCallback(std::string_view msg) {
  log.Debug("接收到SDK回调: {}", WithoutToken(msg));
  const Json callback = ParseObject(msg);
  if (callback.IsNull()) return log.Error("{} Deserialize Error", WithoutToken(msg));

  const std::optional<ManagerType> manager = ManagerTypeOf(callback);
  if (manager == ManagerType::Data) return GamePointManager::DispatchSDKCallBack(DataSDKReturnInfo(callback));
  if (manager == ManagerType::SDK)
    return SDKConnectorManager::DispatchSDKCallBack(GameSDKReturnInfo(callback));
  // SDKInfo and numbers without a member end here, while a missing or unreadable ManagerType
  // passes without this line.
  if (manager) log.Error("ManagerType: {} 未找到", MemberName(*manager));
}

}  // namespace qx
