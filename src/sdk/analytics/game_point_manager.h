#pragma once

#include "engine/base/log.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_log.h"

namespace qx {

class EventPointData;
class PointProxyBase;

// Hands every analytics event to one proxy for each data SDK that the phone has announced.
class GamePointManager {
 public:
  // From here on the log's lines are reported too.
  static void Init(std::shared_ptr<ISDKLog> sdkLog);
  // The user has agreed: starts the SDKs so far, and any later one as it is announced. Only the first call
  // counts.
  static void InitDataSDK();
  static void DispatchSDKCallBack(const DataSDKReturnInfo& info);
  static void CreateSDKInstance(GamePointSDKType sdkType);

  static void EventPoint(const EventPointData& eventPoint);

  static PointProxyBase* GetInstanceByType(GamePointSDKType type);
  // Empty without the SDK that knows.
  static std::string GetServerBeanValue();
  static std::string GetAdsJson();
  static std::string GetPVNDeviceId();
  static std::string GetAttributionID();
};

// Reports a line of the log as an event, unless it is among the last few that were reported.
struct GameLogPoint {
  static void LogPoint(LogType type, const std::string& message);
};

}  // namespace qx
