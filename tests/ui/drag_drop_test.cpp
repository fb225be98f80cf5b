#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"
#include "tests/support/engine_test.h"
#include "ui/drag_drop/backpack_drag_item.h"

namespace qx {
namespace {

// A list of three grid cells, the first two holding items 11 and 12, and a discard area beside it.
class DragDropTest : public EngineTest {
 protected:
  DragDropTest() {
    UiRect& list = list_.AddComponent<UiRect>();
    list.SetSize({600, 200});
    list.SetAnchoredPosition({-100, 0});
    list_.AddComponent<UiImage>();
    list_.AddComponent<UiMask>();
    SceneObject& content = SceneObject::Create("Content", list_);
    area_.content = &content.AddComponent<UiRect>();
    area_.content->SetSize({1200, 200});
    area_.vertical = false;
    for (int i = 0; i < 3; ++i) {
      SceneObject& cell = Widget(fmt::format("Cell{}", i), content, {-200.0f + 200 * i, 0}, 150);
      cell.AddComponent<BackPackGridDragItem>().Init(1, i);
      if (i < 2) slots_.push_back(&Slot(cell, 11 + i));
    }
    Widget("Bin", canvas_.Object(), {400, 0}, 100).AddComponent<BackPackDiscard>();
    SceneObject& binned_cell = Widget("BinCell", canvas_.Object(), {400, -200}, 150);
    binned_cell.AddComponent<BackPackGridDragItem>().Init(2, 7);
    Widget("Bin", binned_cell, {}, 100).AddComponent<BackPackDiscard>();
  }

  SceneObject& Widget(std::string name, SceneObject& parent, Vector2 at, float size) {
    SceneObject& object = SceneObject::Create(std::move(name), parent);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.SetSize({size, size});
    rect.SetAnchoredPosition(at);
    object.AddComponent<UiImage>();
    return object;
  }

  BackPackDragItem& Slot(SceneObject& cell, uint64_t id) {
    BackPackDragItem& slot = Widget("Slot", cell, {10, 0}, 120).AddComponent<BackPackDragItem>();
    slot.Init(1, id, 0.3f, 0.666f, true);
    slot.SetExecuteEventObj(list_);
    const auto note = [this](const char* what) {
      return
          [this, what](int module, uint64_t item) { heard_ += fmt::format("{} {}/{} ", what, module, item); };
    };
    slot.SetBackPackItemClick([this](int module, uint64_t item, bool mask) {
      heard_ += fmt::format("click {}/{}{} ", module, item, mask ? " mask" : "");
    });
    slot.SetBackPackItemDoubleClick(note("double"));
    slot.SetOnBackPackItemBeginDragCallBack(note("begin"));
    slot.SetOnBackPackItemEndDragCallBack(note("end"));
    slot.SetBackPackItemMoveEmpty(note("empty"));
    slot.SetOnBackPackDiscardCallBack(note("discard"));
    slot.SetBackPackItemExchange([this](int, uint64_t item, int, uint64_t other) {
      heard_ += fmt::format("exchange {}-{} ", item, other);
    });
    slot.SetBackPackItemGrid([this](int, uint64_t item, int module, int cell) {
      heard_ += fmt::format("grid {}-{}/{} ", item, module, cell);
    });
    slot.SetOnCloneBackPackItemEndDrag([this](Handle<SceneObject> clone, int, uint64_t) {
      heard_ += fmt::format("clone-end {} ", clone->Name());
    });
    return slot;
  }

  std::string Heard() { return std::exchange(heard_, {}); }
  void Touch(Vector2 at, bool down, int frames = 1) {
    Input::InjectTouch(2, kMiddle + at, down);
    Step(frames);
  }
  // Holds the first item for `seconds`, then carries it to `to`.
  void Carry(double seconds, Vector2 to) {
    const Vector2 from = {-300, 0};
    Touch(from, true, static_cast<int>(seconds / kFrame));
    for (int i = 1; i <= 4; ++i) Touch(glm::mix(from, to, i / 4.0f), true);
    Touch(to, true, kRest);  // The finger rests before it lifts, so that the list is not flicked.
    Touch(to, false);
  }
  int ObjectsNamed(std::string_view name) {
    int count = 0;
    canvas_.Object().Walk(Inactive::Include, [&](SceneObject& object) {
      count += object.Name() == name;
      return true;
    });
    return count;
  }

  static constexpr int kRest = 6;  // Frames, longer than a flick is measured over.
  const Vector2 kMiddle{640, 360};
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  SceneObject& list_ = SceneObject::Create("List", canvas_.Object());
  UiScrollArea& area_ = list_.AddComponent<UiScrollArea>();
  std::vector<BackPackDragItem*> slots_;
  std::string heard_;
};

TEST_F(DragDropTest, TapsAreToldFromDoubleTaps) {
  Touch({-300, 0}, true);
  Touch({-300, 0}, false, 14);
  EXPECT_EQ(Heard(), "");
  Step(2);
  EXPECT_EQ(Heard(), "click 1/11 ");

  Touch({-300, 0}, true);
  Touch({-300, 0}, false, 5);
  Touch({-300, 0}, true);
  Touch({-300, 0}, false, 12);
  EXPECT_EQ(Heard(), "");
  Step(3);
  EXPECT_EQ(Heard(), "double 1/11 ");
}

TEST_F(DragDropTest, AHeldItemShowsItsProgressAndIsPickedUp) {
  SceneObject& progress = SceneObject::Create("Progress", canvas_.Object());
  progress.SetActive(false);
  slots_[0]->TouchProgressObj = progress;
  slots_[0]->TouchProgressValueImage = &progress.AddComponent<UiImage>();
  slots_[0]->TouchProgressValueImage->hit_target = false;
  Touch({-300, 0}, true, 25);
  EXPECT_TRUE(progress.IsActiveSelf());
  EXPECT_NEAR(slots_[0]->TouchProgressValueImage->fill_amount, 0.5f / 0.666f, 1e-3f);
  EXPECT_EQ(Heard(), "");
  Touch({-300, 0}, true, 9);
  EXPECT_EQ(Heard(), "begin 1/11 ");
  EXPECT_EQ(ObjectsNamed("Slot_clone"), 1);
  Touch({-300, 0}, false);
  EXPECT_FALSE(progress.IsActiveSelf());
  EXPECT_EQ(Heard(), "end 1/11 clone-end Slot_clone end 1/11 ");
}

TEST_F(DragDropTest, DropsAreToldByWhatLiesBelow) {
  const struct {
    Vector2 to;
    const char* heard;
  } cases[] = {{{-100, 0}, "exchange 11-12 "},
               {{100, 0}, "grid 11-1/2 "},
               {{400, 0}, "discard 1/11 "},
               {{400, -200}, "grid 11-2/7 "},
               {{0, 300}, "empty 1/11 "}};
  for (const auto& [to, heard] : cases) {
    Carry(0.7, to);
    EXPECT_THAT(Heard(), HasSubstr(heard)) << heard;
    EXPECT_EQ(ObjectsNamed("Slot_clone"), 1);
    EXPECT_EQ(BackPackDragItemManager::Instance().IdleCount(1), 1u);
  }
  // The slot never left its place in its cell.
  EXPECT_EQ(slots_[0]->Object().Parent()->Name(), "Cell0");
  EXPECT_THAT(slots_[0]->Object().LocalPosition(), IsNear(Vector3(10, 0, 0)));
}

TEST_F(DragDropTest, AnEarlyDragScrollsTheList) {
  Carry(0.2, {-100, 0});
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().x, 200);
  EXPECT_EQ(Heard(), "");
  Carry(0.2, {-100, 0});
  EXPECT_EQ(ObjectsNamed("Slot_clone"), 0);
}

TEST_F(DragDropTest, LosingFocusEndsADrag) {
  Touch({-300, 0}, true, 35);
  for (int i = 1; i <= 3; ++i) Touch({-300.0f + 30 * i, 0}, true);
  Heard();
  FrameLoop::Focus(false);
  EXPECT_EQ(Heard(), "clone-end Slot_clone end 1/11 ");
  EXPECT_EQ(BackPackDragItemManager::Instance().IdleCount(1), 1u);
  FrameLoop::Focus(true);
  Touch({0, 300}, false);
  EXPECT_EQ(BackPackDragItemManager::Instance().IdleCount(1), 1u);
}

TEST_F(DragDropTest, ACloneThatWentWithItsPanelIsReplaced) {
  Carry(0.7, {100, 0});
  canvas_.Object().Find("Slot_clone")->DestroyNow();
  Heard();
  Carry(0.7, {100, 0});
  EXPECT_EQ(Heard(), "begin 1/11 grid 11-1/2 clone-end Slot_clone end 1/11 ");
  EXPECT_EQ(ObjectsNamed("Slot_clone"), 1);
}

TEST_F(DragDropTest, ScriptsHearOfTheirItems) {
  RunScript(R"(
    local slot = SceneObject.FindInScenes("Canvas"):GetComponentInChildren(BackPackDragItem)
    slot:Init(3, UInt64.New("18446744073709551615"), 0.3, 0.666, false)
    slot:SetBackPackItemClick(function(module, item, mask) seen = module .. " " .. tostring(item) .. " " .. tostring(mask) end)
    slot:SendBackPackClickCallBack(true)
    count = BackPackDragItemManager.Instance:GetDragItem(slot) and 1 or 0)");
  EXPECT_EQ(RunScript("return seen").ToText(), "3 18446744073709551615 true");
  EXPECT_EQ(RunScript("return count").ToText(), "1");
}

TEST_F(DragDropTest, AMaskFindsTheItemBelowIt) {
  SceneObject& cover = Widget("Mask", canvas_.Object(), {}, 2000);
  BackPackMask& mask = cover.AddComponent<BackPackMask>();
  Step();
  PointerEvent event;
  event.position = kMiddle + Vector2(-300, 0);
  event.hit = UiEvents::Hit(event.position);
  EXPECT_TRUE(mask.IsClickBackPackItem(event));
  EXPECT_EQ(Heard(), "click 1/11 mask ");
  mask.SetIsShield(false);
  EXPECT_FALSE(mask.IsClickBackPackItem(event));
}

}  // namespace
}  // namespace qx
