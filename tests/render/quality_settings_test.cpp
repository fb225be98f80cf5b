/*
 * Follows the quality settings from the stored preferences to what a camera is drawn with. The
 * manager keeps a level and single options and answers with the player's choice or the level's
 * default; the pipeline applies the result camera by camera. The settings screen's helper and the
 * device's adapter both act on that manager. Its state is static, so a test first loads it,
 * directly or by registering the pipeline, and a restart is imitated by clearing it and reading
 * the store again.
 */
#include "core/services/game_prefs.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/quality_adapter.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/system_setting_helper.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using Quality = CustomQualityManager;
using Setting = CustomQualitySetting;

class QualitySettings : public EngineTest {
 protected:
  // What the next process will find.
  static void Restart() {
    // The order matters. Saving first keeps the choices through the reload; clearing the flag and
    // the cached settings then forces the manager to take its values from the store.
    Preferences::Save();
    Preferences::Reload();
    Quality::QualityManagerInited = false;
    Quality::CustomSettings = {};
    Quality::LoadQualityManager();
  }

  // The fallback of -1 is no valid setting, so it marks a key that was never stored.
  static float Stored(Setting setting) { return GamePrefs::GetFloatValue(Quality::KeyOf(setting), -1); }

  // What each camera was drawn with, by name: shadow distance and render scale.
  std::map<std::string, std::pair<float, float>> Draw() {
    std::map<std::string, std::pair<float, float>> seen;
    // The values are read once a camera is prepared, since the pipeline sets them anew for each
    // one. Cameras that share a name would overwrite each other here.
    Graphics::CameraPrepared().Add([&](Camera& camera, const CameraSetup&) {
      seen[camera.Object().Name()] = {Graphics::Quality().shadow_distance, EngineRenderSettings::RenderScale};
    });
    Step();
    // The listener holds a reference to the local map, so it must be gone before this returns, or
    // the next frame would write into a dead object. The assignment drops the event's other
    // listeners as well.
    Graphics::CameraPrepared() = {};
    return seen;
  }
};

TEST_F(QualitySettings, AFirstStartTakesLevelTwoAndItsDefaults) {
  Quality::LoadQualityManager();
  EXPECT_EQ(Quality::GameQuality(), 2);
  EXPECT_FALSE(Quality::FPS_60());
  EXPECT_TRUE(Quality::HDR() && Quality::Bloom() && Quality::VolumeLight() && Quality::ModelHighQuality() &&
              Quality::VegetationHighQuality() && Quality::VegetationWaving());
  EXPECT_FALSE(Quality::SSAO() || Quality::MotionBlur() || Quality::AntiAliasting());
  // Two different things: RenderScale is the chosen option's index, renderScale the factor found
  // for it. Option 1 gives 0.8.
  EXPECT_EQ(Quality::RenderScale(), 1);
  EXPECT_FLOAT_EQ(Quality::renderScale(), 0.8f);
  EXPECT_EQ(Quality::shadowDistance(), 125);
  EXPECT_EQ(Quality::mainLightShadowmapResolution(), 2048);
  EXPECT_EQ(Quality::shadowCascadeOption(), ShadowCascadesOption::TwoCascades);
  EXPECT_TRUE(Quality::supportsSoftShadows());
  // Nothing is stored until something is chosen.
  EXPECT_EQ(Stored(Setting::CustomQuality_GameQuality), -1);
}

TEST_F(QualitySettings, TheLevelDecidesShadowsAndRenderScaleAndSurvivesARestart) {
  RenderPipeline::Register();
  SceneObject::Create("Main").AddComponent<Camera>();
  const struct {
    int level;
    float shadows, scale;
  } cases[] = {{0, 0, 0.7f}, {1, 100, 0.7f}, {2, 125, 0.8f}, {3, 150, 0.9f}};
  for (const auto& [level, shadows, scale] : cases) {
    Quality::GameQuality(level);
    // The pair is copied. Draw returns a temporary map, and a reference into it would dangle after
    // this line.
    const auto [drawn_shadows, drawn_scale] = Draw().at("Main");
    EXPECT_EQ(drawn_shadows, shadows) << level;
    EXPECT_FLOAT_EQ(drawn_scale, scale) << level;
    // A distance of 0 is how a level says that it has no shadows; the flag must follow from it.
    EXPECT_EQ(EngineRenderSettings::MainlightShadowEnable, shadows > 0);
  }
  // The loop ends on level 3, so that is what the store has to bring back.
  Restart();
  EXPECT_EQ(Quality::GameQuality(), 3);
  EXPECT_EQ(Draw().at("Main"), std::pair(150.0f, 0.9f));
}

// The game's entrance makes the pipeline before any frame, and its scripts may ask for the quality at once.
TEST_F(QualitySettings, TheStoredLevelIsThereAsSoonAsThePipelineIsMadeBeforeAnyFrame) {
  // Written straight into the store, past the manager, which therefore cannot know the level until
  // it loads.
  GamePrefs::SetFloatValue(Quality::KeyOf(Setting::CustomQuality_GameQuality), 1);
  Preferences::Save();
  Preferences::Reload();
  RenderPipeline::Register();
  // No frame has run, so registering alone must have loaded the store. The screen counts from one
  // and shows level 1 as 2.
  EXPECT_EQ(SystemSettingHelper::GetQualitySettingValue(0), 2u);
  EXPECT_EQ(Quality::shadowDistance(), 100);
}

TEST_F(QualitySettings, ACameraThatForcesALevelIsDrawnAtItWhileTheOthersKeepThePlayers) {
  RenderPipeline::Register();
  Quality::GameQuality(3);
  SceneObject::Create("Main").AddComponent<Camera>();
  Camera& preview = SceneObject::Create("Preview").AddComponent<Camera>();
  // The greater depth puts the preview after the main camera in the frame.
  preview.depth = 1;
  preview.Object().AddComponent<CameraRenderData>().m_OverrideQuality = OverrideQuality::Quality_Level_0;
  const auto drawn = Draw();
  EXPECT_EQ(drawn.at("Main"), std::pair(150.0f, 0.9f));
  EXPECT_EQ(drawn.at("Preview"), std::pair(0.0f, 0.7f));
  // The forced level lasts only while its camera is drawn. Left in place, it would reach the next
  // camera and the scripts that ask for the quality.
  EXPECT_EQ(Quality::OverrideQuality, OverrideQuality::Quality_None);
  EXPECT_EQ(Quality::GameQuality(), 3);

  // A cheap camera draws no shadows, at any level.
  CameraDataHelper::SetFastCameraData(preview)->m_OverrideQuality = OverrideQuality::Quality_None;
  // With no level forced, the player's level 3 would give 150. The cheap camera's data alone
  // brings it down to 0.
  EXPECT_EQ(Draw().at("Preview").first, 0);
}

// The interface is drawn last, over the world and without shadows. What the world's camera published stays
// for the instance renderer, which reads it in the next frame to decide whether trees cast shadows.
TEST_F(QualitySettings, TheInterfaceDrawnOverTheWorldLeavesTheWorldsShadowsAsTheyWere) {
  RenderPipeline::Register();
  SceneObject::Create("Main").AddComponent<Camera>();
  Camera& interface = SceneObject::Create("Interface").AddComponent<Camera>();
  interface.depth = 50;
  interface.clear = ClearMode::Depth;
  interface.draw_shadows = false;
  // Shadows go on, off and on again, so a value left over from the round before cannot pass.
  for (const auto& [level, shadows] : {std::pair(3, 150.0f), std::pair(0, 0.0f), std::pair(2, 125.0f)}) {
    Quality::GameQuality(level);
    const auto drawn = Draw();
    EXPECT_EQ(drawn.at("Main").first, shadows) << level;
    EXPECT_EQ(drawn.at("Interface").first, 0) << level;
    EXPECT_EQ(EngineRenderSettings::MainlightShadowEnable, shadows > 0) << level;
    EXPECT_EQ(EngineRenderSettings::MainlightShadowDistance, shadows) << level;
    // The square is published next to the distance and has to change with it: 150 goes with 22500.
    EXPECT_EQ(EngineRenderSettings::MainlightShadowDistance2, shadows * shadows) << level;
  }
}

TEST_F(QualitySettings, LevelsOutsideTheTablesAreIgnoredAndABadStoredOneIsReplaced) {
  Quality::LoadQualityManager();
  Quality::GameQuality(3);
  // One value below the tables, the first one past the last level, and one far beyond.
  for (const int wrong : {-1, 4, 9}) {
    Quality::GameQuality(wrong);
    Quality::RenderScale(wrong);
    Quality::ShadowQuality(wrong);
    Quality::RenderQuality(wrong);
  }
  EXPECT_EQ(Quality::GameQuality(), 3);
  // Level 3 brings scale option 2, not 3: the scale's options are counted apart from the levels.
  EXPECT_EQ(Quality::RenderScale(), 2);
  EXPECT_EQ(Quality::ShadowQuality(), 3);
  EXPECT_EQ(Quality::RenderQuality(), 3);
  // The settings screen's way in must refuse a bad value just as the manager's own setter does.
  SystemSettingHelper::UpdateQualitySetting(13, 7);
  EXPECT_EQ(Quality::ShadowQuality(), 3);

  // As a broken store or an older version could leave them.
  for (const Setting setting : {Setting::CustomQuality_RenderScale, Setting::CustomQuality_ShadowQuality,
                                Setting::CustomQuality_RenderQuality})
    GamePrefs::SetFloatValue(Quality::KeyOf(setting), 250);
  GamePrefs::SetFloatValue(Quality::KeyOf(Setting::CustomQuality_GameQuality), -3);
  Restart();
  // The level -3 gives way to the first start's level 2. The three options at 250 then take that
  // level's defaults, which is why the scale is 1 and the other two are 2.
  EXPECT_EQ(Quality::GameQuality(), 2);
  EXPECT_EQ(Quality::RenderScale(), 1);
  EXPECT_EQ(Quality::ShadowQuality(), 2);
  EXPECT_EQ(Quality::RenderQuality(), 2);
  EXPECT_EQ(Quality::shadowDistance(), 125);
}

// The engine's filtering is left as it is until the texture option moves away from the engine's limit.
TEST_F(QualitySettings, TheTextureOptionSetsTheEnginesTextureLimitAndFilteringOnlyWhenTheyDiffer) {
  RenderPipeline::Register();
  DrawQuality& engine = Graphics::Quality();
  const struct {
    bool high_quality_textures;
    bool filtering_before;  // As someone else left it.
    int limit;
    bool filtering;
  } cases[] = {{true, false, 0, false},
               {false, false, 1, false},
               {false, true, 1, true},
               {true, false, 0, true},
               {true, false, 0, false}};
  // The rows cannot be reordered, since the engine's limit carries over from one to the next. It
  // changes in the second row, from 0 to 1, and in the fourth, back to 0, and there the filtering
  // is set as well. In the others the limit already fits and the filtering stays as someone left
  // it.
  for (const auto& [high, before, limit, filtering] : cases) {
    Quality::TextureHighQuality(high);
    engine.anisotropic_filtering = before;
    Step();
    EXPECT_EQ(engine.texture_limit, limit) << high << before;
    EXPECT_EQ(engine.anisotropic_filtering, filtering) << high << before;
  }
}

TEST_F(QualitySettings, OptionsDependOnEachOtherAndSomeMarkTheSettingsAsCustom) {
  Quality::LoadQualityManager();
  // Settings are kept as floats, so the mark is compared with a small threshold and not with zero.
  const auto custom = [] { return Quality::Value(Setting::CustomQuality_Custom) > 0.01f; };
  Quality::AntiAliasting(true);
  Quality::GameQuality(0);
  EXPECT_TRUE(Quality::AntiAliasting());  // The player's choice outlasts the level's default.
  EXPECT_FALSE(custom());

  // Level 0 has no bloom. The refused wish must not mark the settings as custom either, because
  // nothing the player sees has changed.
  Quality::HDR(true);
  EXPECT_FALSE(Quality::HDR());  // Not without bloom.
  EXPECT_FALSE(custom());
  Quality::Bloom(true);
  // HDR is not asked for a second time: switching bloom on is enough to make it count.
  EXPECT_TRUE(Quality::HDR());
  EXPECT_TRUE(custom());

  Quality::VolumeLight(true);
  EXPECT_FALSE(Quality::VolumeLight());  // Level 0 has no sun shadows for it.
  // Shadows are what was lacking, so the light shafts come on without another call.
  Quality::ShadowQuality(1);
  EXPECT_TRUE(Quality::VolumeLight());

  // Choosing a whole level takes the custom mark away again.
  Quality::GameQuality(1);
  EXPECT_FALSE(custom());
}

TEST_F(QualitySettings, TheSettingsScreenCountsLevelsFromOne) {
  Quality::LoadQualityManager();
  // The manager counts from zero, so its level 2 is the screen's 3. The way back takes one off: 4
  // becomes level 3.
  EXPECT_EQ(SystemSettingHelper::GetQualitySettingValue(0), 3u);
  SystemSettingHelper::UpdateQualitySetting(0, 4);
  EXPECT_EQ(Quality::GameQuality(), 3);
  // This key records that the player has chosen, which later keeps the device's own level from
  // replacing it.
  EXPECT_TRUE(GamePrefs::GetBoolValue(QualityAdapter::QualityPrefsKey));
  // Zero would become level -1, so it is ignored and the level stays at 3.
  SystemSettingHelper::UpdateQualitySetting(0, 0);  // No level at all.
  EXPECT_EQ(Quality::GameQuality(), 3);

  SystemSettingHelper::UpdateQualitySetting(1, 1);
  SystemSettingHelper::UpdateQualitySetting(7, 1);
  SystemSettingHelper::UpdateQualitySetting(5, 0);
  EXPECT_EQ(SystemSettingHelper::GetQualitySettingValue(1), 1u);
  EXPECT_EQ(SystemSettingHelper::GetQualitySettingValue(7), 1u);
  EXPECT_EQ(SystemSettingHelper::GetQualitySettingValue(5), 0u);
  EXPECT_EQ(SystemSettingHelper::GetQualitySettingValue(15), 0u);
  // The frame rate is stored as the number itself and not as a switch.
  EXPECT_EQ(Stored(Setting::CustomQuality_TargetFPS), 60);

  // As the scripts' settings screen does it.
  EXPECT_EQ(RunScript("local screen = SystemSettingHelper.New() screen:UpdateQualitySetting(0, 1) "
                      "return screen:GetQualitySettingValue(0) + QualityAdapter.New():GetGameQuality() * 10")
                .As<int>(),
            11);
  EXPECT_EQ(Quality::GameQuality(), 0);
}

// The sample's graphics panel, as a player uses it: a level beyond either end is not asked for.
TEST_F(QualitySettings, TheSamplesPanelStepsTheLevelWithinItsRangeAndShowsIt) {
  SyncCatalog::s_Initialized = true;
  QuietScripts();
  LuaKernel::InitKernel();
  Quality::LoadQualityManager();
  LuaKernel::GetMainState()->Run("require('UI.SettingsScreen').Open()");
  const auto shown = [](const char* path) {
    return Scenes::Find(fmt::format("Settings/Box/{}", path))->GetComponent<UiText>()->text;
  };
  // Looks the button up once and calls its handler directly, without any touch input. The button
  // must therefore live through all the presses.
  const auto press = [](const char* button, int times = 1) {
    const Handle<SceneObject> widget = Scenes::Find(fmt::format("Settings/Box/{}", button));
    for (int i = 0; i < times; ++i) widget->GetComponent<UiButton>()->on_click();
  };
  EXPECT_EQ(shown("Level"), "Level 3 of 4");

  // Two presses lead from the third level to the first; the one left over must change nothing.
  press("Lower", 3);
  EXPECT_EQ(shown("Level"), "Level 1 of 4");
  EXPECT_EQ(Quality::GameQuality(), 0);
  // Three presses reach the top and the fourth has no effect.
  press("Higher", 4);
  EXPECT_EQ(Quality::GameQuality(), 3);
  EXPECT_TRUE(GamePrefs::GetBoolValue(QualityAdapter::QualityPrefsKey));

  const bool waving = Quality::VegetationWaving();
  press("Waving");
  EXPECT_NE(Quality::VegetationWaving(), waving);
  // The label tells the state after the press, so a setting that was on before now reads off.
  EXPECT_EQ(shown("Waving/Label"), waving ? "Grass in the wind: off" : "Grass in the wind: on");
  press("Fps");
  EXPECT_EQ(shown("Fps/Label"), "60 frames a second");

  press("Close");
  // The panel is looked for only after a frame has run, which gives the closing time to take
  // effect.
  Step();
  EXPECT_FALSE(Scenes::Find("Settings"));
}

TEST_F(QualitySettings, TheSettingsScreenMaySeeOnlyOneFingerAtATime) {
  RunScript("SystemSettingHelper.New():EnableMultiTouch(false)");
  Input::InjectTouch(1, {10, 10}, true);
  Input::InjectTouch(2, {50, 10}, true);
  Step();
  // Stops the test if the count is wrong, since the next line reads the first entry.
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_EQ(Input::Touches()[0].finger_id, 1);

  RunScript("SystemSettingHelper.New():EnableMultiTouch(true)");
  Input::InjectTouch(3, {90, 10}, true);
  Step();
  // Finger 1 is still down and finger 3 is new. Finger 2 came while one finger was the limit and
  // does not turn up afterwards.
  EXPECT_EQ(Input::Touches().size(), 2u);
}

TEST_F(QualitySettings, TheDeviceIsJudgedByItsChipAndItsMemory) {
  DeviceGPUAsset table;
  table.Adreno = {{"640", GameQuality::Quality_Level_3}, {"530", GameQuality::Quality_Level_1}};
  table.Mali = {{"g76 mc16", GameQuality::Quality_Level_2}};
  table.PowerVR = {{"544", GameQuality::Quality_Level_1}};
  // The chip names a maker and a model, matched without regard to case, and the memory may lower
  // the result: the same 640 gets level 3 with 6144, level 1 with 4096 and level 0 with 2048. A
  // model missing from its maker's table gets level 0. A name like the last one keeps the level
  // passed in, here 2.
  const struct {
    std::string_view name;
    int memory;
    GameQuality expected;
  } cases[] = {
      {"Adreno (TM) 640", 6144, GameQuality::Quality_Level_3},
      {"Adreno (TM) 640", 4096, GameQuality::Quality_Level_1},
      {"Adreno (TM) 640", 2048, GameQuality::Quality_Level_0},
      {"Adreno (TM) 999", 8192, GameQuality::Quality_Level_0},
      {"Mali-G76 MC16", 8192, GameQuality::Quality_Level_2},
      {"PowerVR SGX 544", 8192, GameQuality::Quality_Level_1},
      {"Vivante GC7000", 8192, GameQuality::Quality_Level_0},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 8192, GameQuality::Quality_Level_2},  // Unknown: as it was.
  };
  for (const auto& [name, memory, expected] : cases)
    EXPECT_EQ(QualityAdapter::Analyse(table, name, memory, GameQuality::Quality_Level_2), expected) << name;
}

TEST_F(QualitySettings, TheDevicesLevelAppliesUntilThePlayerChoosesOne) {
  Quality::LoadQualityManager();
  QualityAdapter::GameQuality = GameQuality::Quality_Level_3;
  QualityAdapter::UpdateQuality();
  EXPECT_EQ(Quality::GameQuality(), 3);
  // The player picks the screen's 2, which is level 1, and is from now on the one who decides. The
  // device's level 0 below must no longer get through.
  SystemSettingHelper::UpdateQualitySetting(0, 2);
  QualityAdapter::GameQuality = GameQuality::Quality_Level_0;
  QualityAdapter::UpdateQuality();
  EXPECT_EQ(Quality::GameQuality(), 1);
  EXPECT_EQ(QualityAdapter::GetGameQuality(), 1u);
}

TEST_F(QualitySettings, TheDevicesTableIsLoadedOnceAndOneOfTheWrongKindChangesNothing) {
  UseContent({{"Settings/Wrong.asset.json", R"({"type": "WeatherProfile"})"},
              {"Settings/Gpu.asset.json", R"({"type": "DeviceGPUAsset", "MemorySize3": "_8G",
                  "Adreno": [{"Model": "640", "GameQuality": "Quality_Level_3"}]})"}});
  SyncCatalog::s_Initialized = true;
  // Chip and memory have to be set before the table arrives, because the level is worked out from
  // them at that moment.
  Device::Set("gpu", "Adreno (TM) 640");
  Device::Set("memory", "8192");
  Quality::LoadQualityManager();

  QualityAdapter::InitGameQuality("Settings/Wrong");
  // The asset is loaded over several frames, so the test steps until the complaint appears.
  ASSERT_TRUE(StepUntil([&] { return WasLogged("DeviceGPUAsset"); }));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("未获取到DeviceGPUAsset")));
  // Still the first start's level: a failed load must not disturb the settings.
  EXPECT_EQ(Quality::GameQuality(), 2);

  // The failed attempt also used up the one that a process has, so the flag is cleared by hand for
  // the next.
  QualityAdapter::IsInit = false;
  QualityAdapter::InitGameQuality("Settings/Gpu");
  ASSERT_TRUE(StepUntil([] { return static_cast<bool>(QualityAdapter::DeviceGPUConfig); }));
  EXPECT_EQ(Quality::GameQuality(), 3);
  QualityAdapter::InitGameQuality("Settings/Wrong");  // Once a process.
  // A few frames give a load that should not have started the time to show itself.
  Step(3);
  EXPECT_EQ(Quality::GameQuality(), 3);
}

}  // namespace
}  // namespace qx
