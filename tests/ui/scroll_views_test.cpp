/*
 * Drives the scroll views with simulated touches, slides and direct calls, and checks which cells
 * they fill and where the content comes to rest. The fixture builds a canvas, a list and a scroll
 * area; MakeList adds the content, a cell and the view under test, after which a test calls Init
 * and then ShowList. Most callbacks append to one string, heard_, which Heard() hands over and
 * empties, so the order of the calls is checked along with their arguments. Slides, flicks and
 * range reports advance with Step. The expected positions follow from the sizes of the cells,
 * which are mostly 100.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/graphics/graphics.h"
#include "engine/input/input.h"
#include "tests/support/engine_test.h"
#include "ui/scroll/circle_scroll_view.h"
#include "ui/scroll/expand_scroll_view.h"

namespace qx {
namespace {

class ScrollViewTest : public EngineTest {
 protected:
  // A list of 300 by 250 in the middle of the screen, with a cell of 300 by 100.
  template <class View = UICircularScrollView>
  View& MakeList(e_Direction direction = e_Direction::Vertical) {
    list_.AddComponent<UiRect>().SetSize({300, 250});
    list_.AddComponent<UiMask>();
    list_.AddComponent<UiImage>().color = kBlack;
    SceneObject& content = SceneObject::Create("Content", list_);
    area_.content = &content.AddComponent<UiRect>();
    // Anchored at the top left corner, the content has y 0 at the start of a list and a growing y
    // as it scrolls down. In a horizontal list its x falls below 0 instead.
    area_.content->SetAnchors({0, 1}, {0, 1});
    area_.content->SetSize({300, 250});
    SceneObject& cell = SceneObject::Create("Cell", content);
    UiRect& rect = cell.AddComponent<UiRect>();
    rect.SetAnchors({0, 1}, {0, 1});
    // In a horizontal list a cell is 100 wide, so three of them span the list's 300.
    rect.SetSize({direction == e_Direction::Vertical ? 300.0f : 100.0f, 100});
    cell.AddComponent<UiImage>();
    // The view comes last, when the scroll area already has its content and the content its cell.
    View& view = list_.AddComponent<View>();
    view.m_Direction = direction;
    return view;
  }
  // Cells are named from 0 while items count from 1, so filling the first item is noted as "fill
  // 0:1 ". The text is captured by value because the callback outlives this call.
  ScrollCellCallback Note(std::string what) {
    return [this, what](Handle<SceneObject> cell, int index) {
      heard_ += fmt::format("{} {}:{} ", what, cell->Name(), index);
    };
  }
  // Leaves the log empty, so each check covers just the calls made since the one before.
  std::string Heard() { return std::exchange(heard_, {}); }
  // Unless it flicks, the finger rests before it lifts, for longer than a flick's speed is measured over.
  void Drag(Vector2 from, Vector2 by, int steps = 4, bool flick = false) {
    // Runs to `steps` inclusive: the first touch lands without moving and the last has gone the
    // whole way. A drag of 150 in four steps passes 0, 37.5, 75, 112.5 and 150.
    for (int i = 0; i <= steps; ++i) {
      Input::InjectTouch(1, kMiddle + from + by * (static_cast<float>(i) / steps), true);
      Step();
    }
    if (!flick) Step(6);
    Input::InjectTouch(1, kMiddle + from + by, false);
    Step();
  }
  // Counts the active direct children of the content, which in a grouped list takes in the headers
  // as well as the items.
  int ActiveCells() {
    int count = 0;
    for (const SceneObject* child : area_.content->Object().Children()) count += child->IsActiveSelf();
    return count;
  }

  const Vector2 kMiddle{640, 360};
  // Members are built in the order they are declared: the list needs the canvas as its parent, and
  // the scroll area needs the list.
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  SceneObject& list_ = SceneObject::Create("List", canvas_.Object());
  UiScrollArea& area_ = list_.AddComponent<UiScrollArea>();
  std::string heard_;
};

TEST_F(ScrollViewTest, OnlyTheCellsInViewHoldObjects) {
  UICircularScrollView& view = MakeList();
  view.Init(Note("fill"), nullptr);
  view.SetOnItemHideCallBack(Note("hide"));
  view.SetOnShowIndexChangeCallBack(
      [this](int first, int last) { heard_ += fmt::format("range {}-{} ", first, last); });
  view.ShowList(1000);
  Step();
  // A view of 250 shows two whole cells and half of the third. The range is reported after the
  // fills.
  EXPECT_EQ(Heard(), "fill 0:1 fill 1:2 fill 2:3 range 1-3 ");
  EXPECT_FLOAT_EQ(area_.content->Size().y, 100000);

  Drag({0, 0}, {0, 150});
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, 150);
  // The moves of 37.5 explain the order. At 75 the view ends at 325 and item 4 comes in; at 112.5
  // item 1, which ends at 100, has left; at 150 the view ends at 400, just where item 5 begins,
  // and a cell touching the edge counts as in view.
  EXPECT_EQ(Heard(), "fill 3:4 range 1-4 hide 0:1 range 2-4 fill 4:5 range 2-5 ");
  EXPECT_EQ(ActiveCells(), 4);
  // Index 3 holds item 4, and the object carries the index as its name.
  EXPECT_EQ(view.CellInfos()[3].obj->Name(), "3");

  // A drag never takes the content past its start.
  Drag({0, 0}, {0, -400});
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, 0);
  EXPECT_EQ(ActiveCells(), 3);
}

TEST_F(ScrollViewTest, AFlickCarriesTheListOnUntilItSlowsToRestOrMeetsItsStart) {
  UICircularScrollView& view = MakeList();
  view.Init(nullptr, nullptr);
  view.ShowList(1000);
  Step();
  // The last argument lifts the finger straight after the last move, so the speed of the drag is
  // kept.
  Drag({0, 0}, {0, 150}, 4, true);
  EXPECT_GT(area_.Velocity().y, 0);
  Step(300);
  EXPECT_EQ(area_.Velocity(), Vector2(0));
  const float rest = area_.content->AnchoredPosition().y;
  EXPECT_GT(rest, 450) << "three times as far as the drag";
  Step(10);
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, rest);
  // The cells followed the list.
  EXPECT_FALSE(view.CellInfos()[0].obj);
  // The first cell that starts below the top of the view. At a rest of 460 that is index 5, which
  // spans 500 to 600 inside a view of 460 to 710.
  EXPECT_TRUE(view.CellInfos()[static_cast<int>(rest / 100) + 1].obj);

  // A flick back runs into the start, and stops there.
  Drag({0, 0}, {0, -300}, 4, true);
  Step(300);
  EXPECT_NEAR(area_.content->AnchoredPosition().y, 0, 0.01f);
  EXPECT_EQ(area_.Velocity(), Vector2(0));
  EXPECT_TRUE(view.CellInfos()[0].obj);
}

TEST_F(ScrollViewTest, AListThatFitsCannotBeDragged) {
  UICircularScrollView& view = MakeList();
  view.Init(Note("fill"), nullptr);
  view.SetOnShowIndexChangeCallBack(
      [this](int first, int last) { heard_ += fmt::format("range {}-{} ", first, last); });
  view.ShowList(0);
  Step(2);
  // An empty list still reports a range once. With no cell in view its first is the largest int
  // and its last is 0, so first is greater than last.
  EXPECT_EQ(Heard(), "range 2147483647-0 ");
  // The content never gets shorter than the view, though there are no cells to fill it.
  EXPECT_FLOAT_EQ(area_.content->Size().y, 250);
  EXPECT_FALSE(area_.vertical);

  view.ShowList(2);
  Drag({0, 0}, {0, 100});
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, 0);
  // Two cells take 200 of 250, so the drag moves nothing and causes no further fill or range
  // report.
  EXPECT_EQ(Heard(), "fill 0:1 fill 1:2 range 1-2 ");
}

TEST_F(ScrollViewTest, RefreshingKeepsThePlace) {
  UICircularScrollView& view = MakeList();
  view.Init(Note("fill"), nullptr);
  view.ShowList(10);
  Drag({0, 0}, {0, 150});
  // Drops the calls noted during ShowList and the drag, leaving those of the refresh to be
  // checked.
  Heard();
  view.RefreshList(20);
  // At 150 the view spans 150 to 400, which takes in items 2 to 5. They are all filled again, as
  // their data may have changed, and the content stays put.
  EXPECT_EQ(Heard(), "fill 1:2 fill 2:3 fill 3:4 fill 4:5 ");
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, 150);
  view.RefreshList(2);
  // The place is still past item 1, which ends at 100, so of the two items left just the second is
  // in view.
  EXPECT_EQ(Heard(), "fill 1:2 ");
  EXPECT_EQ(ActiveCells(), 1);
  // Unlike a refresh, ShowList goes back to the start.
  view.ShowList(3);
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, 0);
}

TEST_F(ScrollViewTest, SlidesAndScrollsOnItsOwn) {
  UICircularScrollView& view = MakeList();
  view.Init(nullptr, nullptr);
  // This callback assigns instead of appending, so Heard() gives the latest range alone.
  view.SetOnShowIndexChangeCallBack(
      [this](int first, int last) { heard_ = fmt::format("{}-{}", first, last); });
  view.ShowList(20);
  view.SlideToLocation(5);
  Step(100);
  // Item 5 has four cells before it, so it reaches the top at 4 * 100.
  EXPECT_NEAR(area_.content->AnchoredPosition().y, 400, 1);
  // At 400 the view ends at 650. Item 4 ends right at the top edge and still counts, and item 7
  // starts at 600.
  EXPECT_EQ(Heard(), "4-7");
  EXPECT_TRUE(area_.vertical);

  view.SlideToLocation(100);  // As far as a view's length from the end.
  Step(150);
  // Two whole cells fit in 250, so the furthest slide goes to (20 - 2) * 100.
  EXPECT_NEAR(area_.content->AnchoredPosition().y, 1800, 1);

  view.ShowList(20);
  view.SetDurationSlideSpeed(100);
  // The list cannot be dragged while it scrolls on its own; a speed of 0 ends that and gives
  // dragging back.
  EXPECT_FALSE(area_.vertical);
  Step(50);
  // Fifty steps at 100 a second cover 100, so a step lasts 0.02 s. The other counts of steps can
  // be read the same way.
  EXPECT_NEAR(area_.content->AnchoredPosition().y, 100, 0.1f);
  view.SetDurationSlideSpeed(0);
  EXPECT_TRUE(area_.vertical);
}

TEST_F(ScrollViewTest, ArrowsShowWhereItemsAreHidden) {
  UICircularScrollView& view = MakeList();
  SceneObject &first = SceneObject::Create("First", canvas_.Object()),
              &end = SceneObject::Create("End", canvas_.Object());
  view.m_PointingFirstArrow = first;
  view.m_PointingEndArrow = end;
  view.Init(nullptr, nullptr);
  // Prints the two states without a space, the first arrow before the end arrow.
  const auto shown = [&] { return fmt::format("{}{}", first.IsActiveSelf(), end.IsActiveSelf()); };
  view.ShowList(2);
  EXPECT_EQ(shown(), "falsefalse");
  view.ShowList(20);
  EXPECT_EQ(shown(), "falsetrue");
  view.SlideToLocationNoTop(10);
  Step(100);
  EXPECT_EQ(shown(), "truetrue");
  view.SlideToLocationNoTop(20);
  Step(150);
  EXPECT_EQ(shown(), "truefalse");
}

TEST_F(ScrollViewTest, GridsLayOutLinesOfCells) {
  UICircularScrollView& view = MakeList();
  view.Init(Note("fill"), nullptr);
  view.ShowList(7);
  view.SetRowCount(0);
  // A count of 0 is raised to 1, since the index of an item is divided by it to find its line.
  EXPECT_EQ(view.m_Row, 1);
  Heard();
  view.SetRowCount(3);
  // Changing the count lays the list out again and refills it without another ShowList. Seven
  // items now take three lines, the last of which starts at 200, so all of them are in view.
  EXPECT_EQ(Heard(), "fill 0:1 fill 1:2 fill 2:3 fill 3:4 fill 4:5 fill 5:6 fill 6:7 ");
  EXPECT_FLOAT_EQ(area_.content->Size().y, 300);
  EXPECT_THAT(view.CellInfos()[5].pos, IsNear(Vector3(600, -100, 0)));
  EXPECT_THAT(view.CellInfos()[5].obj->LocalPosition(), IsNear(Vector3(600, -100, 0)));

  // Twenty items make seven lines, of which two fit: a slide goes no further than line 5.
  view.SetRowCount(1);
  view.SetRowCount(3);
  view.ShowList(20);
  view.SlideToLocation(100);
  Step(150);
  EXPECT_NEAR(area_.content->AnchoredPosition().y, 500, 1);
  view.SlideToLocation(8);
  Step(150);
  // Item 8 has index 7, and 7 / 3 puts it on the line that starts at 200.
  EXPECT_NEAR(area_.content->AnchoredPosition().y, 200, 1);
}

TEST_F(ScrollViewTest, HorizontalListsRunRightwards) {
  UICircularScrollView& view = MakeList(e_Direction::Horizontal);
  SceneObject &first = SceneObject::Create("First", canvas_.Object()),
              &end = SceneObject::Create("End", canvas_.Object());
  view.m_PointingFirstArrow = first;
  view.m_PointingEndArrow = end;
  view.Init(Note("fill"), nullptr);
  view.ShowList(10);
  // Three cells span the width, and the fourth is filled too because it starts right at the edge,
  // at 300.
  EXPECT_EQ(Heard(), "fill 0:1 fill 1:2 fill 2:3 fill 3:4 ");
  EXPECT_FLOAT_EQ(area_.content->Size().x, 1000);
  Drag({0, 0}, {-150, 0});
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().x, -150);
  EXPECT_EQ(Heard(), "fill 4:5 ");
  // The content can travel its length less the view's, 1000 - 300 = 700.
  EXPECT_NEAR(area_.HorizontalNormalizedPosition(), 150.0f / 700, 1e-4f);
  EXPECT_TRUE(first.IsActiveSelf() && end.IsActiveSelf());
  // The area's position runs from 0 at the left end: the first arrow shows there, the end arrow at the
  // right end.
  view.ShowList(10);
  Step();
  EXPECT_TRUE(first.IsActiveSelf());
  EXPECT_FALSE(end.IsActiveSelf());

  // Slides and auto-scrolls move the content leftwards.
  view.SlideToLocation(4);
  Step(150);
  EXPECT_NEAR(area_.content->AnchoredPosition().x, -300, 1);
  view.SlideToLocation(100);
  Step(150);
  // Three cells fit exactly, so the furthest slide is (10 - 3) * 100, the true end of the content.
  EXPECT_NEAR(area_.content->AnchoredPosition().x, -700, 1);
  EXPECT_FALSE(first.IsActiveSelf());
  EXPECT_TRUE(end.IsActiveSelf());
  const float at = area_.content->AnchoredPosition().x;
  view.SetDurationSlideSpeed(-100);
  Step(50);
  // A negative speed runs back towards the start, which for a horizontal list raises x: 50 steps
  // bring it up by 100. The positive speed below then takes off 50 in 25 steps.
  EXPECT_NEAR(area_.content->AnchoredPosition().x, at + 100, 0.1f);
  view.SetDurationSlideSpeed(100);
  Step(25);
  EXPECT_NEAR(area_.content->AnchoredPosition().x, at + 50, 0.1f);
}

TEST_F(ScrollViewTest, ScriptsFillTheList) {
  MakeList();
  RunScript(R"(
    local view = SceneObject.FindInScenes("List"):GetComponent(CircularScrollView.UICircularScrollView)
    filled = ""
    view:Init(function(cell, index) filled = filled .. cell.name .. "=" .. index .. " " end, nil)
    view.m_Spacing = 25
    view:ShowList("7")
    view:ShowList(7)
    view:UpdateCell(2)
    view:UpdateCell(9))");
  // With a spacing of 25 the cells start at 0, 125 and 250, the third touching the bottom edge.
  // UpdateCell(2) fills item 2 once more, and UpdateCell(9), past the seven items, adds nothing.
  EXPECT_EQ(RunScript("return filled").ToText(), "0=1 1=2 2=3 1=2 ");
}

TEST_F(ScrollViewTest, TheViewportClipsItsContent) {
  UICircularScrollView& view = MakeList();
  view.Init(nullptr, nullptr);
  view.ShowList(5);
  area_.SetVerticalNormalizedPosition(0);
  // Position 0 is the bottom of a vertical list and 1 its top. Five cells take 500, of which 250
  // are out of view.
  EXPECT_FLOAT_EQ(area_.content->AnchoredPosition().y, 250);
  EXPECT_FLOAT_EQ(area_.VerticalNormalizedPosition(), 0);
  area_.SetVerticalNormalizedPosition(1);
  Step();
  // The third cell reaches 50 pixels below the list, which ends at y 235.
  const Image picture = Graphics::Capture();
  // Unclipped, the third cell would span y 285 down to 185. Both points lie within that, so the
  // difference between them is the work of the mask.
  EXPECT_EQ(picture.At(640, 240).r, 255);
  EXPECT_EQ(picture.At(640, 220).r, 0);
}

class ExpandViewTest : public ScrollViewTest {
 protected:
  ExpandCircularScrollView& MakeGroups() {
    ExpandCircularScrollView& view = MakeList<ExpandCircularScrollView>();
    // Tall enough to keep all the groups of these tests in view at once, so that every fill can be
    // listed.
    list_.GetComponent<UiRect>()->SetSize({300, 1000});
    SceneObject& header = SceneObject::Create("Button", area_.content->Object());
    UiRect& rect = header.AddComponent<UiRect>();
    rect.SetAnchors({0, 1}, {0, 1});
    // With the pivot in the top left corner, the header's position is that of its top edge.
    rect.SetPivot({0, 1});
    rect.SetSize({300, 50});
    header.AddComponent<UiImage>();
    header.AddComponent<UiButton>();
    SceneObject::Create("background", header).AddComponent<UiRect>().SetSize({300, 50});
    view.m_IsExpand = true;
    // The fill callback runs for items and for headers. A header comes with no cell, noted as "-",
    // and with the item number -1.
    view.InitViewButton(
        [this](Handle<SceneObject> header, Handle<SceneObject> cell, int group, int item) {
          heard_ += fmt::format("{}/{}:{},{} ", header->Name(), cell ? cell->Name() : "-", group, item);
        },
        nullptr,
        [this](int group, bool open, Handle<SceneObject>) {
          heard_ += fmt::format("[{} {}] ", group, open);
        });
    return view;
  }
  // Headers are named from 0 while the callbacks count groups from 1, so HeaderY(1) belongs to the
  // second group.
  float HeaderY(int group) { return area_.content->Object().Find(std::to_string(group))->LocalPosition().y; }
};

TEST_F(ExpandViewTest, GroupsOpenAndCloseUnderTheirHeaders) {
  ExpandCircularScrollView& view = MakeGroups();
  view.ShowList("3|0|5");
  // The text gives the number of items of each group. A group's items are filled before its
  // header, and its open state follows last; the empty group has just the latter two.
  EXPECT_EQ(Heard(),
            "0/0-0:1,1 0/0-1:1,2 0/0-2:1,3 0/-:1,-1 [1 true] 1/-:2,-1 [2 true] "
            "2/2-0:3,1 2/2-1:3,2 2/2-2:3,3 2/2-3:3,4 2/2-4:3,5 2/-:3,-1 [3 true] ");
  // Three headers of 50 and eight items of 100.
  EXPECT_FLOAT_EQ(area_.content->Size().y, 950);
  // Below the first header and its three items: 50 + 3 * 100.
  EXPECT_FLOAT_EQ(HeaderY(1), -350);
  // The third header starts at 400, below the second, which has no items. Its own items start at
  // 450, and the fifth is 400 further down.
  EXPECT_THAT(area_.content->Object().Find("2-4")->LocalPosition(), IsNear(Vector3(0, -850, 0)));

  view.OnClickExpand(1);
  // Closing a group reports its header and its new state, and the second header moves up to 50.
  EXPECT_EQ(Heard(), "0/-:1,-1 [1 false] ");
  EXPECT_FLOAT_EQ(HeaderY(1), -50);
  EXPECT_FLOAT_EQ(area_.content->Size().y, 650);
  // Three headers, and the five items of the third group.
  EXPECT_EQ(ActiveCells(), 3 + 5);

  // The same count of groups keeps their states; another count starts them all open again.
  view.ShowList("1|2|1");
  EXPECT_EQ(Heard(), "0/-:1,-1 [1 false] 1/1-0:2,1 1/1-1:2,2 1/-:2,-1 [2 true] 2/2-0:3,1 2/-:3,-1 [3 true] ");
  view.ShowList("1");
  EXPECT_EQ(Heard(), "0/0-0:1,1 0/-:1,-1 [1 true] ");
  EXPECT_THROW(view.ShowList("1|x"), Error);
}

TEST_F(ExpandViewTest, HeaderTapsCanBeSwitchedOff) {
  ExpandCircularScrollView& view = MakeGroups();
  view.ShowList("2|2");
  const Handle<UiButton> header = area_.content->Object().Find("0")->GetComponent<UiButton>();
  // Runs the header's own click handler, as a tap would. The group closes, and the next header
  // moves up to right below it.
  header->on_click();
  EXPECT_FLOAT_EQ(HeaderY(1), -50);
  view.SetClickExpandEnable(false);
  header->on_click();
  EXPECT_FLOAT_EQ(HeaderY(1), -50);
  view.SetButtonExpandState(1, true);
  // The switch stops taps but not calls from code: the group opens again, and the next header goes
  // to 50 + 2 * 100.
  EXPECT_FLOAT_EQ(HeaderY(1), -250);
  // There is no group 9; the call has to leave without an error.
  view.SetButtonExpandState(9, true);
}

TEST_F(ExpandViewTest, ScriptsShowGroups) {
  MakeGroups();
  RunScript(R"(
    local view = SceneObject.FindInScenes("List"):GetComponent(CircularScrollView.ExpandCircularScrollView)
    seen = ""
    view:Init(function(header, cell, group, item) seen = seen .. group .. "." .. item .. " " end, nil)
    view:ShowList("2|1"))");
  EXPECT_EQ(RunScript("return seen").ToText(), "1.1 1.2 1.-1 2.1 2.-1 ");
}

TEST_F(ExpandViewTest, TheRangeCountsGroupsAndItems) {
  ExpandCircularScrollView& view = MakeGroups();
  std::string range;
  view.ExpandSetOnShowIndexChangeCallBack(
      [&](int a, int b, int c, int d) { range = fmt::format("{} {} {} {}", a, b, c, d); });
  view.ShowList("3|4");
  Step();
  EXPECT_EQ(range, "2 1 4 1");
  view.SetButtonExpandState(1, false);
  view.SetButtonExpandState(2, false);
  Step();
  // With both groups closed no item is left in view, and all four numbers are 0.
  EXPECT_EQ(range, "0 0 0 0");
}

TEST_F(ScrollViewTest, ATipsPanelOpensUnderTheTappedLine) {
  ExpandTipsCircularScrollView& view = MakeList<ExpandTipsCircularScrollView>();
  SceneObject& tips = SceneObject::Create("Tips", area_.content->Object());
  tips.AddComponent<UiRect>().SetSize({300, 80});
  view.m_ExpandTips = tips;
  view.Init(nullptr, Note("tap"), nullptr);
  view.ShowList(10);
  const auto cell = [&](int index) { return view.CellInfos()[index].obj; };
  view.OnClickCell(cell(0));
  EXPECT_TRUE(tips.IsActiveSelf());
  // The panel opens right below the tapped line, and the lines after it move down by its height of
  // 80: cell 1 from -100 to -180, and the content from 1000 to 1080.
  EXPECT_FLOAT_EQ(tips.LocalPosition().y, -100);
  EXPECT_FLOAT_EQ(cell(1)->LocalPosition().y, -180);
  EXPECT_FLOAT_EQ(area_.content->Size().y, 1080);
  view.OnClickCell(cell(0));
  EXPECT_FALSE(tips.IsActiveSelf());
  view.OnClickCell(cell(0));
  // Tapping another line while the panel is open moves it there instead of closing it.
  view.OnClickCell(cell(1));
  EXPECT_TRUE(view.IsTipsOpen());
  EXPECT_FLOAT_EQ(tips.LocalPosition().y, -200);
  // Each tap is reported, the one that closes the panel included.
  EXPECT_EQ(Heard(), "tap 0:1 tap 0:1 tap 0:1 tap 1:2 ");
}

TEST_F(ScrollViewTest, AWheelTurnsWithinItsArcAndSpringsBack) {
  SceneObject& content = SceneObject::Create("Wheel", canvas_.Object());
  content.AddComponent<UiRect>();
  SceneObject& cell = SceneObject::Create("Cell", content);
  cell.AddComponent<UiImage>();
  UICircleCircularScrollView& wheel = content.AddComponent<UICircleCircularScrollView>();
  wheel.CellObj = cell;
  wheel.CurrentContentTransform = content;
  wheel.Init(Note("fill"));
  wheel.ShowList(5);
  EXPECT_EQ(Heard(), "fill 0:1 fill 1:2 fill 2:3 fill 3:4 ");
  EXPECT_FALSE(wheel.Cells()[4].obj);
  // Index 3 stands at 135 degrees, which is 45 for each cell.
  EXPECT_THAT(wheel.Cells()[3].obj->LocalEulerAngles(), IsNear(Vector3(0, 0, 135)));

  // Each step turns the pointer about 26.6 degrees around the centre.
  PointerEvent event;
  event.position = kMiddle + Vector2(100, 0);
  event.delta = {0, 50};
  wheel.OnDrag(event);
  wheel.OnDrag(event);
  // Two steps add up to about 53 degrees, but the turn stops at 45.
  EXPECT_FLOAT_EQ(wheel.CurrentOffAngle, 45);
  EXPECT_TRUE(wheel.Cells()[0].obj);
  wheel.OnEndDrag(event);
  Step();
  EXPECT_FLOAT_EQ(wheel.CurrentOffAngle, 0);

  event.delta = {0, -50};
  for (int i = 0; i < 4; ++i) wheel.OnDrag(event);
  // Four steps of 26.565 degrees. This is past where the wheel may rest, so letting go brings it
  // back to -87.
  EXPECT_NEAR(wheel.CurrentOffAngle, -106.26f, 0.01f);
  EXPECT_TRUE(wheel.Cells()[4].obj);
  wheel.OnEndDrag(event);
  Step();
  EXPECT_FLOAT_EQ(wheel.CurrentOffAngle, -87);

  // A wheel whose items all fit stays still.
  wheel.ShowList(3);
  Step(2);
  EXPECT_FLOAT_EQ(wheel.CurrentOffAngle, 0);
}

TEST_F(ScrollViewTest, AFlipPageListSettlesOnPages) {
  FlipPageCircularScrollView& view = MakeList<FlipPageCircularScrollView>(e_Direction::Horizontal);
  // The list is now as wide as one cell, so each cell is a page.
  list_.GetComponent<UiRect>()->SetSize({100, 100});
  view.Init(nullptr, nullptr);
  view.ShowList(5);
  // Five pages have four gaps between them, so they lie a quarter apart.
  EXPECT_THAT(view.PageValues(), ElementsAre(0, 0.25f, 0.5f, 0.75f, 1));
  Drag({0, 0}, {-20, 0});
  // A drag of 20 out of 400 is 0.05, far nearer to page 0, and yet it turns to the next page.
  EXPECT_EQ(view.NowIndex(), 1);
  Step(100);
  EXPECT_NEAR(area_.HorizontalNormalizedPosition(), 0.25f, 1e-3f);

  view.m_IsMaxRange = true;
  Drag({0, 0}, {-180, 0});
  // From page 1, at 100, the drag of 180 leads to 280 out of 400, or 0.7, and the nearest page is
  // the one at 0.75.
  EXPECT_EQ(view.NowIndex(), 3);
  // Pages are counted from 1 here but from 0 in NowIndex(), so 5 is the last page.
  view.SetToPageIndex(5);
  Step(100);
  EXPECT_NEAR(area_.HorizontalNormalizedPosition(), 1, 1e-3f);
  view.SetToPageIndex(9);
  EXPECT_EQ(view.NowIndex(), 4);
}

TEST_F(ScrollViewTest, RoundWidgetsKeepTheirShapeOnWideScreens) {
  Screen::Resize(2400, 1080);
  SceneObject& arrow = SceneObject::Create("Arrow", list_);
  list_.AddComponent<UiRect>();
  CircleRandiusPosAdaptive& adaptive = list_.AddComponent<CircleRandiusPosAdaptive>();
  adaptive.ArrowRectTranceform = &arrow.AddComponent<UiRect>();
  // The arrow was set after the component had been added, so the component is switched off and on
  // before the scales are read.
  adaptive.SetEnabled(false);
  adaptive.SetEnabled(true);
  EXPECT_THAT(list_.LocalScale(), IsNear(Vector3(0.8f)));
  // The arrow is a child of the list: 0.8 * 1.25 = 1 leaves it at its full size.
  EXPECT_THAT(arrow.LocalScale(), IsNear(Vector3(1.25f)));
}

TEST_F(ScrollViewTest, ALongTextRunsThroughItsMask) {
  list_.AddComponent<UiRect>().SetSize({100, 40});
  list_.AddComponent<UiMask>();
  UiText& text = SceneObject::Create("Text", list_).AddComponent<UiText>();
  text.text = "short";
  text.font_size = 10;
  ScrollContent& marquee = list_.AddComponent<ScrollContent>();
  marquee.CurrentText = text;
  marquee.Speed = 50;
  Step(10);
  EXPECT_TRUE(text.Object().IsActiveSelf());

  text.text = "a line far too long for its little window";
  Step(10);
  // A text too long for the mask is hidden, and two others run in its place, one a text's width
  // behind the other.
  EXPECT_FALSE(text.Object().IsActiveSelf());
  // Ten steps of 0.02 s at a speed of 50 move it by 10.
  EXPECT_NEAR(marquee.MoveText->GetRect().AnchoredPosition().x, -10, 0.01f);
  EXPECT_NEAR(marquee.FollowText->GetRect().AnchoredPosition().x, text.PreferredWidth() - 10, 0.01f);
}

}  // namespace
}  // namespace qx
