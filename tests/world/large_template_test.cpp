#include <thread>

#include "engine/assets/template.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/render_pipeline.h"
#include "render/view/camera_helper.h"
#include "resources/resource_manager.h"
#include "tests/support/engine_test.h"
#include "world/streaming/template_instance_pool.h"
#include "world/tilescene/game_asset_template.h"

namespace qx {
namespace {

// The sample's outpost: a camp group of two tents and a stack of crates, on layer 12.
class LargeTemplates : public EngineTest {
 protected:
  LargeTemplates() {
    // The sample's own: without a cull distance for its layer, the outpost would stay empty.
    EngineRenderSettings::LayerCullDistanes = RenderPipeline::Asset().LayerCullDistances;
    GameAssetTemplate::TemplateLoadCallback.Add(
        [this](GameAssetTemplate*, Handle<SceneObject>, Handle<SceneObject> child) {
          loaded.push_back(child ? child->Name() : "none");
        });
    GameAssetTemplate::TemplateUnloadCallback.Add(
        [this](GameAssetTemplate*, Handle<SceneObject>, Handle<SceneObject> child) {
          unloaded.push_back(child ? child->Name() : "none");
        });
  }
  ~LargeTemplates() override {
    GameAssetTemplate::TemplateLoadCallback.Clear();
    GameAssetTemplate::TemplateUnloadCallback.Clear();
  }

  static SceneObject& Outpost() {
    Ref<Template> outpost;
    ResourceManager::LoadResource<Template>(
        "Scenes/Outpost/Outpost", [&](const AnyRef& loaded) { outpost = loaded.Share<Template>(); });
    EXPECT_TRUE(StepUntil([&] { return outpost != nullptr; }));
    return outpost->Instantiate();
  }
  static int ChildrenUnder(SceneObject& outpost) {
    int count = 0;
    for (const char* anchor : {"Camp/Left", "Camp/Right", "Camp/Stores"})
      count += std::ssize(outpost.Find(anchor)->Children());
    return count;
  }
  // Frames a third of a second apart, so that each runs the template's passes.
  template <class Condition>
  bool PassUntil(Condition condition) {
    return StepUntil(condition, 0.34);
  }

  std::vector<std::string> loaded, unloaded;
};

TEST_F(LargeTemplates, ChildrenComeAndGoWithTheViewCentre) {
  SceneObject& outpost = Outpost();
  CameraHelper::CameraPosition = kZero;
  GameAssetTemplate::InitGameAssetTemplate(outpost, false);
  ASSERT_TRUE(PassUntil([&] { return loaded.size() == 3; }));
  EXPECT_EQ(ChildrenUnder(outpost), 3);

  // Beyond the cull distance and its margin.
  CameraHelper::CameraPosition = {0, 0, 200};
  ASSERT_TRUE(PassUntil([&] { return unloaded.size() == 3; }));
  EXPECT_EQ(ChildrenUnder(outpost), 0);
  EXPECT_THAT(unloaded, testing::Not(testing::Contains("none")));

  CameraHelper::CameraPosition = kZero;
  ASSERT_TRUE(PassUntil([&] { return loaded.size() == 6; }));
  EXPECT_EQ(ChildrenUnder(outpost), 3) << "back from the pool";
}

TEST_F(LargeTemplates, AChildThatArrivesAfterItsUnloadGoesBackToThePool) {
  SceneObject& outpost = Outpost();
  CameraHelper::CameraPosition = kZero;
  // Nothing is cached, so the loads arrive in later frames.
  GameAssetTemplate::InitGameAssetTemplate(outpost, false);
  GameAssetTemplate::InitGameAssetTemplate(outpost, true);
  EXPECT_THAT(unloaded, testing::ElementsAre("none", "none", "none"));
  CameraHelper::CameraPosition = {0, 0, 500};
  for (int frame = 0; frame < 100; ++frame) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_THAT(loaded, IsEmpty());
  EXPECT_EQ(ChildrenUnder(outpost), 0);
  // The instances wait in the pool, and serve the next load at once.
  CameraHelper::CameraPosition = kZero;
  GameAssetTemplate::InitGameAssetTemplate(outpost, false);
  EXPECT_EQ(loaded.size(), 3u);
}

TEST_F(LargeTemplates, ATriggerBoxLoadsItsGroupWhileTheViewCentreIsInIt) {
  SceneObject& root = SceneObject::Create("Gate");
  SceneObject& anchor = SceneObject::Create("Post", root);
  GameAssetTemplate& gate = root.AddComponent<GameAssetTemplate>();
  gate.EnableTrigger = true;
  gate.TriggerRadius = 30;
  AssetTemplateGroupInfo& group = gate.TemplateGroups.emplace_back();
  group.LoadAction = TemplateGroupLoadAction::Action_Trigger;
  group.GroupTarget = anchor;
  AssetTemplateInfo& child = group.TemplateAssets.emplace_back();
  child.Target = anchor;
  child.TemplatePaths = {"Scenes/Outpost/Tent"};
  // A box four metres a side, ten metres along x.
  gate.GroupTriggers.emplace_back().TriggerPosition = {10, 0, 0};
  gate.GroupTriggers.back().TriggerSize = Vector3(4);

  // Entering takes a touch of the small box around the view centre, leaving a gap beyond the large one.
  const struct {
    float x;
    bool loaded;
  } steps[] = {{13.5f, false}, {13, true}, {14, true}, {15, false}};
  for (const auto& [x, expected] : steps) {
    CameraHelper::CameraPosition = {x, 0, 0};
    ASSERT_TRUE(PassUntil([&] { return child.TemplateLoadFinished == expected; })) << x;
    if (expected) {
      ASSERT_TRUE(PassUntil([&] { return anchor.Children().size() == 1; })) << x;
    }
    Step(3, 0.34);
    EXPECT_EQ(child.TemplateLoadFinished, expected) << x;
  }
  EXPECT_TRUE(anchor.Children().empty());
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(unloaded.size(), 1u);
}

}  // namespace
}  // namespace qx
