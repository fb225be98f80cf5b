/*
 * Keeps one proxy for each announced data SDK and passes analytics events to all of them. SDK
 * callbacks enter through DispatchSDKCallBack, which creates a proxy, tells it how its start went,
 * or reports low memory. Log lines enter through HandleLogCallback and become events in
 * GameLogPoint::LogPoint, which drops recent repeats. All of this works on the one `state`. Init
 * has to run before the first proxy is created, because a proxy is given the SDK log only once, at
 * its creation.
 */
#include "sdk/analytics/game_point_manager.h"

#include <array>

#include "engine/reflection/type_info.h"
#include "sdk/analytics/point_proxies.h"
#include "sdk/analytics/reports.h"

namespace qx {
namespace {

// A line is reported again once 20 others have been reported since, as its slot is then
// overwritten.
constexpr size_t MaxCacheCount = 20;

struct State {
  TaggedLog log{"GamePointManager"};
  OrderedMap<GamePointSDKType, std::unique_ptr<PointProxyBase>> CachePointProxyMap;
  // Set once and not cleared again. A proxy created later gets it in Init and so starts its SDK at
  // once.
  bool IsAgreeProtol = false;
  // The lines reported last, oldest first from `OldestMessage`: a ring whose texts keep their room.
  std::array<std::string, MaxCacheCount> CacheErrorMessageList;
  // OldestMessage stays 0 until the ring is full; after that CachedMessages stays at 20 and only
  // OldestMessage moves.
  size_t CachedMessages = 0, OldestMessage = 0;
  // The event of each kind of line, refilled: the log can report a line every frame.
  std::pair<LogType, EventPointData> LogPointRecords[4] = {
      {LogType::Error, EventPointData(EventClass::GameErrorPointEvent, {""})},
      {LogType::Warning, EventPointData(EventClass::GameWarningPointEvent, {""})},
      {LogType::Info, EventPointData(EventClass::GameLogPointEvent, {""})},
      {LogType::Exception, EventPointData(EventClass::GameExceptionPointEvent, {""})}};
};

// Never deleted, so a line logged while static objects are being destroyed at exit still finds it.
State& state = *new State;

// The stack trace is part of the compared text, so one message logged from two places counts as
// two lines.
void HandleLogCallback(const LogEntry& entry) {
  static auto& message = *new std::string;
  message.assign(entry.text).append(" ").append(entry.stack_trace);
  GameLogPoint::LogPoint(entry.type, message);
}

bool WasReportedLately(const std::string& message) {
  for (size_t i = 0; i < state.CachedMessages; ++i) {
    // With 20 lines held and the oldest in slot 3, i = 17 gives (3 + 17) % 20 = slot 0.
    if (state.CacheErrorMessageList[(state.OldestMessage + i) % MaxCacheCount] == message) return true;
  }
  return false;
}

void RememberReported(const std::string& message) {
  if (state.CachedMessages < MaxCacheCount) {
    state.CacheErrorMessageList[state.CachedMessages++] = message;
  } else {
    // The 21st line replaces slot 0 and makes slot 1 the oldest; after slot 19 the index wraps to
    // 0.
    state.CacheErrorMessageList[state.OldestMessage] = message;
    state.OldestMessage = (state.OldestMessage + 1) % MaxCacheCount;
  }
}

std::unique_ptr<PointProxyBase> NewProxy(GamePointSDKType type) {
  if (type == GamePointSDKType::PVN) return std::make_unique<PVNPointProxy>();
  if (type == GamePointSDKType::Zorvat) return std::make_unique<ZorvatPointProxy>();
  if (type == GamePointSDKType::Market) return std::make_unique<MarketPointProxy>();
  return nullptr;
}

// A callback for an SDK without a proxy is logged under `step` and dropped, so callers must test
// for null.
PointProxyBase* ProxyFor(const DataSDKReturnInfo& info, std::string_view step) {
  PointProxyBase* proxy = GamePointManager::GetInstanceByType(info.SDKType);
  if (!proxy) state.log.Error("{}, 获取SDK实例失败, SDKType:{}", step, MemberName(info.SDKType));
  return proxy;
}

template <class Proxy>
std::string Ask(GamePointSDKType type, std::string (Proxy::*question)() const) {
  // The cast is unchecked. It holds because NewProxy ties each type to one class, so a caller must
  // pair the type with that same class.
  const auto* proxy = static_cast<Proxy*>(GamePointManager::GetInstanceByType(type));
  return proxy ? (proxy->*question)() : "";
}

}  // namespace

void GamePointManager::Init(std::shared_ptr<ISDKLog> sdkLog) {
  state.log.SDKLog = std::move(sdkLog);
  // Removing the handler first keeps a second Init from registering it twice.
  Log::Written().Remove(&HandleLogCallback);
  Log::Written().Add(&HandleLogCallback);
}

void GamePointManager::InitDataSDK() {
  // The flag is set even when there is no proxy yet; those announced later then start themselves.
  if (std::exchange(state.IsAgreeProtol, true)) return;
  for (const auto& [type, proxy] : state.CachePointProxyMap) proxy->SDKInit();
}

void GamePointManager::DispatchSDKCallBack(const DataSDKReturnInfo& info) {
  switch (info.ReturnType) {
    case SDKDataReturnType::CreateInstance:
      return CreateSDKInstance(info.SDKType);
    case SDKDataReturnType::SDKInitSuccess:
      if (auto* proxy = ProxyFor(info, "DataSDKInitSuccess")) proxy->SDKInitSuccess();
      return;
    case SDKDataReturnType::SDKInitError:
      if (auto* proxy = ProxyFor(info, "DataSDKInitError")) proxy->SDKInitError(info.Content);
      return;
    case SDKDataReturnType::LowMemory:
      return NormalDataReport::LowMemory(info.Content);
    default:
      return state.log.Error("DispatchSDKCallBack, 返回数据为: {}", info.ToString());
  }
}

void GamePointManager::CreateSDKInstance(GamePointSDKType sdkType) {
  if (sdkType == GamePointSDKType::None) return state.log.Error("创建SDK实例失败, SDKType == None");
  // A repeated announcement leaves the existing proxy in place.
  if (GetInstanceByType(sdkType))
    return state.log.Error("创建SDK实例失败, SDKType:{} 已创建", MemberName(sdkType));
  std::unique_ptr<PointProxyBase> proxy = NewProxy(sdkType);
  if (!proxy) return state.log.Error("创建SDK实例失败, 实例类型:{}", MemberName(sdkType, false));

  // The result is not looked at: a proxy whose class could not be opened is stored all the same.
  proxy->Init(state.log.SDKLog, state.IsAgreeProtol);
  const PointProxyBase& made = *proxy;
  state.log.Debug("创建类型: {}", TypeInfo::Of(typeid(made)).name);
  // Only from here on can GetInstanceByType find the proxy and EventPoint reach it.
  state.CachePointProxyMap[sdkType] = std::move(proxy);
}

void GamePointManager::EventPoint(const EventPointData& eventPoint) {
  // Nothing is queued: an event sent before an SDK's proxy exists does not reach that SDK.
  for (const auto& [type, proxy] : state.CachePointProxyMap) proxy->Upload(eventPoint);
}

PointProxyBase* GamePointManager::GetInstanceByType(GamePointSDKType type) {
  const auto* proxy = FindValue(state.CachePointProxyMap, type);
  return proxy ? proxy->get() : nullptr;
}

std::string GamePointManager::GetServerBeanValue() {
  return Ask(GamePointSDKType::PVN, &PVNPointProxy::GetServerBeanValue);
}
std::string GamePointManager::GetAdsJson() { return Ask(GamePointSDKType::PVN, &PVNPointProxy::GetAdsJson); }
std::string GamePointManager::GetPVNDeviceId() {
  return Ask(GamePointSDKType::PVN, &PVNPointProxy::GetDeviceId);
}
std::string GamePointManager::GetAttributionID() {
  return Ask(GamePointSDKType::Market, &MarketPointProxy::GetAttributionID);
}

void GameLogPoint::LogPoint(LogType type, const std::string& message) {
  // Only the text is compared, so a warning and an error with equal text are reported once between
  // them.
  if (WasReportedLately(message)) return;
  for (auto& [kind, record] : state.LogPointRecords) {
    // A type without a record sends nothing and is not remembered.
    if (kind != type) continue;
    record.SetValue(0, message);
    GamePointManager::EventPoint(record);
    RememberReported(message);
  }
}

}  // namespace qx
