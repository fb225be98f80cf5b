/*
 * Exposes the account, app and analytics functions to Lua scripts. RegisterSdk runs one binding
 * function per area, which hands over C++ functions directly or wraps them in a lambda where an
 * argument or result needs adapting. Event classes and part of the reports are bound by expanding
 * catalogue macros, so a new catalogue entry reaches scripts without a line here. A script builds
 * an event with New, which tries the special constructors first and then falls back to plain
 * parameter order, and sends it with EventPoint.
 */
#include "core/game_manager.h"
#include "engine/lua/binder.h"
#include "sdk/analytics/reports.h"
#include "sdk/sdk_connector_manager.h"
#include "sdk/sdk_info.h"

namespace qx {
namespace {

void BindAccount() {
  using Manager = SDKConnectorManager;
  // GetCurrentUserId is wrapped to return by value, so a script gets a copy and not a reference to
  // text that the next login or logout changes.
  lua::Module("SDKConnectorManager")
      .Static("Init", &Manager::Init)
      .Static("IsEnableSDK", &Manager::IsEnableSDK)
      .Static("SetSDKLoginCallBack", &Manager::SetSDKLoginCallBack)
      .Static("AddSDKLoginSuccessCallBack", &Manager::AddSDKLoginSuccessCallBack)
      .Static("SetSwitchAccountCallBack", &Manager::SetSwitchAccountCallBack)
      .Static("SetSDKLogoutCallBack", &Manager::SetSDKLogoutCallBack)
      .Static("SetSDKExitCallBack", &Manager::SetSDKExitCallBack)
      .Static("Login", &Manager::Login)
      .Static("OpenUrlWithSDK", &Manager::OpenUrlWithSDK)
      .Static("OpenUrl", &Manager::OpenUrl)
      .Static("GetCurrentUserId", []() -> OptionalText { return Manager::GetCurrentUserId(); })
      .Static("GetChannelName", &Manager::GetChannelName)
      .Static("GetChannelCode", &Manager::GetChannelCode)
      .Static("GetAppChannelID", &Manager::GetAppChannelID);

  // Gathers facts from several managers under one name. ChannelId and AppChannelId are the same
  // functions as GetChannelCode and GetAppChannelID above, so the two modules give the same
  // answers.
  lua::Module("AppInfo")
      .Static("PackageName", &SDKInfoManager::GetPackageName)
      .Static("LoginVerifyIdentify", [] { return "local"; })
      .Static("Version", &GameManager::GAME_VERSION)
      .Static("DeviceID", &GamePointManager::GetPVNDeviceId)
      .Static("DeviceOS", &SDKInfoManager::GetDeviceOS)
      .Static("ChannelId", &Manager::GetChannelCode)
      .Static("AppChannelId", &Manager::GetAppChannelID)
      .Static("GetServerBeanValue", &GamePointManager::GetServerBeanValue)
      .Static("GetAdJson", &GamePointManager::GetAdsJson)
      .Static("GetAttributionID", &GamePointManager::GetAttributionID)
      .Static("GetMCCCode", &SDKInfoManager::GetMCCCode)
      .Static("GetCountry", &SDKInfoManager::GetCountry);
}

// The `i`th argument, or none if it was left out.
OptionalText TextAt(const lua::Stack& stack, int i) {
  // Arguments count from 1, so with two of them TextAt(stack, 3) gives none without reading past
  // the last.
  return i <= stack.Count() ? stack.Get<OptionalText>(i) : std::nullopt;
}

// The events that scripts build otherwise than by their parameters in the catalogue's order.
std::optional<EventPointData> Constructed(EventClass event_class, const lua::Stack& stack) {
  using Made = ConstructedEvents;
  using enum EventClass;
  const auto text = [&](int i) { return TextAt(stack, i); };
  const int count = stack.Count();
  switch (event_class) {
    case ChargeInfoEvent:  // The full form takes the catalogue's order.
      // Nine arguments or fewer take the short form, with none for those left out. With ten or
      // more, nullopt makes BindEventClass pass them on in order.
      if (count > 9) return std::nullopt;
      return Made::ChargeInfo(text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8),
                              text(9));
    case EnterGameEvent:
    case CreateNewRoleEvent:
    case RoleLevelUpEvent:
      // The number of arguments picks the form: six or fewer use the six-parameter one, and seven
      // use the eleven-parameter one with the last four as none.
      if (count > 6)
        return Made::RoleReport(event_class, text(1), text(2), text(3), text(4), text(5), text(6), text(7),
                                text(8), text(9), text(10), text(11));
      return Made::RoleReport(event_class, text(1), text(2), text(3), text(4), text(5), text(6));
    case RoleLoginEvent:
      return Made::RoleLogin(text(1), text(2), text(3), text(4));
    case LOGIN_SM_REFUSED_LOGIN:
      return Made::RefusedLogin(text(1), text(2), text(3));
    case ReconnectFrameOperationEvent:
      return Made::ReconnectFrameOperation(stack.Get<bool>(1), stack.Get<bool>(2));
    case FastMoveStateChangeEvent:
      return Made::FastMoveStateChange(stack.Get<bool>(1), stack.Get<float>(2), stack.Get<int>(3));
    case DefaultQualityEvent:
      return Made::DefaultQuality(stack.Get<int>(1));
    case UploadFPSEvent:
      return Made::UploadFPS(text(1), text(2));
    case GameButtonClickPointData:
      // No arguments gives a record whose values are set later. With five, the duration is 0; a
      // sixth supplies it.
      if (count == 0) return Made::ButtonClick();
      return Made::ButtonClick(stack.Get<int>(1), text(2), stack.Get<int>(3), stack.Get<int>(4),
                               stack.Get<int>(5), count > 5 ? stack.Get<float>(6) : 0);
    case SceneObjDisplayPointData:
      if (count == 0) return Made::SceneObjDisplay();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// `Class.New(...)` takes what the class's constructor takes; most take their parameters in the catalogue's
// order.
void BindEventClass(std::string_view name, EventClass event_class) {
  // Captures the class by value, since the lambda is kept for scripts and runs after this function
  // has returned.
  lua::Module(name).New([event_class](lua::Stack& stack) {
    if (std::optional<EventPointData> made = Constructed(event_class, stack))
      return stack.Push(std::make_shared<EventPointData>(std::move(*made)));
    std::vector<EventValue> values;
    // Each value is read as optional text, whatever the parameter stands for, and keeps the place
    // of its argument. Three arguments give three values, at 0 to 2.
    for (int i = 1; i <= stack.Count(); ++i) values.emplace_back(stack.Get<OptionalText>(i));
    return stack.Push(std::make_shared<EventPointData>(event_class, std::move(values)));
  });
}

void BindEvents() {
  lua::Class<EventPointData>("EventPointData")
      .Property("EventID", &EventPointData::EventID)
      .Property("EventName", &EventPointData::EventName)
      .Method("AppendParameter", &EventPointData::AppendParameter)
      // No built-in parameter heeds the filter.
      .Method(
          "ToMap", [](const EventPointData& event, std::optional<std::vector<std::string>>) -> auto& {
            return event.ToMap();
          });
// The class name becomes both the script's module name and the enumerator, and the entry's further
// fields are ignored.
#define QX_BIND_EVENT(Class, ...) BindEventClass(#Class, EventClass::Class);
  QX_ANALYTICS_EVENTS(QX_BIND_EVENT)

  lua::Class<DataSDKReturnInfo>("DataSDKReturnInfo")
      .New<>()
      .Field("ReturnType", &DataSDKReturnInfo::ReturnType)
      .Field("SDKType", &DataSDKReturnInfo::SDKType)
      .Field("Content", &DataSDKReturnInfo::Content)
      .Method("ToString", &DataSDKReturnInfo::ToString);
  lua::Enum<SDKDataReturnType>("SDKDataReturnType");
  lua::Enum<GamePointSDKType>("GamePointSDKType");

  lua::Module("GamePointManager")
      .Static("Init", &GamePointManager::Init)
      .Static("DispatchSDKCallBack", &GamePointManager::DispatchSDKCallBack)
      .Static("EventPoint",
              [](const EventPointData* event) {
                // EventPoint takes a reference, so a null event is dropped here.
                if (event) GamePointManager::EventPoint(*event);
              })
      .Static("GetPVNDeviceId", &GamePointManager::GetPVNDeviceId);
}

// Relies on a local module called reports and an alias called Facade in the function that expands
// it, which is how one macro serves two report classes.
#define QX_BIND_REPORT(Name, ...) reports.Static(#Name, Facade::Name);

void BindNormalReports() {
  using Facade = NormalDataReport;
  lua::Module reports("NormalDataReport");
  // Only catalogue reports come from the macro; the functions named after it are bound by hand.
  QX_NORMAL_REPORTS(QX_BIND_REPORT)
  reports.Static("GameFirstPage", &Facade::GameFirstPage)
      .Static("AfterSDKLoginPage", &Facade::AfterSDKLoginPage)
      .Static("SDKLogin", &Facade::SDKLogin)
      .Static("RoleLogin", &Facade::RoleLogin)
      .Static("ChargeInfo", &Facade::ChargeInfo)
      .Static("EnterGame", &Facade::EnterGame)
      .Static("CreateNewRole", &Facade::CreateNewRole)
      .Static("RoleLevelUp", &Facade::RoleLevelUp)
      .Static("EnterTerritory", &Facade::EnterTerritory)
      .Static("ExitTerritory", &Facade::ExitTerritory)
      .Static("ReconnectFrameOperation", &Facade::ReconnectFrameOperation)
      .Static("EnterFastMoveState", &Facade::EnterFastMoveState)
      .Static("ExitFastMoveStete", &Facade::ExitFastMoveStete)
      .Static("SelectReviveType", &Facade::SelectReviveType)
      .Static("ReviveDiaLogClick", &Facade::ReviveDiaLogClick)
      .Static("LowMemory", &Facade::LowMemory)
      .Static("DefaultQuality", &Facade::DefaultQuality)
      .Static("UploadFPS", &Facade::UploadFPS);
}

// Has no hand-written entries: what scripts see here is exactly what the catalogue lists.
void BindCharacterCreateReports() {
  using Facade = CharacterCreateDataReport;
  lua::Module reports("CharacterCreateDataReport");
  QX_CHARACTER_CREATE_REPORTS(QX_BIND_REPORT)
}

}  // namespace

void RegisterSdk() {
  BindAccount();
  BindEvents();
  BindNormalReports();
  BindCharacterCreateReports();
}

}  // namespace qx
