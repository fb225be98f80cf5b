/*
 * Drives the game's SDK layer from Lua and from raw phone messages, then checks what reached the
 * phone's SDKs, the scripts and the log. Calls to those SDKs are recorded as JSON lines in
 * analytics.jsonl in the data folder, and the fixture reads them back by method name or event id.
 * Sign-in, analytics events, the warnings that become events, and the panel and button components
 * that report themselves are all checked this way. Answers from the phone are handled in frames,
 * so tests step the game before they look.
 */
#include "core/log_subsystem.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/device/bridge.h"
#include "engine/device/phone.h"
#include "engine/input/input.h"
#include "sdk/analytics/game_point_manager.h"
#include "sdk/analytics/ui_points.h"
#include "sdk/native_manager.h"
#include "tests/support/allocations.h"
#include "tests/support/game_test.h"
#include "ui/widget_event_listener.h"

namespace qx {
namespace {

using ::testing::Not;
using ::testing::SizeIs;

class SdkTest : public GameTest {
 protected:
  SdkTest() {
    // A sign-in is answered with these, so they are the user and the token that the script's
    // callback gets.
    Device::Set("account", "ada");
    Device::Set("token", "s3cret");
    StartGame();
  }

  // Looks up the data folder on each call, so it follows a test that moves the folder.
  static std::string Recorded() { return ReadTextFile(Device::DataFolder() / "analytics.jsonl"); }

  // The last argument of each call of a method of the phone's SDKs.
  static std::vector<std::string> Calls(std::string_view method) {
    std::vector<std::string> calls;
    // Split gives views into this text, so it needs a name to outlive the loop. Trim drops the
    // line end at the close, which would otherwise add an empty line to parse.
    const std::string recorded = Recorded();
    for (const std::string_view line : Split(Trim(recorded), '\n')) {
      const Json call = Json::Parse(line);
      const Json::Array& arguments = call["arguments"].Items();
      if (call["method"] == Json(method))
        calls.push_back(arguments.empty() ? "" : arguments.back().AsString());
    }
    return calls;
  }

  // Runs each piece of script in the format, and expects it to send one event that ends so.
  struct Sent {
    const char* code;
    int id;
    const char* ending;
  };
  // The ending may match anywhere in the event, so a piece from its middle will do. Exactly one
  // event with the id may exist by then, counted from the start of the test, so an id can serve in
  // one case only.
  static void ExpectEachSends(std::initializer_list<Sent> cases, std::string_view format) {
    for (const auto& [code, id, ending] : cases) {
      Lua(fmt::format(fmt::runtime(format), code));
      EXPECT_THAT(Events(id), ElementsAre(HasSubstr(ending))) << code;
    }
  }

  static std::vector<std::string> Events(int id) {
    std::vector<std::string> events = Calls("RecordAction");
    std::erase_if(events, [&](const std::string& event) {
      // The closing quote after the id keeps 3007 from matching 30070. This needs event_id to be
      // the first field of the event.
      return !event.starts_with(fmt::format(R"({{"event_id":"{}")", id));
    });
    return events;
  }
};

TEST_F(SdkTest, TheScriptsGetTheTokenAndNoLogOrEventDoes) {
  Lua("SDKConnectorManager.SetSDKLoginCallBack(function(token, user) got = token .. user end, nil, nil)"
      "SDKConnectorManager.SetSDKLogoutCallBack(function() NormalDataReport.UseShapeInfo() end, nil)"
      "SDKConnectorManager.Login()");
  Step(2);
  EXPECT_EQ(Lua("return got"), "s3cretada");
  // An absent user takes two forms: an empty text in this event, and null in event 30520 after the
  // logout.
  EXPECT_THAT(Events(30470), ElementsAre(HasSubstr(R"("user_id":"")")));

  // This answer breaks off inside the token, so it can't be parsed. The error must tell of that
  // without quoting the text, as the checks below look for the token in the whole log and record.
  NativeManager::ReceiveSDKCallback(R"({"Content": "{\"Token\":\"s3cret)");
  BridgeClass::Open("com.QXGame.SDK.ZSDKConnector").Call("Logout");
  Step(2);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Deserialize Error")));
  EXPECT_THAT(Events(30520), ElementsAre(HasSubstr(R"("user_id":null)")));
  EXPECT_TRUE(WasLogged("SDK登录回调: {\"Token\":\"***\",\"UserId\":\"ada\"}"));
  EXPECT_FALSE(WasLogged("s3cret"));
  EXPECT_THAT(Recorded(), Not(HasSubstr("s3cret")));
}

// The phone's answers come as its own texts, with each kind a number, to the receiver that the client names.
TEST_F(SdkTest, ThePhoneSignsThePlayerInAndKicksHimOutThroughTheReceiver) {
  // Starting the game in the constructor has already chosen the connector and set it up, before
  // any sign-in.
  EXPECT_TRUE(WasLogged("SDKConnectorManager: 当前SDK: qx::ZorvatSDKConnector"));
  EXPECT_TRUE(WasLogged("SDK: qx::ZorvatSDKConnector, 初始化成功!"));
  Lua("SDKConnectorManager.SetSDKLoginCallBack(function(token, user) signedIn = user end, nil, nil)"
      "SDKConnectorManager.SetSDKLogoutCallBack(function() loggedOut = true end, nil)"
      "SDKConnectorManager.Login()");
  Step(2);
  EXPECT_TRUE(WasLogged(R"(接收到SDK回调: {"ManagerType":"0","GameSDKType":"1","SDKReturnType":"5",)"
                        R"("Content":"{\"Token\":\"***\",\"UserId\":\"ada\"}"})"));
  EXPECT_EQ(Lua("return signedIn"), "ada");

  Phone::Kick("signed in on another phone");
  Step(2);
  EXPECT_TRUE(WasLogged(R"(接收到SDK回调: {"ManagerType":"0","GameSDKType":"1","SDKReturnType":"15",)"
                        R"("Content":"signed in on another phone"})"));
  EXPECT_TRUE(WasLogged("踢下线成功, signed in on another phone"));
  // Being kicked out clears the user but doesn't run the script's logout callback, so both values
  // are nil.
  EXPECT_EQ(Lua("return tostring(SDKConnectorManager.GetCurrentUserId()) .. tostring(loggedOut)"), "nilnil");
}

TEST_F(SdkTest, ADataSdkAnnouncedFirstStartsOnceWhenTheAccountSdkArrives) {
  NativeManager::ReceiveSDKCallback(
      R"({"ManagerType": "0", "GameSDKType": "1", "SDKReturnType": "CreateInstance"})");
  // The test announces this SDK once, yet the answer is an error that it already exists. The
  // single Init and the single event 20001 show that the repeat starts nothing.
  NativeManager::ReceiveSDKCallback(
      R"({"ManagerType": "Data", "DataSDKType": "PVN", "DataSDKReturnType": "1"})");
  NativeManager::ReceiveSDKCallback(R"({"ManagerType": "7"})");
  NativeManager::ReceiveSDKCallback(R"({"ManagerType": 1})");
  Step(2);
  EXPECT_THAT(Calls("Init"), SizeIs(1));
  EXPECT_THAT(Events(20001), SizeIs(1));
  // Four messages give two errors: the unknown manager 7 is named, while the bare number 1 passes
  // without one.
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("SDKType:PVN 已创建"), "NativeManager: ManagerType: 7 未找到"));
}

TEST_F(SdkTest, TheRecordOfAnalyticsCallsIsKeptToItsSizeWithTheOneBefore) {
  const Path folder = Device::DataFolder() / "later";
  std::filesystem::create_directories(folder);
  // 8 << 20 is 8388608 bytes, enough for the next recorded call to move the file aside.
  const std::string full(8 << 20, '\n');
  WriteFile(folder / "analytics.jsonl", full);
  WriteFile(folder / "analytics.old.jsonl", "dropped");
  Device::Set("data", folder.string());
  Lua("NormalDataReport.UseShapeInfo()");
  // The full file replaces the older one, whose "dropped" is gone. The new record holds just the
  // fresh calls, hence its small size.
  EXPECT_EQ(ReadTextFile(folder / "analytics.old.jsonl"), full);
  EXPECT_THAT(Calls("RecordAction"), Not(IsEmpty()));
  EXPECT_LT(Recorded().size(), 4096u);
}

TEST_F(SdkTest, ReportsWriteTheirParametersInOrderAfterTheHeader) {
  // Two cases report twice and still send one event: a second GameFirstPage adds nothing, and
  // LowMemory sends for ' 2' but not for 'low'. A reconnect flag that is false is left out rather
  // than written as "False", and the blank in " wait_time" belongs to the key.
  ExpectEachSends(
      {
          {"MAIN_SM_WAIT('', nil)", 30350, R"("fight_state":"False","wait_rank":""," wait_time":null})"},
          {"ExitTerritory('t', 2, 12.5)", 30060,
           R"("territory_level":"2","territory_state":"0","territory_duration_time":"12.5"})"},
          {"LOGIN_SM_REFUSED_LOGIN('t', 'r', 'm')", 30340,
           R"("unlockTime":"t","reason":"r","reason_msg":"m"})"},
          {"ReconnectFrameOperation(false, true)", 30070,
           R"("False","is_click_reconnect":"true","network_state":"0"})"},
          {"RoleLevelUp('i', 'n', 's', 'sn', 't', '9')", 30130,
           R"("RoleLevel":"9","VipLevel":null,"PartyName":null,"RoleCreateTime":"t",)"},
          {"ChargeInfo('o', 'o', 'g', 'p', 't', '5', 'EUR', 'now', 'n')", 20015,
           R"("unit":"EUR","amount":"5",)"},
          {"GameFirstPage() NormalDataReport.GameFirstPage()", 20013, R"("fight_state":"False"})"},
          {"LowMemory('low') NormalDataReport.LowMemory(' 2')", 30170, R"("level":" 2"})"},
      },
      "NormalDataReport.{}");
  Lua("CharacterCreateDataReport.BackSelectRoleNumber(4)");
  // The match ends at time_stamp because its value differs from run to run.
  EXPECT_THAT(
      Events(0),
      ElementsAre(HasSubstr(
          R"("event_name":null,"role_id":"","server_id":"0","user_id":"","role_Key":"","time_stamp")")));
  // A level-up also reaches the phone as a call of its own, next to the event that the case above
  // looked for.
  EXPECT_THAT(Calls("RoleLevelUp"), SizeIs(1));
}

TEST_F(SdkTest, ScriptsBuildEventsAsTheirConstructorsTakeThem) {
  // Argument order can differ from the report of the same name: LOGIN_SM_REFUSED_LOGIN.New takes
  // the message before the reason, while the report takes the reason first. The patterns that stop
  // at "gpu" do so because its value depends on the machine.
  ExpectEachSends(
      {
          {"ChargeInfoEvent.New('o', 'r', 'g', 'p', 't', '5', 'EUR', 'now', 'n')", 20015,
           R"("product_type":"t","unit":"EUR","amount":"5","pay_time":"now","role_name":"n","role_level":null,)"},
          {"RoleLevelUpEvent.New('i', 'n', 's', 'sn', 't', '9')", 30130,
           R"("RoleID":"i","RoleName":"n","ServerID":"s","ServerName":"sn","RoleLevel":"9","VipLevel":null,)"
           R"("PartyName":null,"RoleCreateTime":"t","BalanceLevelOne":null,)"},
          {"EnterGameEvent.New('i', 'n', 3, 'v', 'p', 't', 's', 'sn', 'b1', 'b2', 'sum')", 30110,
           R"("RoleID":"i","RoleName":"n","ServerID":"s","ServerName":"sn","RoleLevel":"3","VipLevel":"v",)"
           R"("PartyName":"p","RoleCreateTime":"t","BalanceLevelOne":"b1","BalanceLevelTwo":"b2","SumPay":"sum"})"},
          {"RoleLoginEvent.New('1', 'ok', 'Island', '{}')", 20007,
           R"("role_login_state":"1","role_login_reason":"ok","ads_json":"{}"})"},
          {"LOGIN_SM_REFUSED_LOGIN.New('t', 'm', 'r')", 30340,
           R"("unlockTime":"t","reason":"r","reason_msg":"m"})"},
          {"GameButtonClickPointData.New()", 30040,
           R"("system_id":"-1","system_name":"","sub_system_id":"-1","button_id":"0","button_operation_type":"0",)"
           R"("button_duration_time":"0"})"},
          {"SceneObjDisplayPointData.New(4, 'map', 1, 1, 2.5)", 30001,
           R"("system_id":"4","system_name":"map","sub_system_id":"1","sceneobject_state":"1","stay_time":"2.5"})"},
          {"FastMoveStateChangeEvent.New(true, 2.5, 1)", 30080,
           R"("fast_move_state":"1","duration":"2.5","reason":"1"})"},
          {"ReconnectFrameOperationEvent.New(true, false)", 30070,
           R"("False","is_open_frame":"true","network_state":"0"})"},
          {"DefaultQualityEvent.New(2)", 30200, R"("Quality":"Quality_Level_2","gpu":")"},
          {"UploadFPSEvent.New('1', '29.5')", 30510, R"("quality":"1","gpu":")"},
          {"TerritoryEvent.New('t', 2, 1, 0)", 30060,
           R"("territory_id":"t","territory_level":"2","territory_state":"1",)"},
      },
      "GamePointManager.EventPoint({})");
}

TEST_F(SdkTest, AKeptReconnectEventTellsOfTheNetworkAsItIsWhenSent) {
  // The event is built while the network is "none", which would give "0". Sent under "carrier" it
  // says "1", and sent again under "lan" it says "2", so the state is read at each sending. Both
  // flags are false and so are absent, and the appended note follows network_state.
  Device::Set("reachability", "none");
  Lua("kept = ReconnectFrameOperationEvent.New(false, false)");
  Device::Set("reachability", "carrier");
  Lua("GamePointManager.EventPoint(kept)");
  Device::Set("reachability", "lan");
  Lua("kept:AppendParameter('note', 'x') GamePointManager.EventPoint(kept)");
  EXPECT_THAT(Events(30070),
              ElementsAre(HasSubstr(R"("fight_state":"False","network_state":"1"})"),
                          HasSubstr(R"("fight_state":"False","network_state":"2","note":"x"})")));
}

TEST_F(SdkTest, MarketingHearsOnlyOfSuccessfulMilestones) {
  // Of these four reports, only the login with state '1' reaches marketing. The failed login, the
  // update and the arena send nothing there.
  Lua("local R = NormalDataReport R.SDKLogin('0', 'no') R.SDKLogin('1', nil) R.UpdateGame('211', '', '', '', "
      "'') R.ArenaPlayerLoaded()");
  EXPECT_THAT(Calls("sendUnifiedEvent"), ElementsAre(HasSubstr(R"("event_name":"sdk_login_success")")));
}

TEST_F(SdkTest, ARepeatedLineIsReportedOnceAndTheFrameRateEveryHalfMinute) {
  const auto complaints = [] {
    return std::ranges::count_if(Events(30180), [](auto& event) { return Contains(event, "draught"); });
  };
  for (int i = 0; i < 100; ++i) Log::Warning("a draught");
  EXPECT_EQ(complaints(), 1);
  // Twenty different lines are enough for the same warning to count as new, so a repeat is judged
  // against recent lines, not the whole log.
  for (int i = 0; i < 20; ++i) Log::Info("line {}", i);
  Log::Warning("a draught");
  EXPECT_EQ(complaints(), 2);

  // In 61 s of game time, a report every 30 s falls due twice.
  Step(61, 1);
  EXPECT_THAT(Events(30510), SizeIs(2));
}

// As a unit that slips off a slope warns in many frames, each time with other numbers. Printing the line is
// the engine's log's to keep lean, and this test's own record of the log allocates, so that part is not
// counted.
TEST_F(SdkTest, AWarningInEveryFrameIsReportedEachTimeWithoutAllocating) {
  auto& log = *GameManager::GetSubsystem<LogSubsystem>();
  std::string message;
  uint64_t allocations = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const uint64_t collected = AllocationsIn(
        [&] { LogSubsystem::LogWarning("GF {} Fixing Next ProtoData DeltaY {}", frame, 0.5f); });
    // Update prints the collected line, which may allocate, so it stays outside both measurements.
    // The reporting is therefore measured apart, by calling the log point directly with a message
    // formatted beforehand.
    log.Update();
    message = fmt::format("GF {} reported by the log point itself", frame);
    const uint64_t reported = AllocationsIn([&] { GameLogPoint::LogPoint(LogType::Warning, message); });
    // The first 30 frames let buffers grow to their lasting size, and only frames 30 to 59 are
    // counted.
    if (frame >= 30) allocations += collected + reported;
  }
  // Where library allocations are counted too, zero can't be expected.
  if (!kCountsLibraryAllocations) {
    EXPECT_EQ(allocations, 0u);
  }

  const std::vector<std::string> events = Events(30180);
  const auto count = [&](std::string_view part) {
    return std::ranges::count_if(events, [&](auto& event) { return Contains(event, part); });
  };
  EXPECT_EQ(count("DeltaY"), 60);
  EXPECT_EQ(count("reported by the log point"), 60);
  // Each frame sends the warning first and the direct report second, so frame 59's warning is the
  // last but one. The blank after 0.5 is part of the text.
  EXPECT_THAT(events.end()[-2], HasSubstr(R"("message":"GF 59 Fixing Next ProtoData DeltaY 0.5 ")"));
}

TEST_F(SdkTest, APanelIsReportedUnlessItOnlyFlashesUp) {
  SceneObject& panel = SceneObject::Create("Panel");
  panel.AddComponent<SceneObjDisplayPoint>();
  Step(2);
  // Going off and on again within one frame leaves no event of its own. The six steps of 0.5 s
  // that follow make the 3 s reported when the panel is hidden.
  panel.SetActive(false);
  panel.SetActive(true);
  Step(6, 0.5);
  panel.SetActive(false);
  EXPECT_THAT(Events(30001), ElementsAre(HasSubstr(R"("sceneobject_state":"1","stay_time":"0")"),
                                         HasSubstr(R"("sceneobject_state":"0","stay_time":"3")")));
}

TEST_F(SdkTest, TheCarrierCodeHidesTheCountryAndNetworkBehindItsLastByte) {
  EXPECT_EQ(Lua("return AppInfo.GetMCCCode()"), "");
  Device::Set("mcc", "460");
  for (int i = 0; i < 3; ++i) {
    // The groups are views into this text, so it must outlive them.
    const std::string code = Lua("return AppInfo.GetMCCCode()");
    const std::vector<std::string_view> groups = Split(code, '-');
    ASSERT_THAT(groups, SizeIs(5));
    EXPECT_THAT(groups[4], SizeIs(12));
    // The last two of the group's twelve hex digits carry the byte. If they are 1f, which is 31,
    // the country group must read 491 and the network group 31. Taking the byte from the code
    // itself lets the check hold for whatever byte comes.
    const int last_byte = std::stoi(std::string(groups[4].substr(10)), nullptr, 16);
    EXPECT_EQ(groups[1], std::to_string(460 + last_byte));
    EXPECT_EQ(groups[2], std::to_string(last_byte));
  }
  EXPECT_EQ(Lua("return AppInfo.PackageName()"), "com.QXGame.sample");
}

TEST_F(SdkTest, AButtonReportsItsPressItsHoldAndItsClickUnderItsPanelsName) {
  SceneObject& panel = SceneObject::Create("Panel");
  panel.AddComponent<Canvas>().sort_order = 2000;  // Over the sample's dialogs.
  SceneObjDisplayPoint& display = panel.AddComponent<SceneObjDisplayPoint>();
  display.PointSystemID = 12;
  display.PointSystemName = "bag";
  SceneObject& button = SceneObject::Create("Button", panel);
  button.AddComponent<UiImage>();
  GameButtonPoint& point = button.AddComponent<GameButtonPoint>();
  point.PointButtonID = 3;
  point.RecordDownUp = true;
  // The fields were set after the component was added, so switching the button off and on enables
  // the point again with them in place.
  button.SetActive(false);
  button.SetActive(true);

  Input::InjectTouch(0, {640, 360}, true);
  // Three frames of 0.25 s make the 0.75 that the release reports. Of the operation types, 1 is
  // the press, 2 the release and 0 the click, which comes last.
  Step(3, 0.25);
  Input::InjectTouch(0, {640, 360}, false);
  Step(1, 0.25);
  EXPECT_THAT(
      Events(30040),
      ElementsAre(HasSubstr(R"("system_id":"12","system_name":"bag","sub_system_id":"0","button_id":"3",)"
                            R"("button_operation_type":"1","button_duration_time":"0"})"),
                  HasSubstr(R"("button_operation_type":"2","button_duration_time":"0.75"})"),
                  HasSubstr(R"("button_operation_type":"0","button_duration_time":"0"})")));

  // All buttons fill one record, so a click allocates none.
  WidgetEventListener& listener = *WidgetEventListener::Get(button, false);
  uint64_t allocations = 0;
  for (int click = 0; click < 40; ++click) {
    const uint64_t made = AllocationsIn([&] { listener.onClick(button, 0, Vector2()); });
    // The first 20 clicks are a warm-up and aren't counted.
    if (click >= 20) allocations += made;
  }
  if (!kCountsLibraryAllocations) {
    EXPECT_EQ(allocations, 0u);
  }
  // Calling onClick directly sends no press or release, so 40 clicks add 40 events to the 3 from
  // the touch.
  EXPECT_THAT(Events(30040), SizeIs(43));
  EXPECT_THAT(Events(30040).back(), HasSubstr(R"("system_name":"bag","sub_system_id":"0","button_id":"3",)"));

  // Once disabled, it no longer listens.
  point.SetEnabled(false);
  // A whole touch, down and up, would add three events if the point still listened.
  Input::InjectTouch(0, {640, 360}, true);
  Step();
  Input::InjectTouch(0, {640, 360}, false);
  Step();
  EXPECT_THAT(Events(30040), SizeIs(43));
}

}  // namespace
}  // namespace qx
