#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/material.h"
#include "engine/input/input.h"
#include "tests/support/engine_test.h"
#include "ui/color/color_disk_picker.h"

namespace qx {
namespace {

MATCHER_P(IsColor, expected, fmt::format("is near {}", expected.ToVector())) {
  return Distance(arg.ToVector(), expected.ToVector()) < 1e-3f;
}

class ColorPickerTest : public EngineTest {
 protected:
  ColorPickerTest() {
    square_.GetRect().SetSize({200, 200});
    square_.color = kHue;
    handle_.GetRect();
    picker_.m_DragTransfrom = handle_.GetRect();
    picker_.m_HandleImage = handle_;
    picker_.HalfDragAreaWidth = picker_.HalfDragAreaHeight = 100;
    disk_.GetRect().SetSize({300, 300});
    disk_.Object().SetLocalPosition({0, -250, 0});
    disk_picker_.m_DragTransfrom = disk_.GetRect();
    disk_picker_.ImageShow = square_;
    disk_picker_.AwakeColorDiskPicker();
  }
  void Touch(Vector2 at, bool down) {
    Input::InjectTouch(0, at, down);
    Step();
  }

  static constexpr Color kHue{0, 0, 1, 0.8f};
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  UiImage& square_ = SceneObject::Create("Square", canvas_.Object()).AddComponent<UiImage>();
  UIColorPicker& picker_ = square_.Object().AddComponent<UIColorPicker>();
  UiImage& handle_ = SceneObject::Create("Handle", square_.Object()).AddComponent<UiImage>();
  UiImage& disk_ = SceneObject::Create("Disk", canvas_.Object()).AddComponent<UiImage>();
  UIColorDiskPicker& disk_picker_ = disk_.Object().AddComponent<UIColorDiskPicker>();
};

TEST_F(ColorPickerTest, TheDiskBlendsNeighbouringHuesAndHandsOnTheSegmentsRange) {
  for (int segment = 0; segment < 6; ++segment) disk_picker_.AddColorPickerPadding(segment * 0.1f, 1, 0, 1);
  const struct {
    float angle;
    Color color;
    float padding;
  } cases[] = {{0, {1, 0, 0, 1}, 0},
               {30, {1, 0.5f, 0, 1}, 0},
               {359.9f, {1, 0, 0.00167f, 1}, 0.5f},
               {360, {1, 0, 0, 1}, 0},
               {130, {0, 1, 1.0f / 6, 1}, 0.2f}};
  for (const auto& [angle, color, padding] : cases) {
    EXPECT_THAT(disk_picker_.PickColor(angle), IsColor(color)) << angle;
    EXPECT_FLOAT_EQ(picker_.ColorPickerPadding.x, padding) << angle;
  }
  // The scripts may change a colour of the six, and nothing else.
  RunScript(R"(
    local disk = SceneObject.FindInScenes("Disk"):GetComponent(UIColorDiskPicker)
    disk:AddColorDiskColor(6, Color.New(0, 0, 0, 1))
    disk:AddColorDiskColor(-1, Color.New(0, 0, 0, 1))
    disk:AddColorDiskColor(1, Color.New(1, 1, 1, 1)))");
  EXPECT_EQ(disk_picker_.CurrentDiskColors.size(), 6u);
  EXPECT_THAT(disk_picker_.PickColor(60), IsColor(kWhite));
  EXPECT_THAT(disk_picker_.PickColor(300), IsColor(Color{1, 0, 1, 1}));
  disk_picker_.AddColorDiskColor(1, {1, 1, 0, 1});

  disk_picker_.InitColorDiskPicker(5);
  EXPECT_THAT(disk_picker_.PickColor(72), IsColor(Color{1, 1, 0, 1}));
  EXPECT_THAT(disk_picker_.PickColor(359), IsColor(Lerp(Color{0, 0, 1, 1}, Color{1, 0, 0, 1}, 71.0f / 72)));
}

TEST_F(ColorPickerTest, TheSquareWhitensAcrossAndDarkensDownwards) {
  const Color hue = kHue.WithAlpha(1);
  const struct {
    Vector2 at;
    Color color;
  } cases[] = {{{-100, 100}, kWhite}, {{100, 100}, hue}, {{-40, -100}, kBlack}, {{100, -100}, kBlack}};
  for (const auto& [at, color] : cases)
    EXPECT_THAT(picker_.PickColor(at, false), IsColor(color.WithAlpha(0.8f))) << at.x << "," << at.y;

  picker_.SetDefaultColorPicker(0.5f, 0.5f);
  EXPECT_THAT(handle_.Object().LocalPosition(), IsNear(kZero));
  const Color middle = Lerp(Lerp(kWhite, hue, 0.5f), kBlack, 0.5f).WithAlpha(0.8f);
  EXPECT_THAT(handle_.color, IsColor(middle));
  EXPECT_THAT(picker_.GetColorByValue(1, 1), IsColor(hue.WithAlpha(0.8f)));
  EXPECT_EQ(picker_.XPickerValue, 0.5f);
}

TEST_F(ColorPickerTest, ADragMovesTheHandleAndCommitsOnlyAtItsEnd) {
  disk_picker_.SetDefaultColorPicker(240, 0.5f, 0.5f);  // Blue.
  Step();
  const Vector2 center = square_.GetRect().LocalToScreen({0, 0});
  Touch(center, true);
  Touch(center + Vector2(50, 20), true);
  Touch(center + Vector2(60, 30), true);
  EXPECT_THAT(handle_.Object().LocalPosition(), IsNear(Vector3(60, 30, 0), 0.5f));
  EXPECT_THAT(disk_picker_.GetColorPickerValue(), IsNear(Vector3(240, 0.5f, 0.5f), 1e-3f));

  Touch(center + Vector2(400, -400), true);
  Touch(center + Vector2(400, -400), false);
  EXPECT_THAT(disk_picker_.GetColorPickerValue(), IsNear(Vector3(240, 1, 0), 1e-3f));
  EXPECT_THAT(handle_.color, IsColor(kBlack));  // The disk gave the square an opaque hue.
}

TEST_F(ColorPickerTest, TurningTheDiskChangesTheSquaresHueAndTheRingGetsItsColours) {
  disk_.material = MakeAsset<Material>(Shader::BuiltIn("canvas"));
  const Ref<Material> shared = disk_.material;
  disk_picker_.ApplyColorPicker(0);
  EXPECT_THAT(square_.color, IsColor(Color{1, 0, 0, 1}));
  Step();
  EXPECT_NE(disk_.material, shared);
  EXPECT_THAT(disk_.material->GetColor("_Color2"), IsColor(Color{1, 1, 0, 1}));
  EXPECT_FLOAT_EQ(disk_.material->GetFloat("_MaxRadius"), 0.48f);
  EXPECT_FALSE(shared->Has("_Color2"));

  // Round its middle, a quarter turn one way.
  const Vector2 center = disk_.GetRect().LocalToScreen({0, 0});
  Touch(center + Vector2(140, 0), true);
  for (int step = 1; step <= 10; ++step) {
    const float angle = glm::radians(9.0f * static_cast<float>(step));
    Touch(center + Vector2(std::cos(angle), std::sin(angle)) * 140.0f, true);
  }
  Touch(center + Vector2(0, 140), false);
  EXPECT_NEAR(std::abs(DeltaAngle(disk_.Object().EulerAngles().z, 180)), 90, 12);
  EXPECT_THAT(square_.color, testing::Not(IsColor(Color{1, 0, 0, 1})));
}

TEST_F(ColorPickerTest, TheSliderPickerDarkensByItsYSliderAlone) {
  SceneObject& pad = SceneObject::Create("Pad", canvas_.Object());
  pad.AddComponent<UiImage>().color = Color{0, 1, 0, 1};
  auto& picker = pad.AddComponent<UIColorPickerWithSlider>();
  picker.XSlider = SceneObject::Create("X", pad).AddComponent<UiSlider>();
  picker.YSlider = SceneObject::Create("Y", pad).AddComponent<UiSlider>();
  UiImage& shown = SceneObject::Create("Shown", pad).AddComponent<UiImage>();
  picker.SetPickerImageShow(shown);
  picker.AwakeColorPicker();
  picker.UpdateSliderArea({0, 1, 0.2f, 0.9f});
  const Color base = Lerp(kWhite, Color{0, 1, 0, 1}, 0.616f);
  picker.UpdateSliderValue(0, 0.9f);
  EXPECT_THAT(shown.color, IsColor(Lerp(base, kBlack, 0.2f)));
  picker.UpdateSliderValue(1, 0.2f);
  EXPECT_THAT(shown.color, IsColor(Lerp(base, kBlack, 0.9f)));
  picker.UpdateSliderValue(0.3f, 0.2f);
  EXPECT_THAT(shown.color, IsColor(Lerp(base, kBlack, 0.9f)));
}

}  // namespace
}  // namespace qx
