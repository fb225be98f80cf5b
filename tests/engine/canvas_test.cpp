/*
 * Builds small canvases of pictures, texts and controls, runs frames and checks where things lie,
 * what a touch hits, which handlers and scripts hear of it and what is painted. The tests hang
 * their objects on the fixture's canvas through Add. Gesture and NameAt take points measured from
 * the middle of a 1280 by 720 screen. Injected input is followed by a Step, so that a frame takes
 * it in before more is given or the outcome is read.
 */
#include "engine/canvas/canvas.h"

#include "engine/assets/catalogue.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/image.h"
#include "engine/graphics/texture.h"
#include "engine/input/input.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// Notes each event as the object's name and a word, so that a test can compare a whole sequence.
// The start of a drag leaves no note. `notes` must be set before events arrive, since Note writes
// straight through it.
struct Recorder : Component, PressHandler, ClickHandler, DragHandler, DropHandler {
  void Note(const char* what) { notes->push_back(Object().Name() + " " + what); }
  void OnPointerDown(PointerEvent&) override { Note("down"); }
  void OnPointerUp(PointerEvent&) override { Note("up"); }
  void OnPointerClick(PointerEvent&) override { Note("click"); }
  void OnDrop(PointerEvent&) override { Note("drop"); }
  void OnDrag(PointerEvent&) override { Note("drag"); }
  void OnEndDrag(PointerEvent&) override { Note("end"); }
  void OnBeginDrag(PointerEvent& event) override {
    if (redirect) event.dragged = redirect;
  }

  std::vector<std::string>* notes = nullptr;
  Handle<SceneObject> redirect;
};

class CanvasTest : public EngineTest {
 protected:
  // Hangs the object under the canvas unless a parent is given. A rect left alone is 100 by 100
  // around its position, and the numbers in the tests rest on that size.
  template <class T = UiImage>
  T& Add(std::string name, Vector2 position = {}, Handle<SceneObject> parent = {}) {
    SceneObject& object = SceneObject::Create(std::move(name), parent ? parent : canvas_.Object());
    object.AddComponent<UiRect>().SetAnchoredPosition(position);
    return object.AddComponent<T>();
  }

  // Holds one finger at each point for a frame, then lifts it at the last point in a frame of its
  // own. The path needs at least one point, since the release reads the last; a single point makes
  // a tap.
  void Gesture(std::initializer_list<Vector2> path) {
    for (const Vector2& point : path) {
      Input::InjectTouch(0, kMiddle + point, true);
      Step();
    }
    Input::InjectTouch(0, kMiddle + path.end()[-1], false);
    Step();
  }

  std::string NameAt(Vector2 point) {
    const Handle<SceneObject> hit = UiEvents::Hit(kMiddle + point);
    return hit ? hit->Name() : "";
  }

  void UseCamera() {
    canvas_.mode = CanvasMode::Camera;
    canvas_.camera = SceneObject::Create("Camera").AddComponent<Camera>();
    // The odd place and angle make sure that the canvas follows its camera, which a camera at the
    // origin would not show.
    canvas_.camera->Object().SetLocalPose({5, -100, 0}, Euler(10, 40, 0), kOne);
  }

  const Vector2 kMiddle{640, 360};
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
};

TEST_F(CanvasTest, AnchorsFollowTheScreenInBothModes) {
  canvas_.reference_size = {1920, 1080};
  UiRect& corner = Add("Corner").GetRect();
  corner.SetAnchors({1, 0}, {1, 0});
  corner.SetPivot({1, 0});
  corner.SetAnchoredPosition({-30, 60});
  Step();
  // The screen is 1280 wide for a reference of 1920, a scale of 2/3: (-30, 60) becomes (-20, 40),
  // which from the bottom right corner is (1260, 40).
  EXPECT_THAT(corner.Object().Position(), IsNear(Vector3(1260, 40, 0)));

  UseCamera();
  Screen::Resize(2400, 1080);
  Step();
  // The height now equals the reference, so the scale is 1 although the width is 1.25 times as
  // large: 2400 - 30 = 2370.
  EXPECT_THAT(Vector2(canvas_.camera->WorldToScreenPoint(corner.Object().Position())),
              IsNear(Vector2(2370, 60), 0.1f));
  EXPECT_THAT(corner.ScreenToLocal({2270, 160}), IsNear(Vector2(-100, 100), 0.1f));
}

TEST_F(CanvasTest, MovingAnObjectMovesItsAnchoredPosition) {
  UiRect& rect = Add("Left").GetRect();
  rect.SetAnchors({0, 0}, {0, 1});
  rect.Object().SetLocalPosition({-600, 10, 0});
  Step();
  // The local position counts from the middle of the canvas, the anchored one from its left edge
  // at -640: -600 + 640 = 40.
  EXPECT_THAT(rect.AnchoredPosition(), IsNear(Vector2(40, 10)));

  SceneObject& copy = rect.Object().Clone(Add("Small").Object());
  EXPECT_THAT(copy.LocalPosition(), IsNear(Vector3(-10, 10, 0)));
  // The extra size of 100 by 100 is kept under the new parent. The anchors span that parent's
  // height and add its 100, giving 200; across the width they coincide and add nothing.
  EXPECT_THAT(copy.GetComponent<UiRect>()->Size(), IsNear(Vector2(100, 200)));
}

TEST_F(CanvasTest, HitsRespectOrderMasksAndGroups) {
  SceneObject& back = Add("Back").Object();
  SceneObject& front = Add("Front", {20, 0}).Object();
  Add("Child", {60, 0}, front);
  // Back spans -50 to 50, Front -30 to 70 and Child, placed relative to Front, 30 to 130. Where
  // siblings overlap, the later one is hit.
  EXPECT_EQ(NameAt({0, 0}), "Front");
  EXPECT_EQ(NameAt({100, 0}), "Child");

  front.AddComponent<UiMask>();
  EXPECT_EQ(NameAt({100, 0}), "");
  back.AddComponent<Canvas>().sort_order = 1;
  EXPECT_EQ(NameAt({0, 0}), "Back");
  front.AddComponent<UiGroup>().blocks_pointer = false;
  // 60 lies beyond Back's edge, and the group lets the pointer through Front and its child alike.
  EXPECT_EQ(NameAt({60, 0}), "");
}

TEST_F(CanvasTest, GesturesReachTheNearestHandlerInOrder) {
  std::vector<std::string> notes;
  Recorder &a = Add<Recorder>("a"), &b = Add<Recorder>("b", {200, 0});
  for (Recorder* recorder : {&a, &b}) {
    recorder->notes = &notes;
    // The recorders paint nothing themselves. The pointer hits the picture below each, and the
    // events climb from there to the recorder.
    Add("Picture", {}, recorder->Object());
  }
  Gesture({{0, 0}, {3, 0}, {30, 0}});
  // Moving 3 pixels is too little to start a drag, so the one drag noted comes from the step to
  // 30. The exchange also empties the list for the next gesture.
  EXPECT_THAT(std::exchange(notes, {}),
              ElementsAre("a down", "a drag", "a up", "a click", "a drop", "a end"));

  a.redirect = b.Object();
  Gesture({{0, 0}, {200, 0}});
  // The press stays with a, which gets no click because the finger was lifted elsewhere. The drag
  // and its end go to b by the redirect, the drop because b lies under the finger.
  EXPECT_THAT(notes, ElementsAre("a down", "b drag", "a up", "b drop", "b end"));
}

TEST_F(CanvasTest, ScriptsDriveControls) {
  Add("Button", {-200, 0}).Object().AddComponent<UiButton>();
  UiSlider& slider = Add("Slider").Object().AddComponent<UiSlider>();
  slider.fill = Add("Fill", {}, slider.Object()).GetRect();
  slider.fill->SetExtraSize({0, 0});
  UiInputField& field = Add("Field", {200, 0}).Object().AddComponent<UiInputField>();
  field.character_limit = 3;
  RunScript(R"(
    log = ""
    local function note(value) log = log .. tostring(value) .. ";" end
    local root = SceneObject.FindInScenes("Canvas")
    root:GetComponentInChildren(UiSlider).onValueChanged:Add(note)
    root:GetComponentInChildren(UiInputField).onEndEdit:Add(note)
    local button = root:GetComponentInChildren(UiButton)
    button.onClick:Add(function() note("click") button.interactable = false end))");

  // The slider spans -50 to 50, so a touch at 25 gives (25 + 50) / 100 = 0.75, and the fill takes
  // that share of 100.
  Gesture({{25, 0}});
  EXPECT_FLOAT_EQ(slider.fill->Size().x, 75);
  Gesture({{200, 0}});
  Input::InjectText("荒野求生");
  Step();
  Input::InjectKey(Key::Backspace, true);
  Step();
  // The press ends the edit and the release clicks, hence the order in the log. The field kept
  // three of four characters and Backspace took one. The click turns the button off, so the second
  // tap adds nothing.
  Gesture({{-200, 0}});
  Gesture({{-200, 0}});
  EXPECT_EQ(RunScript("return log").ToText(), "0.75;荒野;click;");
}

TEST_F(CanvasTest, TextBreaksAtSpacesAndIdeographs) {
  // At size 20 a line of 80 holds four ideographs. Lengths count characters, not bytes: a space or
  // line break belongs to the line it ends, the full stop may not begin a line and takes the
  // character before it along, valid tags are left out and tags without meaning stay as text.
  const struct {
    const char* text;
    std::vector<size_t> line_lengths;
  } cases[] = {{"一二三四五六", {4, 2}},
               {"一二三四。五", {3, 3}},
               {"hello world", {6, 5}},
               {"a\n\nb", {2, 1, 1}},
               {"<b>一</b><size=40>二三</size>", {2, 1}},
               {"<x></b>", {7}},
               {"", {}}};
  for (const auto& [text, line_lengths] : cases) {
    std::vector<size_t> lengths;
    for (const auto& line :
         LayOutText(text, *Font::Default(), {.style = {.size = 20}, .max_width = 80}).lines)
      lengths.push_back(line.end - line.begin);
    EXPECT_EQ(lengths, line_lengths) << text;
  }

  UiText& label = Add<UiText>("Label");
  label.text = "检查<color=red>更新</color>中";
  EXPECT_FLOAT_EQ(label.PreferredWidth(), 5 * label.font_size);
  EXPECT_NEAR(label.PreferredHeight(), 2 * Font::Default()->LineHeight() * label.font_size, 0.01f);
}

TEST_F(CanvasTest, DrawsSpritesFillsMasksAndTextInBothModes) {
  Add("Black").color = kBlack;
  canvas_.Object().Child(0).GetComponent<UiRect>()->SetSize({2000, 2000});
  UiImage& panel = Add("Panel", {-300, 0});
  panel.sprite = Catalogue::Require<Sprite>("GUI/Shapes.asset.json#Panel");
  panel.GetRect().SetSize({300, 100});
  UiImage& dial = Add("Dial");
  dial.fill = ImageFill::Radial;
  dial.fill_amount = 0.25f;
  SceneObject& window = Add<UiMask>("Window", {200, 0}).Object();
  window.AddComponent<UiGroup>().alpha = 0.5f;
  Add("Clipped", {50, 0}, window);
  UiText& label = Add<UiText>("Label", {0, 200});
  label.text = "<color=#FF0000>十</color>";
  label.font_size = 100;

  // Offsets from the middle. The panel's outermost corner is empty and its edge solid, and a
  // quarter fill paints the dial's upper right. The window ends at 250, so Clipped shows at 240,
  // where half of white over black makes 128, and is cut off at 260.
  const struct {
    Vector2Int at;
    int red, green;
  } pixels[] = {{{-449, -49}, 0, 0}, {{-430, -47}, 255, 255}, {{20, 20}, 255, 255},
                {{-20, 20}, 0, 0},   {{20, -20}, 0, 0},       {{240, 0}, 128, 128},
                {{260, 0}, 0, 0},    {{0, 175}, 255, 0},      {{-30, 175}, 0, 0}};
  for (const bool with_camera : {false, true}) {
    if (with_camera) UseCamera();
    Step();
    const Image picture = Graphics::Capture();
    for (const auto& [at, red, green] : pixels) {
      const Color32 seen = picture.At(640 + at.x, 360 + at.y);
      EXPECT_NEAR(seen.r, red, 3) << at.x << " " << at.y << " " << with_camera;
      EXPECT_NEAR(seen.g, green, 3) << at.x << " " << at.y << " " << with_camera;
    }
  }
}

// Two pictures side by side, as the tiles of a map lie: each edge keeps its own colour, with nothing of the
// opposite edge blended in.
TEST_F(CanvasTest, APictureShownAsASpriteKeepsTheColoursOfItsEdges) {
  // Drawn 200 wide, each texel covers 100 pixels. With linear filtering the outermost pixel lies
  // almost midway between its own texel and the next one outwards, so a repeating texture would
  // turn the black edge about half white.
  Image halves(2, 1, Color32::From(kBlack));
  halves.At(1, 0) = Color32::From(kWhite);
  UseContent({{"Pictures/Halves.png", std::string(AsText(halves.EncodePng()))}});
  for (const float x : {-100.0f, 100.0f}) {
    UiImage& picture = Add("Picture", {x, 0});
    picture.sprite = Catalogue::Require<Sprite>("Pictures/Halves.png");
    picture.GetRect().SetSize({200, 100});
  }
  Step();
  const Image shot = Graphics::Capture();
  const struct { int x, red; } pixels[] = {{440, 0}, {639, 255}, {640, 0}, {839, 255}};
  for (const auto& [x, red] : pixels) EXPECT_NEAR(shot.At(x, 360).r, red, 8) << x;
}

// The clamp is the sprite's own: the same texture tiled beside it keeps repeating, in this frame and the
// next.
TEST_F(CanvasTest, APictureShownAsASpriteStillRepeatsWhereItIsTiled) {
  Image halves(2, 1, Color32::From(kBlack));
  halves.At(1, 0) = Color32::From(kWhite);
  UseContent({{"Pictures/Halves.png", std::string(AsText(halves.EncodePng()))}});
  UiImage& sprite = Add("Sprite", {-100, 0});
  sprite.sprite = Catalogue::Require<Sprite>("Pictures/Halves.png");
  sprite.GetRect().SetSize({200, 100});
  UiRawImage& tiled = Add<UiRawImage>("Tiled", {100, 0});
  tiled.texture = Catalogue::Require<Texture>("Pictures/Halves.png");
  ASSERT_EQ(tiled.texture, sprite.sprite->texture);
  // Two repeats over 200 pixels make each half 50 wide. The pixels looked at, such as 665 and 715,
  // lie in the middle of these, away from the blending between them.
  tiled.uv = {0, 0, 2, 1};
  tiled.GetRect().SetSize({200, 100});

  // The sprite spans 440 to 639, its edges unblended; the tiled picture 640 to 839, black and white twice.
  const struct { int x, red; } pixels[] = {{440, 0}, {639, 255}, {665, 0}, {715, 255}, {765, 0}, {815, 255}};
  for (int frame = 0; frame < 2; ++frame) {
    Step();
    const Image shot = Graphics::Capture();
    for (const auto& [x, red] : pixels) EXPECT_NEAR(shot.At(x, 360).r, red, 8) << x << " " << frame;
  }
  EXPECT_EQ(tiled.texture->wrap, TextureWrap::Repeat);
}

TEST_F(CanvasTest, AStillCanvasAllocatesNothing) {
  Add("Button").Object().AddComponent<UiButton>();
  Add<UiText>("Label").text = "A line too long to be a small string 荒野";
  // The first frames may still allocate for what has just been added; the count is for a frame in
  // which nothing has changed.
  Step(3);
  EXPECT_EQ(AllocationsIn([] { Step(); }), 0u);
}

// A letter keeps the glyph that it was painted with, which must follow the font's glyphs when they are made
// afresh and the size that the canvas's scale gives it.
TEST_F(CanvasTest, TextFollowsTheFontsGlyphsAndTheCanvasScale) {
  UiText& label = Add<UiText>("Label", {0, 200});
  label.text = "<color=#FF0000>十</color>";
  label.font_size = 100;
  const auto red_pixels = [] {
    Step();
    const Image picture = Graphics::Capture();
    int count = 0;
    for (int y = 0; y < 720; ++y) {
      for (int x = 0; x < 1280; ++x) count += picture.At(x, y).r > 200 && picture.At(x, y).g < 60;
    }
    return count;
  };
  const int at_first = red_pixels();
  // Without this a letter that is not painted at all would pass, as 0 equals 0.
  ASSERT_GT(at_first, 100);
  EXPECT_EQ(red_pixels(), at_first);

  // Large glyphs of other letters fill pages until the next look-up clears them all.
  Font& font = *Font::Default();
  const uint32_t version = font.GlyphsVersion();
  // The version turns to 0 once the glyphs are due to be cleared, which ends the loop. The next
  // painting must look the letter up again and leave a version that is neither 0 nor the earlier
  // one.
  for (char32_t letter = U'一'; font.GlyphsVersion() != 0; ++letter) font.GlyphOf(letter, 192, false);
  EXPECT_EQ(red_pixels(), at_first);
  EXPECT_NE(font.GlyphsVersion(), version);
  EXPECT_NE(font.GlyphsVersion(), 0u);

  // Half the scale, half the pixels to a letter: a quarter of the red.
  canvas_.reference_size = {2560, 1440};
  const int smaller = red_pixels();
  // The bounds leave room for the letter's blended rim: of 1200 pixels about 300 should remain,
  // and 201 to 399 pass.
  EXPECT_LT(smaller, at_first / 3);
  EXPECT_GT(smaller, at_first / 6);
}

}  // namespace
}  // namespace qx
