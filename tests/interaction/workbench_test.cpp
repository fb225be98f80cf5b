/*
 * Runs a workbench as a player would meet it. A fixture puts up a streamed bench and a camera; the
 * tests then move the camera, inject touches or call the manager, step frames and look at the
 * outcome. Much of the evidence comes from Lua, where a recorder notes signals as text, and
 * reading that record empties it, so a test sees what was signalled since the last reading.
 * CameraHelper::CameraPosition, which streaming follows, and the camera's own transform, which the
 * order panel and the projected touches follow, are set separately.
 */
#include <thread>

#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "camera_input/camera/workbench_control.h"
#include "core/game_layer.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/input/input.h"
#include "interaction/workbench/workbench_distance_check.h"
#include "interaction/workbench/workbench_manger.h"
#include "interaction/workbench/workbench_model_on_click.h"
#include "interaction/workbench/workbench_unit_component.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/render_pipeline.h"
#include "render/view/camera_helper.h"
#include "tests/units/units_test.h"
#include "world/tilescene/game_asset_template.h"

namespace qx {
namespace {

// The sample's clothing bench at the origin, seen from 3 m in front of it. Its row of WorkBenchUnit opens the
// order panel within 5 m and closes it from 8 m on.
class WorkbenchTest : public UnitsTest {
 protected:
  // The order matters: the tagged camera has to exist before Eye moves it through CameraMisc, and
  // the Lua recorder connects before the bench is created, so signals sent while the parts load
  // are caught too.
  WorkbenchTest() {
    Screen::Resize(1920, 1080);
    // The sample's cull distances, which let the bench's parts stream in near the view centre.
    EngineRenderSettings::LayerCullDistanes = RenderPipeline::Asset().LayerCullDistances;
    CameraHelper::CameraPosition = {0, 1.6f, -3};
    SceneObject& eye = SceneObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    CameraMisc::GetCachedCamera();
    Eye({0, 1.6f, -3});
    // Each signal is noted as its name and arguments, such as "approached(9,1,object)". Userdata
    // is written as "object", since its own text could differ between runs, and select('#', ...)
    // counts nil arguments that the length of a table could miss.
    Script(
        "require('TableData') heard = {} "
        "for name, signal in pairs(require('UI.WorkbenchUI.View.WorkbenchUIManager')) do "
        "  signal:Connect(function(...) "
        "    local words = {} "
        "    for i = 1, select('#', ...) do local value = select(i, ...) "
        "      words[i] = type(value) == 'userdata' and 'object' or tostring(value) end "
        "    table.insert(heard, name .. '(' .. table.concat(words, ',') .. ')') end) end");
    // This 9 is the unit's id. Signals quote it as their first argument, and EnterWorkbench takes
    // it as the text "9".
    bench_ = &Create<WorldUnit>(9, Model("Items/Workbench"));
    bench_->SetMetaDataID(4002);
    bench_->AddUnitComponent(WorldUnitComponentType::WorkBench);
    Load(*bench_);
    // The parts stream in, at the streamer's pace in real time.
    EXPECT_TRUE(StepUntil([&] {
      // Frames are stepped faster than real time, so the pause gives the streamer time to work
      // between them.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // The tap handler itself may still be null, so it is tested before its members. Once all
      // four conditions hold, tests can use these parts without waiting again.
      const auto& taps = Visual().mWorkbenchModelOnClick;
      return taps && taps->GetBoxTrans && taps->FormulaTrans && !Visual().mWorkbenchAnim->m_AnimDatas.empty();
    }));
  }

  // Moves the camera alone. A test that also wants parts to stream in or out has to set
  // CameraHelper::CameraPosition itself.
  static void Eye(const Vector3& at) {
    const Handle<SceneObject> follow = CameraMisc::GetCameraFollowTransform();
    follow->SetPosition(at);
    follow->LookAt({0, 0.8f, 0});
  }
  // Returns the signals since the last call, joined by spaces, and clears them. A bare call
  // therefore throws away what came before the step under test.
  static std::string Heard() {
    return Script("local text = table.concat(heard, ' ') heard = {} return text").ToText();
  }
  WorkBenchUnitComponentVisual& Visual() const {
    return *dynamic_cast<WorkBenchUnitComponentVisual*>(
        bench_->GetUnitComponent(WorldUnitComponentType::WorkBench)->ComponentVisual());
  }
  SceneObject& BenchModel() const { return *bench_->GetUnitVisual()->MainObj(); }
  static WorkbenchControl* View() {
    return CameraController::Instance().GetCameraProcessor<WorkbenchControl>();
  }
  // Flies to view 1 and returns once the camera has stopped and one more frame has run. A failed
  // ASSERT here leaves just this helper, so the calling test would carry on.
  void Enter(VoidFunctionCallback callback = {}) {
    WorkbenchManger::EnterWorkbench(&BenchModel(), "9", 1, std::move(callback));
    ASSERT_TRUE(StepUntil([] { return View()->MoveStage == CameraAnimation::E_MoveStage::Stop; }));
    Step();
  }
  // Presses, moves in equal parts and releases, with one frame for each report. Ten steps over 600
  // pixels make 60 pixels a frame, while a single step covers the whole way at once.
  static void Drag(Vector2 from, Vector2 by, int steps) {
    Input::InjectTouch(0, from, true);
    Step();
    for (int i = 1; i <= steps; ++i) {
      Input::InjectTouch(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)), true);
      Step();
    }
    Input::InjectTouch(0, from + by, false);
    Step();
  }

  // Set by the constructor. Visual and BenchModel dereference it without a check.
  WorldUnit* bench_ = nullptr;
};

TEST_F(WorkbenchTest, ItsStreamedPartsReachItsTapTestAndItsAnimation) {
  WorkBenchUnitComponentVisual& visual = Visual();
  EXPECT_EQ(visual.WorkbenchUnitID(), 1);
  EXPECT_EQ(BenchModel().Layer(), GameLayer::LAYER_Workbench);
  ASSERT_TRUE(visual.mWorkbenchModelOnClick);
  EXPECT_TRUE(visual.mWorkbenchModelOnClick->GetBoxTrans);
  EXPECT_TRUE(visual.mWorkbenchModelOnClick->FormulaTrans);
  EXPECT_EQ(visual.mWorkbenchModelOnClick->m_TriggerrDisGetBox, 4);
  ASSERT_TRUE(visual.mDisCheck);
  EXPECT_TRUE(visual.mDisCheck->mBoxUnitTrans);
  auto* clothing = dynamic_cast<WorkBenchAnim::ClotheAnim*>(visual.mWorkbenchAnim.get());
  ASSERT_TRUE(clothing);
  ASSERT_EQ(clothing->m_AnimDatas.size(), 1u);
  // This was signalled during the constructor's wait and is still in the record because nothing
  // has read it since.
  EXPECT_THAT(Heard(), HasSubstr("boxLoaded(9,object)"));

  auto* component =
      static_cast<WorkBenchUnitComponent*>(bench_->GetUnitComponent(WorldUnitComponentType::WorkBench));
  component->OnChangeWorkAnim(1);
  // Of the two values, 1 is accepted and 3 is turned down. The list with exactly one error shows
  // both, and the animator still holds 1 afterwards.
  component->OnChangeWorkAnim(3);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("WorkBenchUnitComponent OnChangeWorkAnim")));
  Step();
  EXPECT_EQ(clothing->m_AnimDatas[0].m_rAnimCtrl->GetInteger("WorkBenchUse"), 1);

  // A streamer of another bench is not this one's.
  GameAssetTemplate& stranger = SceneObject::Create("Other").AddComponent<GameAssetTemplate>();
  // The id differs from the bench's 9. The unload callback is shared by the streamers, so the
  // bench has to compare ids, or another bench's box would clear its own.
  stranger.ID = 10;
  SceneObject& box = SceneObject::Create("AwardBox");
  GameAssetTemplate::TemplateUnloadCallback.FireGuarded(&stranger, &stranger.Object(), &box);
  EXPECT_TRUE(visual.mWorkbenchModelOnClick->GetBoxTrans);
}

// Its work effect hangs under the body's place, which stays while the body streams out and back.
TEST_F(WorkbenchTest, ItsWorkEffectGoesWithItsBodyAndComesBackAlone) {
  // Names the direct children of the body's place that have a living emitter somewhere below them.
  // A child whose emitters have died out is left out even though the object is still there.
  const auto effects = [&] {
    std::vector<std::string> playing;
    for (const SceneObject* child : BenchModel().Find("Parts/Body")->Children()) {
      const auto emitters = child->GetComponentsInChildren<ParticleEmitter>();
      if (std::ranges::any_of(emitters, [](const auto& emitter) { return emitter->IsAlive(); }))
        playing.push_back(child->Name());
    }
    return playing;
  };
  // Takes both positions along, so the streamer and the camera agree on the distance.
  const auto away = [&](float distance) {
    CameraHelper::CameraPosition = {0, 1.6f, -distance};
    Eye({0, 1.6f, -distance});
  };
  // The animation is chosen once, here. When the body returns later, the effect has to start from
  // the state the bench remembers.
  static_cast<WorkBenchUnitComponent*>(bench_->GetUnitComponent(WorldUnitComponentType::WorkBench))
      ->OnChangeWorkAnim(1);
  ASSERT_TRUE(StepUntil([&] { return effects().size() == 1; }));

  away(300);
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // An empty list of animation data is the sign that the body has streamed out.
    return Visual().mWorkbenchAnim->m_AnimDatas.empty();
  }));
  Step(250);  // Five seconds, for the sparks in the air to die out.
  EXPECT_THAT(effects(), IsEmpty()) << "nothing plays where no body stands";

  away(3);
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !Visual().mWorkbenchAnim->m_AnimDatas.empty();
  }));
  ASSERT_TRUE(StepUntil([&] { return !effects().empty(); }));
  // Ten further frames give a second, unwanted effect time to appear before the list is compared
  // with exactly one name.
  Step(10);
  EXPECT_THAT(effects(), ElementsAre("EF_WorkBench_Clothe001__01(Clone)")) << "the sparks play again, alone";
}

TEST_F(WorkbenchTest, ShowsItsOrderPanelWhileTheCameraIsNear) {
  Step(150);
  // Kept in a variable because reading empties the record, and two expectations need the same
  // text.
  const std::string near = Heard();
  EXPECT_THAT(near, HasSubstr("approached(9,1,object)"));
  EXPECT_THAT(near, HasSubstr("tagShown(9,101,object)"));
  EXPECT_TRUE(Visual().mWorkbenchModelOnClick->m_IsStartCheck);

  // Seven metres lies between the opening distance of 5 and the closing distance of 8, so an open
  // panel stays open. At 9 it closes.
  Eye({0, 1.6f, -7});
  Step(150);
  EXPECT_THAT(Heard(), Not(HasSubstr("left")));
  Eye({0, 1.6f, -9});
  Step(30);
  EXPECT_THAT(Heard(), HasSubstr("left(9)"));
  EXPECT_FALSE(Visual().mWorkbenchModelOnClick->m_IsStartCheck);
}

TEST_F(WorkbenchTest, ATapNearTheBenchCollectsTheOrderAndOneInItsViewOpensTheBook) {
  // Projects a world point to pixels and presses there. The release is reported at the corner (0,
  // 0), far from the press, which is why a bench view also takes the tap for a drag.
  const auto tap = [](const Vector3& at) {
    Input::InjectTouch(0, Vector2(CameraMisc::GetCachedCamera()->WorldToScreenPoint(at)), true);
    Step();
    Input::InjectTouch(0, {0, 0}, false);
    Step();
  };
  const Vector3 box(1.2f, 0.2f, 0.1f), book(-0.35f, 0.93f, 0.05f);
  Step(30);
  Heard();
  tap(box);  // Its colliders count once an order has finished.
  // Switches the box's colliders on for bench "9". The same tap before this call brings no signal.
  WorkbenchManger::OrderFinishedGetBoxState("9");
  tap(box);
  tap(book);
  // Three taps leave one signal: the box before the order finished is ignored, the box afterwards
  // counts, and the book does not answer outside the bench's view.
  EXPECT_EQ(Heard(), "boxTouched(9)");

  Enter();
  Heard();
  tap(book);
  // The tap is a drag for the view too, which flies back to where it was.
  EXPECT_THAT(Heard(), HasSubstr("bookTouched(9,1) cameraLeaving(1)"));
}

TEST_F(WorkbenchTest, EntersItsViewsAndSwipesBetweenThemUntilItLeaves) {
  CameraController::Instance().InitCameraProcessor<TPPCamera>();
  int entered = 0;
  Enter([&] { ++entered; });
  EXPECT_EQ(entered, 1);
  // One string for both signals also fixes their order, with nothing between them.
  EXPECT_THAT(Heard(), HasSubstr("entered(9) cameraArrived(9,1,1)"));
  EXPECT_TRUE(Visual().mWorkbenchModelOnClick->m_IsTriggerFormulaUI);
  EXPECT_THAT(CameraMisc::GetCameraFollowTransform()->Position(), IsNear(Vector3(0, 2.1f, -2.2f), 0.5f));

  // A short drag flies back to where it was, and a swipe to the right goes to the neighbour on the right.
  Drag({960, 540}, {5, 0}, 1);
  ASSERT_TRUE(StepUntil([] { return View()->MoveStage == CameraAnimation::E_MoveStage::Stop; }));
  EXPECT_EQ(View()->mCurCameraID, 1);
  // The neighbour on the right of view 1 has the id 3, so ids do not follow the order of the views
  // from left to right.
  Drag({900, 540}, {600, 0}, 10);
  EXPECT_EQ(View()->mCurCameraID, 3);
  ASSERT_TRUE(StepUntil([] { return View()->MoveStage == CameraAnimation::E_MoveStage::Stop; }));
  Step();
  EXPECT_THAT(Heard(), HasSubstr("cameraLeaving(3)"));
  EXPECT_THAT(Heard(), IsEmpty());

  EXPECT_TRUE(WorkbenchManger::ExitWorkbench({}));
  // Leaving reports true when there was a view to leave, so a second call returns false.
  EXPECT_FALSE(WorkbenchManger::ExitWorkbench({}));
  EXPECT_FALSE(Visual().mWorkbenchModelOnClick->m_IsTriggerFormulaUI);
  EXPECT_EQ(entered, 1);
}

TEST_F(WorkbenchTest, AnEntryThatReplacesAnotherCallsOnlyTheLatestCallback) {
  std::string called;
  WorkbenchManger::EnterWorkbench(&BenchModel(), "9", 1, [&] { called += "first "; });
  // After five frames the first flight is still under way, so its callback is pending when the
  // second entry replaces it.
  Step(5);
  Enter([&] { called += "second "; });
  EXPECT_EQ(called, "second ");
}

TEST_F(WorkbenchTest, TipsFollowTheirPointsAndTurnAwayFromTheEdge) {
  Enter();
  SceneObject& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>().Object();
  // Builds a widget with the child names that ReloadTipsUIData is given below. Anchoring it at the
  // bottom left makes its anchored position count from the same corner as screen pixels.
  const auto tip = [&](const char* name) {
    SceneObject& item = SceneObject::Create(name, canvas);
    item.AddComponent<UiRect>().SetAnchors({0, 0}, {0, 0});
    SceneObject::Create("Line", item).AddComponent<UiRect>().SetSize({100, 4});
    SceneObject& content = SceneObject::Create("Content", item);
    content.AddComponent<UiRect>();
    SceneObject::Create("Size", content).AddComponent<UiRect>().SetSize({200, 80});
    return Handle(&item);
  };
  const std::vector<Handle<SceneObject>> items = {tip("Front"), tip("Book")};
  // Three points for two widgets do not match, so no tips are taken at all.
  WorkbenchManger::ReloadTipsUIData({1, 2, 3}, items, {1920, 1080}, "Content", "Line", "Size");
  EXPECT_TRUE(View()->mTipItems.empty());

  WorkbenchManger::ReloadTipsUIData({1, 2}, items, {1920, 1080}, "Content", "Line", "Size");
  Step();
  // The line is 100 long and leans at 50 degrees, so it spans 64.28 across and 76.60 up. With the
  // 200 by 80 content and the further 100 in the width, the item measures about 364.28 by 156.60.
  EXPECT_THAT(View()->ItemSize, IsNear(Vector2(100 * 0.64278764f + 100 + 200, 100 * 0.76604444f + 80)));
  const Vector3 front = CameraMisc::GetCachedCamera()->WorldToScreenPoint({0, 0.9f, 0});
  EXPECT_THAT(View()->mTipItems[0]->AnchoredPosition(), IsNear(Vector2(front), 1.0f));
  EXPECT_EQ(View()->mCurTipDir[0], 1 | 8);
  EXPECT_NEAR(View()->mTipLine[0]->Object().LocalEulerAngles().z, 50, 1e-3f);

  // Near the right edge the content goes to the left, and stays there while it fits.
  View()->UpdateTipsStyle(0, {1800, 300});
  // From x = 1800 an item 364 wide would reach 2164, past the right edge at 1920. Bit 4 replaces
  // bit 8, and the line is mirrored from 50 to 180 - 50 = 130 degrees.
  EXPECT_EQ(View()->mCurTipDir[0], 1 | 4);
  EXPECT_NEAR(View()->mTipLine[0]->Object().LocalEulerAngles().z, 130, 1e-3f);
  // At x = 1000 the item would fit on either side, so the result shows that the present side is
  // kept rather than chosen afresh.
  View()->UpdateTipsStyle(0, {1000, 300});
  EXPECT_EQ(View()->mCurTipDir[0], 1 | 4);

  // A point off screen in front of the camera sits where the line from the centre leaves the screen.
  Vector3 edge(5, 5, 0);
  // The line runs level from (960, 540) to (2960, 540) and meets the right edge at x = 1920. The
  // starting value of edge is overwritten.
  View()->OnLinearAlgebra(View()->ScreenCenterPoint, {2960, 540, 10}, edge);
  EXPECT_THAT(edge, IsNear(Vector3(1920, 540, 0)));

  // On a smaller screen the widgets still sit over their points, in the canvas's units.
  Screen::Resize(1280, 720);
  WorkbenchManger::ReloadTipsUIData({1, 2}, items, {1920, 1080}, "Content", "Line", "Size");
  Step();
  const Vector3 small = CameraMisc::GetCachedCamera()->WorldToScreenPoint({0, 0.9f, 0});
  // The canvas still measures 1920 units over 1280 pixels, so a pixel position is multiplied by
  // 1920 / 1280 = 1.5.
  EXPECT_THAT(View()->mTipItems[0]->AnchoredPosition(), IsNear(Vector2(small) * 1.5f, 1.0f));
}

TEST_F(WorkbenchTest, TheScreenServicesLeaveWhatTheyAreNotGiven) {
  const Handle<Camera> camera = CameraMisc::GetCachedCamera();
  camera->culling_mask = -1;
  // Layer 37 acts on bit 37 - 32 = 5 of the 32-bit mask. True takes the layer out of the camera's
  // view and false puts it back.
  WorkbenchManger::CameraCullingMask({37}, true);
  EXPECT_EQ(camera->culling_mask, ~(1 << 5));
  WorkbenchManger::CameraCullingMask({}, false);
  EXPECT_EQ(camera->culling_mask, ~(1 << 5));
  WorkbenchManger::CameraCullingMask({5}, false);
  EXPECT_EQ(camera->culling_mask, -1);

  UiText& text = SceneObject::Create("Text").AddComponent<UiText>();
  WorkbenchManger::SetTextAlignment(&text, 6);
  EXPECT_EQ(text.alignment, TextAlignment::BottomLeft);
  // A value of 9 is refused with one error, and the text keeps the alignment it had.
  WorkbenchManger::SetTextAlignment(&text, 9);
  EXPECT_EQ(text.alignment, TextAlignment::BottomLeft);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("WorkbenchManger SetTextAlignment")));
  // This call, the tips without an open view and the unknown bench at the end pass if they simply
  // return.
  WorkbenchManger::SetTextAlignment(nullptr, 4);
  WorkbenchManger::ReloadTipsUIData({1}, {&text.Object()}, {1, 1}, "", "", "");
  EXPECT_FALSE(WorkbenchManger::ExitWorkbench({}));
  WorkbenchManger::OrderFinishedGetBoxState("nobody");
}

}  // namespace
}  // namespace qx
