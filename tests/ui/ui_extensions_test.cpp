/*
 * Tests the widget helper components on a canvas. A test makes a widget under the shared canvas,
 * usually adds the plain component that holds the state and then the helper that drives it, and
 * moves time on with Step before reading the state back. Callbacks add to local counters or lists,
 * so a missed call and a repeated one both show.
 */
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/font.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/clipboard.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_test.h"
#include "ui/extend/lua_extends.h"
#include "ui/extend/slider_extend.h"
#include "ui/extend/text_extends.h"

namespace qx {
namespace {

class UiExtensionsTest : public EngineTest {
 protected:
  SceneObject& Widget(const char* name) { return SceneObject::Create(name, canvas_.Object()); }

  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
};

TEST_F(UiExtensionsTest, ANumberCountsToItsTargetAndTellsOnce) {
  SceneObject& widget = Widget("Score");
  UiText& text = widget.AddComponent<UiText>();
  UITextLuaExtend& count = widget.AddComponent<UITextLuaExtend>();
  // The starts cover counting up, a text that is no number and so counts from zero, and counting
  // down.
  const struct {
    const char* start;
    int target;
  } cases[] = {{"120", 200}, {"fifty", 30}, {"50", 10}};
  for (const auto& [start, target] : cases) {
    text.text = start;
    int arrived = 0, last = ParseNumber<int>(start).value_or(0), frames = 0;
    count.LerpSetTargetValue(target, 5, [&] { ++arrived; });
    // The bound of 500 ends the loop if the callback never comes; the count of one below then
    // fails.
    while (arrived == 0 && ++frames < 500) {
      Step();
      const int shown = ParseNumber<int>(text.text).value();
      EXPECT_TRUE(target > last ? shown >= last : shown <= last) << start;
      last = shown;
    }
    EXPECT_EQ(text.text, std::to_string(target));
    Step(5);
    EXPECT_EQ(arrived, 1) << start;
  }
}

TEST_F(UiExtensionsTest, AlphaAndFillEaseTowardsTheirTargets) {
  SceneObject& widget = Widget("Bar");
  UiGroup& group = widget.AddComponent<UiGroup>();
  UiImage& image = widget.AddComponent<UiImage>();
  auto& fade = widget.AddComponent<UICanvasGroupExtend>();
  auto& fill = widget.AddComponent<UIImageLuaExtend>();

  fade.SetAlphaSlow(0.5f, 2);
  Step(300);
  EXPECT_NEAR(group.alpha, 0.5f, 0.001f);
  EXPECT_TRUE(fade.CurrentAlphaIsTarget);
  fade.SetAlpha(7);
  EXPECT_EQ(group.alpha, 1);

  fill.SetFillAmountSlowByStart(0, 1, 1);
  EXPECT_EQ(image.fill_amount, 0);
  Step(10);
  const float grown = image.fill_amount;
  EXPECT_GT(grown, 0.1f);
  fill.CloseSlowFill();
  Step(10);
  EXPECT_EQ(image.fill_amount, grown);
  fill.FillCurve = Curve::Linear(0, 0, 1, 0.5f);
  // The fill of 3 is written as 0.5, the curve's value at its end, so an amount set directly goes
  // through FillCurve.
  fill.SetFillAmount(3);
  EXPECT_FLOAT_EQ(image.fill_amount, 0.5f);
}

TEST_F(UiExtensionsTest, ATypeWriterWritesOverTheOldTextAndCanWriteAgain) {
  SceneObject& widget = Widget("Line");
  UiText& text = widget.AddComponent<UiText>();
  text.text = "xxxxxx";
  auto& writer = widget.AddComponent<TextTypeWriter>();
  writer.SetStrAndTime("<b>Hello</b> you", 1);
  // The old text stays until the first letter is due, so the loop waits for the first change. The
  // opening tag comes whole with that letter; half a tag would show as raw characters.
  for (int frames = 0; text.text == "xxxxxx" && frames < 50; ++frames) Step();
  EXPECT_THAT(text.text, testing::StartsWith("<b>H"));
  Step(50);
  EXPECT_EQ(text.text, "<b>Hello</b> you");

  text.text = "";
  writer.SetStrAndTime("", 2);
  // The second run has twice the time: at 20 ms a frame it is unfinished after 75 frames (1.5 s)
  // and whole after 105 (2.1 s).
  Step(75);
  EXPECT_NE(text.text, "<b>Hello</b> you");
  Step(30);
  EXPECT_EQ(text.text, "<b>Hello</b> you");
}

TEST_F(UiExtensionsTest, IdeographsWeighDoubleAgainstTheLimit) {
  SceneObject& widget = Widget("Name");
  widget.AddComponent<UiImage>();
  auto& field = widget.AddComponent<InputFieldExtend>();
  field.character_limit = 10;
  widget.AddComponent<InputValidate>();
  Step();
  UiEvents::Select(widget);
  // Six ideographs weigh 12 against the limit of 10, so the sixth is dropped. GetLength counts
  // characters and not weight, hence 5.
  Input::InjectText("中文名字好再");
  Step();
  EXPECT_EQ(field.Text(), "中文名字好");
  EXPECT_EQ(field.GetLength(), 5);
  Input::InjectText("a");
  Step();
  EXPECT_EQ(field.Text(), "中文名字好");

  field.SetText("");
  Input::InjectText("abcdefghijk");
  Step();
  EXPECT_EQ(field.Text(), "abcdefghij");
}

TEST_F(UiExtensionsTest, OnlyACodeOfLettersAndDigitsIsPastedIntoAnEmptyField) {
  SceneObject& widget = Widget("Code");
  auto& field = widget.AddComponent<UiInputField>();
  // Pasting happens on activation, so the widget is inactive while the helper is added and while
  // each case fills the clipboard.
  widget.SetActive(false);
  widget.AddComponent<InputFocusPaste>();
  const struct {
    const char* copied;
    const char* pasted;
  } cases[] = {{"abc123", "abc123"}, {"123456", ""}, {"abcdef", ""}, {"abc-123", ""}};
  for (const auto& [copied, pasted] : cases) {
    Clipboard::SetText(copied);
    field.SetText("");
    widget.SetActive(true);
    EXPECT_EQ(field.Text(), pasted) << copied;
    widget.SetActive(false);
  }
  widget.SetActive(true);
  field.SetText("mine");
  Clipboard::SetText("zz99");
  FrameLoop::Focus(false);
  FrameLoop::Focus(true);
  EXPECT_EQ(field.Text(), "mine");
  field.SetText("");
  FrameLoop::Focus(true);
  EXPECT_EQ(field.Text(), "zz99");
}

TEST_F(UiExtensionsTest, AShrinkingTextTakesTheLargestSizeThatFits) {
  SceneObject& widget = Widget("Title");
  ShrinkText& text = widget.AddComponent<ShrinkText>();
  text.text = "A title of some length";
  text.wrap = false;
  text.best_fit = true;
  text.best_fit_min_size = 20;
  text.best_fit_max_size = 40;
  const TextOptions at32{{.size = 32}, true, kInfinity, 1};
  // Half a unit of room on each axis keeps rounding from ruling out 32, and is too little for 33.
  text.GetRect().SetSize(LayOutText(text.text, *Font::Default(), at32).size + Vector2(0.5f));
  Step();
  EXPECT_EQ(text.font_size, 32);

  // The text grows from 22 characters to 47, which would need a size near 32 * 22 / 47 = 15. The
  // minimum of 20 wins although the text no longer fits.
  text.text += " and then some more of it";
  Step();
  EXPECT_EQ(text.font_size, 20);
}

TEST_F(UiExtensionsTest, SlidersTellOfReleasesAndOfTheirValueAroundADrag) {
  SceneObject& first = Widget("First");
  first.AddComponent<UiImage>();
  first.GetComponent<UiRect>()->SetSize({400, 40});
  auto& slider = first.AddComponent<SliderExtend>();
  int released = 0;
  slider.SetOnPointUpDelegate([&] { ++released; });
  // Centred at x 640, the slider runs from 440 to 840, so a touch at 740 stands for 300 / 400 =
  // 0.75.
  Input::InjectTouch(0, {740, 360}, true);
  Step();
  Input::InjectTouch(0, {740, 360}, false);
  Step();
  EXPECT_EQ(released, 1);
  EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
  first.SetActive(false);

  SceneObject& second = Widget("Second");
  second.AddComponent<UiImage>();
  second.GetComponent<UiRect>()->SetSize({400, 40});
  auto& common = second.AddComponent<SliderCommonExtend>();
  std::vector<float> heard;
  common.Init([&](float value) { heard.push_back(value); }, [&](float value) { heard.push_back(value); });
  Input::InjectTouch(0, {540, 360}, true);
  Step();
  // The finger moves in steps so that a drag starts before the release. Both callbacks fill one
  // list, so a size of two also shows that the moves between report nothing; the last value is
  // (700 - 440) / 400 = 0.65.
  for (const float x : {560.0f, 600.0f, 700.0f}) {
    Input::InjectTouch(0, {x, 360}, true);
    Step();
  }
  Input::InjectTouch(0, {700, 360}, false);
  Step();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FLOAT_EQ(heard[1], common.Value());
  EXPECT_FLOAT_EQ(heard[1], 0.65f);
  EXPECT_TRUE(WasLogged("SliderCommonExtend OnBeginDrag"));
  EXPECT_TRUE(WasLogged("SliderCommonExtend OnEndDrag"));
}

}  // namespace
}  // namespace qx
