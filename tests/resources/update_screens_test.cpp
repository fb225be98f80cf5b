/*
 * Drives the update screens as an update would and reads the outcome from the widgets, the log and
 * the scripts. Some tests report through the event interface and check dialogs, script hooks or
 * the fallback screen; others step the update scene's camera, its labels and the catalogue updater
 * frame by frame. Where a test brings its own scripts, they are in place before the kernel starts.
 * Widgets are found by the name of their object.
 */
#include "audio_fx/table_sounds.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/scene_loading.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "resources/cdn/screens/catalog_updater.h"
#include "resources/cdn/screens/cdn_event_interface.h"
#include "resources/cdn/screens/cdn_language_manager.h"
#include "resources/cdn/screens/update_scene.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class UpdateScreens : public EngineTest {
 protected:
  // These tests start the script kernel by themselves, without a game start. The kernel makes no
  // script state while this flag is false.
  UpdateScreens() { SyncCatalog::s_Initialized = true; }

  // Of the active widget with that name.
  static std::string Shown(const char* name) {
    // A missing widget and an inactive one both read as "(hidden)", so a check of several joined
    // names also proves which of them stay away.
    const Handle widget = Scenes::Find(name);
    return widget ? widget->GetComponent<UiText>()->text : "(hidden)";
  }
  template <class T>
  static T& Make(const char* name) {
    return SceneObject::Create(name).AddComponent<T>();
  }

  // On a catalogue that gets a newer edition just after it has been initialised.
  CatalogUpdater& MakeCatalogueUpdater() {
    UseContent({{"A/Old.txt", ""}});
    const Path newer = PackContent({{"A/New.txt", ""}}, "newer");
    auto& updater = Make<CatalogUpdater>("Updater");
    updater.statusText = Make<UiText>("Status");
    updater.downLoadSizeText = Make<UiText>("Size");
    updater.downLoadTipsUI = updater.downLoadSizeText->Object();
    // Starts hidden, so that the size label reads "(hidden)" until the updater itself opens the
    // tips.
    updater.downLoadTipsUI->SetActive(false);
    updater.progressImage = Make<UiImage>("Bar");
    updater.updateButton = Make<UiButton>("Update");
    updater.cancelButton = Make<UiButton>("Cancel");
    // The first id asked for is the old catalogue's, which initialisation must still find; from
    // the second on, the same file name is taken from the "newer" folder. The count lives in the
    // lambda, hence mutable.
    Catalogue::SetIdTransform([newer, asked = 0](const std::string& id) mutable {
      return asked++ == 0 ? id : (newer / Path(id).filename()).string();
    });
    return updater;
  }

  CDNEventInterface game_;
};

TEST_F(UpdateScreens, EachErrorHasItsDialog) {
  Device::Set("language", "ChineseTraditional");
  using enum E_CDNErrorLogCode;
  // The error code picks the text and the number at its end, while the second field is inserted
  // where the text has a place for it: "200MB" turns up in the disk message, but "ZIP" does not
  // appear in the first.
  const std::pair<CDNError, std::string> cases[] = {
      {{DownloadFail, "ZIP"}, "更新失败:100112"},
      {{RequestManifestError, ""}, "网络连接失败，请检查您的网络:100119"},
      {{DiskNotEnough, "200MB"}, "磁盘空间不足 大小：200MB，请确定空间足够"}};
  for (const auto& [error, text] : cases) {
    game_.EndUpdate(E_CDNUpdateStage::UpdateEnd, error);
    EXPECT_EQ(Shown("ContentLab"), text);
    EXPECT_EQ(Shown("SingleOKLab") + Shown("CancelLab"), "重试(hidden)");
  }

  bool accepted = false;
  game_.MobileNetworkDownload("31MB", [&] { accepted = true; });
  EXPECT_EQ(Shown("OKLab") + Shown("CancelLab") + Shown("SingleOKLab"), "确定取消(hidden)");
  Scenes::Find("OKBtn")->GetComponent<UiButton>()->on_click();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Shown("ContentLab"), "(hidden)");
}

TEST_F(UpdateScreens, TheScriptsTextsComeFirst) {
  LuaKernel::InitKernel();
  EXPECT_EQ(CDNLanguageManager::GetLanguage("System_CDN_DialogTitle"), "Update");
  EXPECT_EQ(CDNLanguageManager::GetLanguage("System_CDN_DownloadSize"), "Download\u00A0size");
}

TEST_F(UpdateScreens, TheScriptsHearOfAHideOnlyAfterAShowAndTheirErrorsReachTheUpdater) {
  // The update screen's script listens to what the module returns, and these stand in for its hooks.
  WriteFile(folder_ / "scripts/UI/CDN/CDNUpdateStaterProxy.lua", R"(
    local updater = require("Common.Signal").ForHost{waitingShown = "A", waitingHidden = "B"}
    calls = ""
    function CDNShowUIWaiting() calls = calls .. "show " if broken then error("no show") end end
    function CDNHideUIWaiting() calls = calls .. "hide " end
    function GetLanguageValueByName(id, key) if broken then error("no text") end return key end
    return updater)");
  Device::Set("scripts", folder_ / "scripts");
  using enum E_CDNErrorLogCode;
  // Before the scripts start.
  game_.EnterUpdate();
  // No state hears this show, so the hide after InitKernel has nothing to close and must not reach
  // the script. Of the later show, hide, hide, the second hide is dropped as well, which leaves
  // "show hide ".
  game_.ShowWaitUI(true, NetworkFail);
  LuaKernel::InitKernel();
  const auto run = [](std::string_view code) { return LuaKernel::GetMainState()->Run(code); };
  game_.HideWaitUI();
  game_.ShowWaitUI(true, NetworkFail);
  game_.HideWaitUI();
  game_.HideWaitUI();
  EXPECT_EQ(run("return calls").As<std::string>(), "show hide ");

  // The hooks read this global when called, so the running state starts to fail without a restart.
  // Both errors must pass through to the C++ caller.
  run("broken = true");
  EXPECT_THAT(ErrorOf([&] { game_.ShowWaitUI(true, NetworkFail); }), HasSubstr("no show"));
  EXPECT_THAT(ErrorOf([&] { CDNLanguageManager::GetLanguage("System_CDN_DialogTitle"); }),
              HasSubstr("no text"));
}

TEST_F(UpdateScreens, AScriptErrorOpensTheFallbackScreenWhichAsksForARestartAtTheEnd) {
  game_.EnterUpdate();
  Step(2);
  EXPECT_EQ(Shown("Progress"), "(hidden)");
  ErrorOf([&] { RunScript("error('broken')"); });
  game_.UpdateProgress({E_CDNUpdateStage::Downloading, 0.4567f, "", "1MB", "2MB", 1, "5KB"});
  Step(2);
  // The share is cut to a tenth: 0.4567 shows as 45.6%, where rounding would give 45.7%.
  EXPECT_EQ(Shown("Progress") + Shown("DownloadSize") + Shown("DownloadSpeed") + Shown("CDNDes"),
            "45.6%1MB/2MB5KB(hidden)");
  game_.ShowWaitUI(false, E_CDNErrorLogCode::NetworkFail);
  Step();
  EXPECT_THAT(Shown("DownloadSize") + Shown("CDNDes"), HasSubstr("(hidden)Failed"));
  int logged = 0;
  Log::Written().Add([&](const LogEntry& entry) { logged += Contains(entry.text, "Dialog: "); });
  game_.EndUpdate(E_CDNUpdateStage::UpdateEnd, {});
  Step(5);
  EXPECT_THAT(Shown("ContentLab"), HasSubstr("restart"));
  EXPECT_EQ(logged, 1) << "it is shown in every frame, and logged once";
}

// The screen stands in for broken scripts, whose text function may be broken too.
TEST_F(UpdateScreens, TheFallbackScreenUsesItsOwnTextsWhereTheScriptsFailToGiveThem) {
  WriteFile(folder_ / "scripts/UI/CDN/CDNUpdateStaterProxy.lua", R"(
    function GetLanguageValueByName(id, key) error("no text") end
    return {})");
  Device::Set("scripts", folder_ / "scripts");
  LuaKernel::InitKernel();
  game_.EnterUpdate();
  ErrorOf([&] { RunScript("error('broken')"); });
  game_.UpdateProgress({E_CDNUpdateStage::Downloading, 0.5f, "", "1MB", "2MB", 1, "5KB"});
  Step(2);
  EXPECT_EQ(Shown("UpdateState") + "|" + Shown("DownloadSizeLabel"), "Downloading...|Download\u00A0size");
  game_.EndUpdate(E_CDNUpdateStage::UpdateEnd, {});
  Step(2);
  EXPECT_EQ(Shown("TitleText") + "|" + Shown("ContentLab") + "|" + Shown("SingleOKLab"),
            "Hint|Update\u00A0completed.\u00A0Please\u00A0restart\u00A0the\u00A0game.|Confirm");
  // The failure of the script's text function is still reported, although the screen has replaced
  // its text.
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("no text")));
}

TEST_F(UpdateScreens, TheUpdateScenesCameraSwaysAndFliesToTheTappedRole) {
  LuaKernel::InitKernel();
  lua::State& scripts = *LuaKernel::GetMainState();
  scripts.Run(R"(events = ''
    local scene = require('UI.CDN.CDNBigUpdateProxy')
    scene.roleTapped:Connect(function() events = events .. 'tapped ' end)
    scene.roleReached:Connect(function(stage) events = events .. stage end))");
  auto& role = Make<MeshRenderer>("Role");
  role.Object().SetPosition({0, 0, 5});
  role.Object().AddComponent<BoxCollider>();
  SceneObject& eye = Make<Camera>("Eye").Object();
  // Inactive while it is put together, so that RoleSceneObj is set before the camera component
  // goes live.
  eye.SetActive(false);
  auto& camera = eye.AddComponent<UpdateSceneCamera>();
  camera.RoleSceneObj = role;
  eye.SetActive(true);
  Step(2);

  // A drag of 200 pixels along x, which the camera follows gradually: after 150 frames it must
  // have settled at 15 degrees.
  camera.OnInputMoveEvent(ScreenInputMoveOnEventType::InputMoveBegin, {}, {100, 0, 0}, {});
  camera.OnInputMoveEvent(ScreenInputMoveOnEventType::InputMoving, {}, {300, 0, 0}, {});
  Step(150);
  EXPECT_NEAR(eye.EulerAngles().y, 15, 0.1f);

  // The point is projected with the camera as it now stands, turned by the drag; a fixed screen
  // position could miss the role.
  Input::InjectTouch(0, eye.GetComponent<Camera>()->WorldToScreenPoint({0, 0, 5}), true);
  Step(2);
  EXPECT_EQ(scripts.Global("events").ToText(), "tapped ");
  // The tap is announced at once, the arrival with its stage after the flight. The eye then stands
  // short of the role: near 3.75 of the 5 units.
  Step(50);
  EXPECT_EQ(scripts.Global("events").ToText(), "tapped 1");
  EXPECT_NEAR(eye.Position().z, 3.75f, 0.26f);
}

TEST_F(UpdateScreens, TheUpdateSceneLabelsItsTargetsAndItsHornSoundsForASecond) {
  SceneLoading::Load("scenes/updateloading", LoadSceneMode::Single);
  Step(2);
  const Handle view = Scenes::FindComponent<UpdateSceneCamera>();
  const Handle camera = view->Object().GetComponent<Camera>();
  const Vector2 board(camera->WorldToScreenPoint(view->GetNiticePos()));
  EXPECT_LT(Length(Scenes::Find("Hints/Notice")->GetComponent<UiRect>()->ScreenToLocal(board)), 1);

  EXPECT_FALSE(view->AudioCarHorn->IsRunning());
  Input::InjectTouch(0, camera->WorldToScreenPoint(view->CarHornCollider->WorldBounds().center), true);
  // Nine frames of 0.1 seconds after the touch the horn still sounds; after 1.3 seconds in all it
  // must be silent.
  Step(9, 0.1f);
  EXPECT_TRUE(view->AudioCarHorn->IsRunning());
  Step(4, 0.1f);
  EXPECT_FALSE(view->AudioCarHorn->IsRunning());
}

TEST_F(UpdateScreens, HintLabelsOffACanvasSayWhereTheyLie) {
  Make<UpdateSceneUITips>("Loose");
  Step(2);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Loose lies on no canvas")));
}

TEST_F(UpdateScreens, TheCatalogueUpdaterAsksBeforeItTakesANewerCatalogue) {
  auto& updater = MakeCatalogueUpdater();
  Step(4);
  EXPECT_EQ(Shown("Status") + Shown("Size"), "有资源需要更新本次更新内容：0MB");
  // Until the button is pressed the old catalogue stays in use. Names are looked up here in lower
  // case and without extension, so A/New.txt is a/new.
  EXPECT_FALSE(Catalogue::Contains("a/new"));
  updater.updateButton->on_click();
  Step();
  EXPECT_TRUE(Catalogue::Contains("a/new"));
  EXPECT_EQ(Shown("Status"), "解压资源中....");
}

TEST_F(UpdateScreens, TheCatalogueUpdaterIgnoresACheckThatAnswersAfterItsTimeOut) {
  MakeCatalogueUpdater();
  Step(1, 6);  // Longer than the check may take.
  Step(4);
  // The late answer would have shown the size and asked; instead the updater has gone on by
  // itself, and the tips stay hidden.
  EXPECT_EQ(Shown("Status") + Shown("Size"), "解压资源中....(hidden)");
  // The start scene is entered once, and the test's content has no loading scene for it. That load fails on
  // another thread, in its own time.
  ASSERT_TRUE(StepUntil([&] { return WasLogged("scenecore/loadingscene"); }));
  Step(4);
  // One error means one load: a second entry of the start scene would fail a second time.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("scenecore/loadingscene")));
}

}  // namespace
}  // namespace qx
