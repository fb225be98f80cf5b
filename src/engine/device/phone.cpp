/*
 * Answers the game's calls to a phone's bridge classes out of the device settings. InstallStandIns
 * defines the classes, and small factories make most of their methods: TextSetting and
 * NumberSetting read a setting, Doing wraps an action without a result, and AddRecorded notes an
 * analytics call in a file. Account and data events travel apart from the return values, through
 * Answer to the receiver that SetEventCallback stored. That call must therefore come before any
 * event that the game is to hear.
 */
#include "engine/device/phone.h"

#include <SDL.h>

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/window.h"

namespace qx {
namespace {

using Arguments = const Json::Array&;

constexpr std::pair<std::string_view, int> kLanguageNumbers[] = {
    {"English", 10}, {"Chinese", 11},    {"ChineseSimplified", 12}, {"ChineseTraditional", 13},
    {"Thai", 14},    {"Indonesian", 15}, {"Vietnamese", 16}};

std::string receiver_object, receiver_method;

void Answer(Json::Object callback) {
  // Without a receiver an event is dropped, not queued, so a Kick before SetEventCallback is never
  // heard.
  if (!receiver_object.empty())
    BridgeClass::Reply(receiver_object, receiver_method, Json(std::move(callback)).Dump());
}

// The phone writes each kind in its callbacks as the number of the kind, in a text.
enum class Account {
  // These numbers are the message format: SDKLoginSuccess leaves as the text "5". The numbering
  // has gaps (3, 8 to 10, 12 and 14), so give a new kind its number explicitly.
  CreateInstance = 1,
  SDKInitSuccess = 2,
  StartSDKLogin = 4,
  SDKLoginSuccess = 5,
  SDKLoginError = 6,
  SDKLoginCancel = 7,
  SDKLogoutSuccess = 11,
  SDKExitSuccess = 13,
  SDKKickSuccess = 15
};
enum class DataSdk { PVN = 1, Zorvat = 2, Market = 3 };
enum class DataAnswer { CreateInstance = 1, SDKInitSuccess = 2 };
constexpr const char* kAccountManager = "0";
constexpr const char* kDataManager = "1";
// Here the service is "1", as a GameSDKType, but in DataSdk it is 2, so the constant and the enum
// cannot stand in for each other.
constexpr const char* kZorvat = "1";

template <class Kind>
std::string Number(Kind kind) {
  // Scoped enums do not convert to int by themselves, hence the cast.
  return std::to_string(static_cast<int>(kind));
}

void AnswerAsAccount(Account kind, std::string content = {}) {
  Answer({{"ManagerType", kAccountManager},
          {"GameSDKType", kZorvat},
          {"SDKReturnType", Number(kind)},
          {"Content", std::move(content)}});
}

void AnswerAsData(DataSdk sdk, DataAnswer kind) {
  Answer({{"ManagerType", kDataManager}, {"DataSDKType", Number(sdk)}, {"DataSDKReturnType", Number(kind)}});
}

// The record of analytics calls is kept to this size: the one before it is kept beside it as
// "analytics.old.jsonl", and an older one is dropped. The game reports every log line, so without a limit a
// long session would fill the disk; this much holds hours of play.
constexpr uintmax_t kRecordBytes = 8 << 20;

// Events come all through the game, so the line, the file's name and its size are kept from one to the next.
void Record(std::string_view method, Arguments arguments) {
  // An empty optional differs from any text, even an empty one, so the first call sets up the
  // paths and size also when "data" is unset. Later calls do so again only if the setting has
  // changed.
  static auto& folder = *new std::optional<std::string>;
  static auto& file = *new Path;
  static auto& old_file = *new Path;
  static uintmax_t size = 0;
  static auto& line = *new std::string;
  if (folder != Device::SettingView("data")) {
    folder = std::string(Device::SettingView("data"));
    file = Device::DataFolder() / "analytics.jsonl";
    old_file = Device::DataFolder() / "analytics.old.jsonl";
    std::error_code unknown;
    // A file left by an earlier run counts towards the limit too.
    size = std::filesystem::file_size(file, unknown);
    // On failure file_size gives the largest uintmax_t, not 0, and a file that does not exist yet
    // must count as empty.
    if (unknown) size = 0;
  }
  // assign keeps the memory that the string has already grown to.
  line.assign(R"({"method":)");
  AppendJsonText(line, method);
  line.append(R"(,"arguments":)");
  AppendJsonItems(line, arguments);
  line.append("}\n");
  // An SDK that cannot store an event drops it; complaining would only make more events.
  try {
    // The limit is 8 << 20 = 8388608 bytes. With 8388500 in the file, a line of 200 would make
    // 8388700, so the file is renamed first and the line starts a new one. The test for size > 0
    // lets a line that is itself over the limit go into an empty file.
    if (size > 0 && size + line.size() > kRecordBytes) {
      std::error_code ignored;
      std::filesystem::rename(file, old_file, ignored);
      size = 0;
    }
    AppendToFile(file, line);
    // Skipped when the append throws, so size counts just the lines that were written.
    size += line.size();
  } catch (const Error&) {
  }
}

// The closures keep the bare pointers, so the names must outlast the bridge class, as string
// literals do.
void AddRecorded(BridgeClass& target, std::initializer_list<const char*> methods) {
  for (const char* method : methods)
    target.Add(method, [method](Arguments arguments) { return Record(method, arguments), Json(); });
}

// Takes a plain function pointer, so a lambda given to it can capture nothing. The comma runs the
// action first and then returns an empty Json.
BridgeClass::Method Doing(void (*action)(Arguments)) {
  return [action](Arguments arguments) { return action(arguments), Json(); };
}

// The setting is read when the game calls, not when the method is added, so a later change is
// seen. Key and fallback are kept as pointers and must be literals or live as long.
BridgeClass::Method TextSetting(const char* key, const char* fallback = "") {
  return [=](Arguments) { return Json(Device::Setting(key, fallback)); };
}

// Gives 0 when the setting holds no number.
BridgeClass::Method NumberSetting(const char* key) {
  return [=](Arguments) { return Json(Device::NumberSetting(key, 0)); };
}

void SetEventCallback(Arguments arguments) {
  // The receiver must be stored before the answers below, which go to it. The game then gets five:
  // CreateInstance for each of the three data SDKs, then CreateInstance and SDKInitSuccess for the
  // account. The data SDK's own SDKInitSuccess waits for its "Init" call.
  receiver_object = arguments.at(0).AsString();
  receiver_method = arguments.at(1).AsString();
  for (const DataSdk sdk : {DataSdk::PVN, DataSdk::Zorvat, DataSdk::Market})
    AnswerAsData(sdk, DataAnswer::CreateInstance);
  AnswerAsAccount(Account::CreateInstance);
  AnswerAsAccount(Account::SDKInitSuccess);
}

void Login(Arguments) {
  // The start is announced in every case, and exactly one of cancel, error or success follows. An
  // unset or unknown "login" setting means success.
  AnswerAsAccount(Account::StartSDKLogin);
  const std::string outcome = Device::Setting("login");
  if (outcome == "cancel") return AnswerAsAccount(Account::SDKLoginCancel);
  if (outcome == "error")
    return AnswerAsAccount(Account::SDKLoginError, "the account service refused the login");
  // Without a "token" setting each login gets a fresh GUID, while the user stays "player". The
  // object is dumped to text here and travels as a string in "Content", so the receiver has to
  // parse twice.
  const Json account = Json::Object{{"Token", Device::Setting("token", NewGuid())},
                                    {"UserId", Device::Setting("account", "player")}};
  AnswerAsAccount(Account::SDKLoginSuccess, account.Dump());
}

void InstallAccountSdk() {
  BridgeClass& sdk = BridgeClass::Define("com.QXGame.SDK.ZSDKConnector");
  // No sign-in state is kept: "Logout" and "Quit" just send their success event, and the reaction
  // is left to the game.
  sdk.Add("Login", Doing(Login))
      .Add("Logout", Doing([](Arguments) { AnswerAsAccount(Account::SDKLogoutSuccess); }))
      .Add("Quit", Doing([](Arguments) { AnswerAsAccount(Account::SDKExitSuccess); }))
      .Add("OpenUrl", Doing([](Arguments arguments) { Phone::OpenUrl(arguments.at(0).AsString()); }))
      .Add("IsAgreeProtocol", [](Arguments) { return Json(true); })
      .Add("GetChannelCode", TextSetting("channel", "desktop"))
      .Add("GetAppChannelID", TextSetting("channel", "desktop"));
  AddRecorded(sdk, {"EnterGame", "CreateNewRole", "RoleLevelUp"});
}

void InstallDataSdks() {
  BridgeClass& data = BridgeClass::Define("com.QXGame.SDK.PVNSDKConnector");
  // "Init" is the one recorded call that also sends an event, so it is written out here and not in
  // the list for AddRecorded.
  data.Add("Init", Doing([](Arguments arguments) {
             Record("Init", arguments);
             AnswerAsData(DataSdk::PVN, DataAnswer::SDKInitSuccess);
           }))
      .Add("GetServerBeanValue", TextSetting("server_bean"))
      .Add("GetAdJson", TextSetting("ads_json"))
      .Add("GetDeviceId", TextSetting("device_id", "desktop"));
  AddRecorded(data, {"UpdateAdsJson", "RecordAction"});

  BridgeClass& market = BridgeClass::Define("com.QXGame.SDK.Market.MarketConnector");
  market.Add("GetAttributionID", TextSetting("attribution_id"));
  AddRecorded(market, {"sendUnifiedEvent", "sendAttributionEvent", "sendMetricsEvent", "sendSocialEvent",
                       "sendCampaignEvent", "trackRevenue"});
}

// The player answers at once, as the setting says. A permission that he grants is held from then on.
void RequestPermission(Arguments arguments) {
  // Anything but "deny" grants, including no setting at all. One setting serves for all
  // permissions. If it is "ask", CheckSelfPermission says false, the request grants and stores
  // "held", and the next check says true.
  const bool granted = Device::Setting("permission") != "deny";
  Log::Info("{} is {}", arguments.at(2).AsString(), granted ? "granted" : "denied");
  // Stored before the reply, so that a check made in answer to it already finds the permission
  // held.
  if (granted) Device::Set("permission", "held");
  BridgeClass::Reply("_CDNPlatformCallback_",
                     granted ? "OnReceiverPermissionGrantedCallback" : "OnReceiverPermissionDeniedCallback",
                     arguments.at(0).AsString());
}

void InstallPermissions() {
  BridgeClass::Define(Phone::kPermissionClass)
      .Add("CheckSelfPermission",
           [](Arguments) { return Json(Device::Setting("permission", "held") == "held"); })
      .Add("requestPermission", Doing(RequestPermission))
      .Add("GetFreeSize", [](Arguments arguments) {
        // This is the space that an unprivileged process may use, which can be less than what is
        // free.
        return Json(static_cast<int64_t>(std::filesystem::space(arguments.at(0).AsString()).available));
      });
}

// The host has no gallery, so its picker shows none: the player backs out of it, and it answers nothing,
// as the phone's does then.
void InstallPhotoPicker() {
  BridgeClass::Define("com.QXGame.OpenTakePhoto")
      .Add("TakePhoto", Doing([](Arguments arguments) {
             Log::Info("the photo picker opens in language {}, with no gallery to choose from",
                       arguments.at(0).AsInt());
           }));
}

}  // namespace

bool Phone::IsAndroid() { return Device::Setting("platform", "android") == "android"; }
std::string Phone::OperatingSystem() { return Device::Setting("os", "Android (desktop host)"); }
std::string Phone::SystemLanguageName() { return Device::Setting("language", "English"); }

int Phone::SystemLanguage() {
  for (const auto& [name, number] : kLanguageNumbers) {
    // The comparison is exact, so "english" matches nothing and gives 0.
    if (name == SystemLanguageName()) return number;
  }
  return 0;
}

void Phone::OpenUrl(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://"))
    return Log::Error("\"{}\" is no web address", url);
  Log::Info("opening {}", url);
  // Without a visible window the log line above is all that happens.
  if (Window::IsVisible() && SDL_OpenURL(url.c_str()) != 0)
    Log::Warning("no browser took it: {}", SDL_GetError());
}

void Phone::Kick(std::string reason) { AnswerAsAccount(Account::SDKKickSuccess, std::move(reason)); }

void Phone::InstallStandIns() {
  BridgeClass::Define(kActivityClass).Add("SetEventCallback", Doing(SetEventCallback));
  InstallAccountSdk();
  InstallDataSdks();
  InstallPermissions();
  InstallPhotoPicker();
  // "GetDeviceInfo" reads the same setting with the same fallback as "GetDeviceId" of the data
  // SDK, so both report one device. Change them together.
  BridgeClass::Define("com.Common.SDKInfo")
      .Add("GetDeviceInfo", TextSetting("device_id", "desktop"))
      .Add("GetPackageName", TextSetting("package", "com.QXGame.sample"))
      .Add("GetGameVersion", TextSetting("game_version"))
      .Add("GetVersionCode", TextSetting("version_code"))
      .Add("GetCountry", TextSetting("country"))
      .Add("GetMobileMCC", NumberSetting("mcc"))
      .Add("GetMobileMNC", NumberSetting("mnc"));
}

}  // namespace qx
