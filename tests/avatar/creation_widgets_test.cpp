/*
 * Injects touches on a canvas, one frame for each, and checks what the role creation controls
 * report and how they move. Callbacks append words to one list, so the tests compare the order of
 * the reports as well as their content. The fixtures for the pickers, the cross pad and the ring
 * build on a common one that makes the canvas and the widgets. Some tests also reach the controls
 * from scripts, or call them directly where no touch is needed.
 */
#include "avatar/bake_blend_shape.h"
#include "avatar/creation/create_role_pickers.h"
#include "avatar/creation/cross_drag.h"
#include "avatar/creation/irr_color_block.h"
#include "avatar/face_assets.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/input/input.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// As a base class it is complete before the members of a derived fixture are made, so those can
// call Widget in their initialisers.
class CreationWidgets : public EngineTest {
 protected:
  // Without a parent the widget goes straight under the canvas.
  SceneObject& Widget(const char* name, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject& widget = SceneObject::Create(name, parent ? *parent : canvas_.Object());
    widget.AddComponent<UiImage>().GetRect().SetSize(size);
    return widget;
  }
  void Touch(Vector2 at, bool down) {
    Input::InjectTouch(0, at, down);
    // A step for each touch keeps a press, a move and a release in separate frames, so none of
    // them hides another.
    Step();
  }
  // Presses at `from`, drags through the points and lets go at the last.
  void Drag(Vector2 from, std::initializer_list<Vector2> through) {
    Touch(from, true);
    for (const Vector2& at : through) Touch(at, true);
    // The release repeats the last point, so it brings no movement of its own. The list must hold
    // at least one point, as the last is read without a check.
    Touch(*(through.end() - 1), false);
  }
  static Vector2 Centre(SceneObject& widget) { return widget.GetComponent<UiRect>()->LocalToScreen({0, 0}); }

  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  std::vector<std::string> heard_;
};

TEST_F(CreationWidgets, ASliderTellsOfItsPressItsOldValueAndWhereItSettled) {
  SceneObject& widget = Widget("Build", {400, 40});
  SceneObject& fill = Widget("Fill Area", {400, 40}, &widget);
  SceneObject& handle = Widget("Handle", {20, 40}, &widget);
  UiGroup& light = SceneObject::Create("Light", handle).AddComponent<UiGroup>();
  // As content makes it: the handle is set before the slider first runs, which finds the light and the fill.
  widget.SetActive(false);
  auto& create = widget.AddComponent<CreateRoleSlider>();
  create.handle = handle.GetComponent<UiRect>();
  widget.SetActive(true);
  EXPECT_EQ(create.DragLight, Handle<UiGroup>(light));
  EXPECT_EQ(create.FillAreaObj, Handle<SceneObject>(fill));
  EXPECT_FALSE(fill.IsActiveInHierarchy());

  create.SliderPlayRoleActionStopCallBack = [&](bool stop) {
    heard_.push_back(fmt::format("stop {}", stop));
  };
  create.OnSaveDataDelegate = [&](float value, bool) { heard_.push_back("save " + FloatText(value)); };
  create.SliderLocalizedDelegate = [&](float value) { heard_.push_back("settled " + FloatText(value)); };
  create.SetOnPointUpDelegate([&] { heard_.push_back("up"); });

  const Vector2 centre = Centre(widget);
  Touch(centre, true);
  EXPECT_FLOAT_EQ(light.alpha, 1);
  Touch(centre, false);
  EXPECT_FLOAT_EQ(light.alpha, 0);
  // The save carries the value from before the press, 0, and the settled report the one after it:
  // a press in the middle of the slider gives 0.5.
  EXPECT_THAT(heard_, ElementsAre("stop true", "save 0", "stop false", "up", "settled 0.5"));

  heard_.clear();
  Touch(centre, true);
  // This first move is enough to begin the drag, which is what shows the fill area; the press
  // alone does not check for it.
  Touch(centre + Vector2(40, 0), true);
  EXPECT_TRUE(fill.IsActiveInHierarchy());
  Touch(centre + Vector2(80, 0), true);
  Touch(centre + Vector2(80, 0), false);
  EXPECT_FALSE(fill.IsActiveInHierarchy());
  // The text is made from the value read back, because the test fixes only that the drag raised it
  // above 0.5.
  const std::string settled = "settled " + FloatText(create.Value());
  EXPECT_GT(create.Value(), 0.5f);
  // The release ends the drag too, so the settled value comes twice.
  EXPECT_THAT(heard_, ElementsAre("stop true", "save 0.5", "stop false", "up", settled, settled));
}

TEST_F(CreationWidgets, ASliderWithoutLightOrFillAreaStillReports) {
  SceneObject& widget = Widget("Plain", {400, 40});
  auto& slider = widget.AddComponent<CreateRoleSlider>();
  EXPECT_FALSE(slider.DragLight);
  EXPECT_FALSE(slider.FillAreaObj);
  int settled = 0;
  // The other callbacks stay unset, so the press and the release also run with nothing to call for
  // them.
  slider.SliderLocalizedDelegate = [&](float) { ++settled; };
  const Vector2 centre = Centre(widget);
  Drag(centre, {centre + Vector2(40, 0), centre + Vector2(60, 0)});
  // One report comes from the release and one from the end of the drag.
  EXPECT_EQ(settled, 2);
  EXPECT_TRUE(
      RunScript("return CreateRoleSlider ~= nil and CreateRoleSlider.OnPointerDown ~= nil").As<bool>());
}

class CreationPickers : public CreationWidgets {
 protected:
  CreationPickers() {
    square_.GetComponent<UiImage>()->color = {0, 0, 1, 1};
    picker_.m_DragTransfrom = handle_.GetComponent<UiRect>();
    picker_.HalfDragAreaWidth = picker_.HalfDragAreaHeight = 100;
    // The disk's upper edge lies at -250 + 150 = -100, just where the square's lower edge is, so a
    // touch inside one does not land on the other.
    disk_.SetLocalPosition({0, -250, 0});
    disk_picker_.m_DragTransfrom = disk_.GetComponent<UiRect>();
    disk_picker_.ImageShow = square_.GetComponent<UiImage>();
    // Runs once ImageShow is set. Nothing here assigns mPickerWithDrag, yet the disk picker ends
    // up with the picker that sits on the same object as that image.
    disk_picker_.AwakeColorDiskPicker();
    picker_.SetHairColorAction = [&](Color) { heard_.push_back("colour"); };
    picker_.ResumeColorPickerAction = [&] { heard_.push_back("resume"); };
    picker_.SetRecordDelegateListener([&] { heard_.push_back("record"); });
    // The two record listeners add different words, so a test can tell which picker recorded.
    disk_picker_.SetRecordDelegateListener([&] { heard_.push_back("disk record"); });
  }

  SceneObject& square_ = Widget("Square", {200, 200});
  CreateRoleColorPickerWithDrag& picker_ = square_.AddComponent<CreateRoleColorPickerWithDrag>();
  SceneObject& handle_ = Widget("Handle", {10, 10}, &square_);
  SceneObject& disk_ = Widget("Disk", {300, 300});
  CreateRoleDiskPickerWithDrag& disk_picker_ = disk_.AddComponent<CreateRoleDiskPickerWithDrag>();
};

TEST_F(CreationPickers, TurningTheDiskReportsEachStepThenOnceMoreAndRecords) {
  EXPECT_EQ(disk_picker_.mPickerWithDrag, Handle<CreateRoleColorPickerWithDrag>(picker_));
  const Vector2 centre = Centre(disk_);
  // At 140 from the centre the press is inside the disk, which reaches 150.
  Touch(centre + Vector2(140, 0), true);
  int steps = 0;
  for (int step = 1; step <= 6; ++step) {
    // Six steps of 9 degrees turn the pointer by 54 degrees, about 22 units of movement each; the
    // release below then comes at 90 degrees.
    const float angle = glm::radians(9.0f * static_cast<float>(step));
    Touch(centre + Vector2(std::cos(angle), std::sin(angle)) * 140.0f, true);
    ++steps;
  }
  Touch(centre + Vector2(0, 140), false);
  // Stops the test before the list is read from its end. The fewest reports are one resume, two
  // colours and one record.
  ASSERT_GE(heard_.size(), 4u);
  EXPECT_EQ(heard_.front(), "resume");
  EXPECT_EQ(heard_.back(), "disk record");
  EXPECT_EQ(std::ranges::count(heard_, "disk record"), 1);
  // The disk turns the square's colour, but the square's own record listener stays silent.
  EXPECT_EQ(std::ranges::count(heard_, "record"), 0);
  // Each drag step after the threshold, and one at the end.
  EXPECT_GE(std::ranges::count(heard_, "colour"), 2);
  EXPECT_EQ(heard_[heard_.size() - 2], "colour");
}

TEST_F(CreationPickers, TheSquaresPressAndReleaseAreTheScriptsToForward) {
  const Vector2 centre = Centre(square_);
  Touch(centre + Vector2(30, 30), true);
  Touch(centre + Vector2(30, 30), false);
  EXPECT_TRUE(heard_.empty());

  Drag(centre, {centre + Vector2(40, 0), centre + Vector2(60, -20)});
  // Each also holds for an empty list, so the next line has to rule that out.
  EXPECT_THAT(heard_, testing::Each("colour"));
  EXPECT_FALSE(heard_.empty());

  // Forwarded, as the scripts do from a listener on the picker.
  heard_.clear();
  PointerEvent press;
  // Far beyond the right edge: the handle stops at HalfDragAreaWidth, 100, instead of following to
  // 500.
  press.position = centre + Vector2(500, 0);
  picker_.PressPicker(press);
  picker_.ReleasePicker(press);
  // The press gives the resume and the colour even with no drag, and the release gives the record.
  EXPECT_THAT(heard_, ElementsAre("resume", "colour", "record"));
  EXPECT_THAT(handle_.LocalPosition(), IsNear(Vector3(100, 0, 0), 0.5f));
}

TEST_F(CreationWidgets, TheSliderDiskWakesItsPickerWhichReportsOnlyWithAPreview) {
  SceneObject& square = Widget("Square", {200, 200});
  square.GetComponent<UiImage>()->color = {1, 0, 0, 1};
  SceneObject &x = Widget("X", {200, 20}), &y = Widget("Y", {200, 20});
  auto& picker = square.AddComponent<CreateRoleColorPickerWithSlider>();
  picker.XSlider = x.AddComponent<UiSlider>();
  picker.YSlider = y.AddComponent<UiSlider>();
  std::vector<Color> colours;
  picker.SetHairColorDelegateListener([&](Color colour) { colours.push_back(colour); });
  SceneObject& disk = Widget("Disk", {300, 300});
  auto& disk_picker = disk.AddComponent<CreateRoleDiskPickerWithSlider>();
  disk_picker.m_DragTransfrom = disk.GetComponent<UiRect>();
  disk_picker.ImageShow = square.GetComponent<UiImage>();
  disk_picker.AwakeColorDiskPicker();
  // The slider disk finds its picker in the same way, from the object of ImageShow, when it is
  // woken.
  EXPECT_EQ(disk_picker.mPickerWithSlider, Handle<CreateRoleColorPickerWithSlider>(picker));

  // No preview image yet: the sliders move, and nothing is reported.
  picker.YSlider->SetValue(0.5f);
  disk_picker.SetDefaultColorPicker(0, 0.5f, 0.25f);
  EXPECT_TRUE(colours.empty());

  SceneObject& preview = Widget("Preview", {40, 40});
  picker.SetPickerImageShow(preview.GetComponent<UiImage>());
  disk_picker.SetDefaultColorPicker(120, 0.5f, 1);
  ASSERT_FALSE(colours.empty());
  // Comes to (0.384, 1, 0.384): white keeps 1 - 0.616 of its red and blue, and green is full in
  // both ends of the blend.
  const Color green = Lerp(kWhite, Color{0, 1, 0, 1}, 0.616f);  // Hue 120, undarkened.
  EXPECT_NEAR(Distance(colours.back().ToVector(), green.ToVector()), 0, 1e-3f);
  // The preview shows the same colour that was last reported.
  EXPECT_EQ(preview.GetComponent<UiImage>()->color, colours.back());
  // The last argument darkens: at 0 hue 120 comes out black, where the 1 used above left it as it
  // was.
  EXPECT_NEAR(Distance(disk_picker.GetColorByParam(120, 0.5f, 0).ToVector(), kBlack.ToVector()), 0, 1e-3f);
}

class CrossPad : public CreationWidgets {
 protected:
  CrossPad() {
    Ref<FaceAssets> features = MakeAsset<FaceAssets>();
    // The tests bind 3 to the horizontal axis and 5 to the vertical one.
    features->Bones = {{3, "Nose height"}, {5, "Nose width"}};
    face_.UpdateFaceAssets(features);
  }
  // As content makes it: its handle is set before it first runs.
  CrossDrag& MakePad() {
    pad_object_.AddComponent<UiGroup>();
    // Made before the pad first runs and never handed to it; the pad has it in mCrossSliderTouch
    // afterwards.
    SceneObject::Create("CrossSliderTouch", handle_).SetActive(false);
    pad_object_.SetActive(false);
    CrossDrag& pad = pad_object_.AddComponent<CrossDrag>();
    pad.m_DragTransfrom = handle_.GetComponent<UiRect>();
    pad.HalfDragAreaWidth = pad.HalfDragAreaHeight = 100;
    pad_object_.SetActive(true);
    return pad;
  }
  float Feature(int id) const { return face_.GetCurrentBonesValue(id); }

  BakeBlendShape& face_ = SceneObject::Create("Face").AddComponent<BakeBlendShape>();
  SceneObject& pad_object_ = Widget("Pad", {200, 200});
  SceneObject& handle_ = Widget("Handle", {20, 20}, &pad_object_);
  // Declared last because MakePad uses pad_object_ and handle_, which must exist by then. It runs
  // before the constructor's body gives the face its features.
  CrossDrag& pad_ = MakePad();
};

TEST_F(CrossPad, DraggingSetsOneFeatureForEachAxisAndReportsThem) {
  ASSERT_TRUE(pad_.mCrossSliderTouch);
  pad_.SetBakeBlendShapeAndID(face_, 3, 5);
  pad_.SaveDataDelegate = [&](float x, float y, bool) {
    // Records what the pad holds at the moment of the save rather than the arguments, which shows
    // whether a save comes before or after a change.
    heard_.push_back(pad_.GetCurrentValue());
    (void)x, (void)y;
  };
  pad_.CrossDragLocalizedDelegate = [&](int id, float value) {
    heard_.push_back(fmt::format("{}={}", id, FloatText(value)));
  };
  pad_.CrossDragPlayRoleActionStopCallBack = [&](bool stop) {
    heard_.push_back(fmt::format("stop {}", stop));
  };
  pad_.SetOnPointUpDelegateListener([&] { heard_.push_back("up"); });

  const Vector2 centre = Centre(pad_object_);
  Touch(centre, true);
  EXPECT_EQ(pad_.GetCurrentValue(), "0.5|0.5");
  Touch(centre + Vector2(-30, 30), true);
  EXPECT_FLOAT_EQ(pad_.mCrossSliderBg->alpha, 1);
  EXPECT_TRUE(pad_.mCrossSliderTouch->IsActiveInHierarchy());
  // Past the left and top edges.
  Touch(centre + Vector2(-400, 400), true);
  Touch(centre + Vector2(-400, 400), false);
  // Values run from 0 to 1 over the 200 units of the pad, so -400 is held at -100 and gives 0, and
  // 400 is held at 100 and gives 1.
  EXPECT_FLOAT_EQ(Feature(3), 0);
  EXPECT_FLOAT_EQ(Feature(5), 1);
  EXPECT_EQ(pad_.GetCurrentValue(), "0|1");
  // The background rests at 0.7 and is at 1 only while the handle is dragged.
  EXPECT_FLOAT_EQ(pad_.mCrossSliderBg->alpha, 0.7f);
  EXPECT_FALSE(pad_.mCrossSliderTouch->IsActiveInHierarchy());
  // The first save finds 0|0, from before the press; the second finds the 0.5|0.5 that the press
  // set, from before the drag moved it. Both features are then reported twice, once ahead of the
  // stop and once after the up.
  EXPECT_THAT(heard_,
              ElementsAre("0|0", "stop true", "0.5|0.5", "3=0", "5=1", "stop false", "up", "3=0", "5=1"));
}

TEST_F(CrossPad, AStoredValueMovesTheHandleAndOnlyTheVerticalFeatureIsKeptAboveZero) {
  pad_.SetNormalValue(0.25f, 0.75f);  // Without a face.
  EXPECT_EQ(pad_.GetCurrentValue(), "0.25|0.75");
  // Half is the middle: (0.25 - 0.5) * 200 = -50 across and (0.75 - 0.5) * 200 = 50 up.
  EXPECT_THAT(handle_.LocalPosition(), IsNear(Vector3(-50, 50, 0)));

  pad_.SetBakeBlendShapeAndID(face_, 3, 5);
  pad_.SetNormalValue(0.5f, -0.2f);
  EXPECT_EQ(pad_.YValue(), -0.2f);
  // A stored value is not held to the pad: (-0.2 - 0.5) * 200 = -140, past the lower edge at -100.
  // The pad keeps -0.2 as well, and only the face gets 0.
  EXPECT_THAT(handle_.LocalPosition(), IsNear(Vector3(0, -140, 0)));
  EXPECT_FLOAT_EQ(Feature(3), 0.5f);
  EXPECT_FLOAT_EQ(Feature(5), 0);

  // Without a face a drag moves the handle but not the values.
  pad_.SetBakeBlendShapeAndID(nullptr, 3, 5);
  const Vector2 centre = Centre(pad_object_);
  Drag(centre, {centre + Vector2(50, 0), centre + Vector2(60, 0)});
  EXPECT_EQ(pad_.GetCurrentValue(), "0.5|-0.2");
  EXPECT_THAT(handle_.LocalPosition(), IsNear(Vector3(60, 0, 0), 0.5f));
}

TEST_F(CrossPad, ScriptsBindTheFaceAndShowAStoredValue) {
  // The script returns the pad's text, the pair its save callback received, the id of the vertical
  // feature and the face's value for feature 3. Beginning the drag by hand is what makes the pad
  // save.
  EXPECT_EQ(RunScript(R"(
    local pad = SceneObject.FindInScenes('/Canvas/Pad'):GetComponent(CrossDrag)
    local face = SceneObject.FindInScenes('/Face'):GetComponent(BakeBlendShape)
    local saved
    pad.SaveDataDelegate = function(x, y, save) saved = x .. ',' .. y end
    pad:SetBakeBlendShapeAndID(face, 3, 5)
    pad:SetNormalValue(0.25, 0.5)
    pad:OnBeginDragCallBack(Vector2.New(0, 0))
    return pad:GetCurrentValue() .. ' ' .. saved .. ' ' .. pad.BoneID2 .. ' ' .. face:GetCurrentBonesValue(3))")
                .As<std::string>(),
            "0.25|0.5 0.25,0.5 5 0.25");
}

class ColourRing : public CreationWidgets {
 protected:
  ColourRing() {
    // Sixteen segments of 22.5 degrees fill the circle.
    block_.SetIntervalAngle(22.5f);
    block_.CheckSelectAction = [&](int index) { selected_.push_back(index); };
  }
  float Angle() { return ring_.LocalEulerAngles().z; }

  SceneObject& ring_ = Widget("Ring", {300, 300});
  IrrColorBlock& block_ = ring_.AddComponent<IrrColorBlock>();
  std::vector<int> selected_;
};

TEST_F(ColourRing, SegmentsAreReadFromTheAngleWithTwelveAtRest) {
  const struct {
    float angle;
    int index;
  } cases[] = {{0, 12},       {11.24f, 12},  {11.25f, 13}, {90, 16},    {78.75f, 16},
               {101.24f, 16}, {101.25f, 1},  {112.5f, 1},  {123.7f, 1}, {123.75f, 2},
               {337.5f, 11},  {348.75f, 12}, {359.9f, 12}};
  // The index is 12 plus the angle divided by 22.5, rounded with halves going up, and wrapped into
  // 1 to 16. For 101.25 that is 4.5, so 5, and 17 wraps to 1; just below, 101.24 still gives 16.
  for (const auto& [angle, index] : cases) EXPECT_EQ(IrrColorBlock::SegmentAt(angle), index) << angle;
}

TEST_F(ColourRing, TurningToASegmentAnimatesTheShortWayAndStopsThere) {
  block_.UpdateSelect(10);
  EXPECT_TRUE(block_.isStartRotate);
  ASSERT_TRUE(StepUntil([&] { return !block_.isStartRotate; }, 5));
  // Segment 10 lies two before rest, at -45 degrees, which reads back as 315.
  EXPECT_FLOAT_EQ(Angle(), 315);

  // A drag stops a turn where it is.
  block_.UpdateSelect(14);
  Step(3);
  const float partway = Angle();
  // Neither the start nor the goal of 45, so the turn is still under way when the drag interrupts
  // it.
  EXPECT_NE(partway, 315);
  EXPECT_NE(partway, 45);
  const Vector2 centre = Centre(ring_);
  Touch(centre + Vector2(100, 0), true);
  Touch(centre + Vector2(100, 30), true);
  EXPECT_FALSE(block_.isStartRotate);
  // The drag turns the ring with the pointer, and the release snaps it to a segment.
  for (int step = 1; step <= 8; ++step) {
    const float angle = glm::radians(30 + 10.0f * static_cast<float>(step));
    Touch(centre + Vector2(std::cos(angle), std::sin(angle)) * 100.0f, true);
  }
  Touch(centre + Vector2(0, 100), false);
  ASSERT_FALSE(selected_.empty());
  const int last = selected_.back();
  EXPECT_EQ(block_.CurrentSelectIndex, last);
  // Segment n rests at (n - 12) * 22.5 degrees, so 14 is at 45 and 10 at -45. DeltaAngle makes -45
  // and 315 count as the same.
  EXPECT_NEAR(std::abs(DeltaAngle(Angle(), -22.5f * static_cast<float>(12 - last))), 0, 1e-3f);

  block_.ResetRotation();
  block_.UpdateInitSelect(13);
  block_.UpdateInitSelect(13);
  // Each UpdateInitSelect turns the ring further by (13 - 12) * 22.5 degrees instead of setting
  // its angle, so two calls reach 45. That is why the rotation is reset first.
  EXPECT_NEAR(Angle(), 45, 1e-3f);
}

}  // namespace
}  // namespace qx
