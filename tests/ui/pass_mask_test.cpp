#include "camera_input/input/input_receivers.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/input/input.h"
#include "tests/support/engine_test.h"
#include "ui/mask/pass_click_event.h"

namespace qx {
namespace {

// Four widgets in a row under a mask: a toggle of the inventory's grid, another button, an attack button
// and a toggle that a plate covers.
class PassMaskTest : public EngineTest {
 protected:
  PassMaskTest() {
    Button("GridSelectToggle", {-200, 0});
    Button("Other", {0, 0});
    ReceiverPassEvent& receiver = Button("Attack", {200, 0}).AddComponent<ReceiverPassEvent>();
    receiver.GroupType = PassEventGroupIDType::AttackBtn;
    receiver.OnFieldsChanged();
    Button("GridSelectToggle", {400, 0});
    Widget("Plate", {400, 0});
    SceneObject& cover = Widget("Mask", {});
    cover.AddComponent<UiGroup>();
    mask_ = &cover.AddComponent<PassClickEventMask>();
    mask_->SetCurrentClickCallBack([this] { heard_ += "current "; });
    mask_->SetBlankClickCallBack([this] { heard_ += "blank "; });
    mask_->SetCurrentPassDownCallBack([this] { heard_ += "down "; });
    mask_->SetBlankPassDownCallBack([this] { heard_ += "blank-down "; });
  }

  SceneObject& Widget(std::string name, Vector2 at) {
    SceneObject& object = SceneObject::Create(std::move(name), canvas_.Object());
    object.AddComponent<UiRect>().SetAnchoredPosition(at);
    object.AddComponent<UiImage>();
    return object;
  }
  SceneObject& Button(std::string name, Vector2 at) {
    SceneObject& object = Widget(name, at);
    object.AddComponent<UiButton>().on_click.Add([this, name] { heard_ += name + " "; });
    return object;
  }
  std::string Tap(Vector2 at) {
    Input::InjectTouch(0, kMiddle + at, true);
    Step();
    Input::InjectTouch(0, kMiddle + at, false);
    Step();
    return std::exchange(heard_, {});
  }

  const Vector2 kMiddle{640, 360};
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  PassClickEventMask* mask_ = nullptr;
  std::string heard_;
};

TEST_F(PassMaskTest, ClicksReachOnlyTheWidgetsThatAreLetThrough) {
  EXPECT_THAT(mask_->Object().GetComponent<UiRect>()->Size(), IsNear(Vector2(1330, 770)));
  EXPECT_EQ(Tap({-200, 0}), "down current GridSelectToggle ");
  EXPECT_EQ(Tap({0, 0}), "down blank-down current blank ");
  EXPECT_EQ(Tap({200, 0}), "down blank-down current blank ");
  EXPECT_EQ(Tap({400, 0}), "down blank-down current blank ");
  EXPECT_EQ(Tap({0, 300}), "down blank-down current blank ");

  mask_->PassObjGroupTypeArr = {PassEventGroupIDType::SkillBtn, PassEventGroupIDType::AttackBtn};
  EXPECT_EQ(Tap({200, 0}), "down current Attack ");
  canvas_.Object().Find("Attack")->SetActive(false);
  EXPECT_FALSE(
      PassEventManager::CheckIsPassEvent(PassEventGroupIDType::AttackBtn, canvas_.Object().Find("Attack")));

  mask_->IsPassSpecificName = false;
  EXPECT_EQ(Tap({0, 0}), "down current Other ");
}

TEST_F(PassMaskTest, ScriptsChooseWhatGoesThrough) {
  RunScript(R"(
    local mask = SceneObject.FindInScenes("Mask"):GetComponent(PassClickEventMask)
    mask:SetPassObjName({"Other"})
    mask.PassObjGroupTypeArr = {PassEventGroupIDType.AttackBtn})");
  EXPECT_EQ(Tap({-200, 0}), "down blank-down current blank ");
  EXPECT_EQ(Tap({0, 0}), "down current Other ");
  EXPECT_EQ(Tap({200, 0}), "down current Attack ");
}

TEST_F(PassMaskTest, ReceiversAreListedOnce) {
  SceneObject& attack = *canvas_.Object().Find("Attack");
  PassEventManager::RegisterReceiverPassEvent(PassEventGroupIDType::AttackBtn, attack);
  PassEventManager::UnRegisterReceiverPassEvent(PassEventGroupIDType::AttackBtn, attack);
  EXPECT_FALSE(PassEventManager::CheckIsPassEvent(PassEventGroupIDType::AttackBtn, attack));
  PassEventManager::UnRegisterReceiverPassEvent(PassEventGroupIDType::Reserved3, attack);
  EXPECT_FALSE(PassEventManager::CheckIsPassEvent(PassEventGroupIDType::Reserved3, nullptr));
}

TEST_F(PassMaskTest, SteeringStopsPressesButNotClicks) {
  mask_->IsFilterJoystickMove = true;
  ArenaInputEventState::JoystickMoveState = ArenaInputEventStateType::InputMoving;
  EXPECT_EQ(Tap({-200, 0}), "current GridSelectToggle ");
}

TEST_F(PassMaskTest, DragsThatStartOverTheListScrollIt) {
  SceneObject& list = Widget("List", {0, -250});
  list.GetComponent<UiRect>()->SetSize({300, 100});
  SceneObject& content = SceneObject::Create("Content", list);
  UiScrollArea& area = list.AddComponent<UiScrollArea>();
  area.content = &content.AddComponent<UiRect>();
  area.content->SetSize({900, 100});
  area.vertical = false;
  list.SetSiblingIndex(0);  // Under the mask.
  mask_->SetExecuteScrollObj(list);

  const auto drag = [&](Vector2 from, Vector2 to) {
    for (int i = 0; i <= 4; ++i) {
      Input::InjectTouch(0, kMiddle + glm::mix(from, to, i / 4.0f), true);
      Step();
    }
    Step(6);  // The finger rests before it lifts, so that the list is not flicked.
    Input::InjectTouch(0, kMiddle + to, false);
    Step();
  };
  drag({0, -100}, {-100, -250});
  EXPECT_FLOAT_EQ(area.content->AnchoredPosition().x, 0);
  drag({100, -250}, {0, -250});
  EXPECT_FLOAT_EQ(area.content->AnchoredPosition().x, -100);
  EXPECT_TRUE(mask_->Object().GetComponent<UiGroup>()->blocks_pointer);

  // Drawn at half size, the list covers 150 by 50 pixels: a drag that starts beside them is not its own.
  canvas_.reference_size = {2560, 1440};
  Step();
  drag({100, -125}, {0, -125});
  EXPECT_FLOAT_EQ(area.content->AnchoredPosition().x, -100);
  drag({50, -125}, {0, -125});
  EXPECT_LT(area.content->AnchoredPosition().x, -100);
}

}  // namespace
}  // namespace qx
