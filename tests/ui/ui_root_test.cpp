#include "engine/graphics/camera.h"
#include "engine/graphics/property_block.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/weather_zone.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/support/engine_test.h"
#include "ui/ui_root_manager.h"

namespace qx {
namespace {

using UiRootTest = EngineTest;

TEST_F(UiRootTest, SurvivesScenesAndReachesBothInitializerFunctions) {
  UseContent(
      {{"GUI/Template/UIRoot.template.json",
        R"({"position": [1, 2, 3], "children": [{"name": "Camera", "components": [{"type": "Camera", "depth": 7}]}]})"},
       {"main.lua", "function Main() end"},
       {"UI/LuaUIInitializer.lua", R"(
                 function UIInitializerAwake(root, camera) seen = root.name end
                 function UIInitializerStart(root, camera) seen = seen .. camera.depth end)"}});
  SyncCatalog::s_Initialized = true;
  EXPECT_FALSE(UIRootManager::GetUIRoot());
  UIRootManager::InitUIRoot();
  const Handle<SceneObject> root = UIRootManager::GetUIRoot();
  Scenes::Open("Next", LoadSceneMode::Single);
  UIRootManager::InitUIRoot();
  EXPECT_EQ(UIRootManager::GetUIRoot(), root);
  EXPECT_EQ(root->Position(), Vector3(1, -100, 3));

  LuaKernel::InitKernel();
  TakeErrors();  // The modules that the kernel starts with are not in this content.
  SceneObject::Create("Initializer").AddComponent<UIInitializer>();
  Step();
  EXPECT_EQ(LuaKernel::GetMainState()->Global("seen").ToText(), "UIRoot7");
}

// The rain is drawn as a dome around each camera that draws the world. Around the interface's camera, whose
// picture is a few metres wide, it showed as a dotted ball through the middle of every panel.
TEST_F(UiRootTest, TheSamplesInterfaceCameraDrawsNoRainOfItsOwn) {
  RenderPipeline::Register();
  SyncCatalog::s_Initialized = true;
  UIRootManager::InitUIRoot();
  const Handle<SceneObject> object = UIRootManager::GetUIRoot()->Find("Camera");
  ASSERT_TRUE(object);
  object->GetComponent<Camera>()->target = MakeAsset<RenderTexture>(TargetSpec{.width = 64, .height = 36});
  SceneObject::Create("Weather").AddComponent<WeatherFx>().rainIntensity = 1;
  Step(2);
  EXPECT_FALSE(ShaderGlobals().HasKeyword("_WEATHER_RAIN"));
}

}  // namespace
}  // namespace qx
