/*
 * Checks the way from preview to placed piece, the marking of existing pieces in editor mode, and
 * the keys and wheel that drive both. The builder works in steps: one creates the preview, a later
 * one judges it, and only then does placing send a request. The tests therefore inject the aim or
 * the input first, step, and then look at the messages in `sent_` or at the pieces reported
 * through the controller's callbacks.
 */
#include "building/builder/builder_desktop_input.h"
#include "engine/input/input.h"
#include "tests/building/builder_test.h"

namespace qx {
namespace {

using StateType = Building::Piece::StateType;
using Building::Builder::BuilderDesktopInput;

TEST_F(BuilderTest, APlacedPreviewGoesToTheServerAndAFreshOneFollows) {
  Aim({0, 0, 3});
  Builder_& builder = Builder();
  builder.SelectTemplate(kFloor, 0, nullptr);
  builder.ChangeMode(BuildMode::Placement);
  Step();
  ASSERT_TRUE(builder.CurrentPreview);
  // The first step has only made the preview. Until another step has judged the spot, placing does
  // nothing and sends no message.
  builder.PlaceTemplate();  // Not yet judged.
  EXPECT_TRUE(sent_.empty());

  Step();
  builder.PlaceTemplate();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0]->_dataID, static_cast<uint32_t>(kFloor));
  EXPECT_THAT(Vector3(sent_[0]->_pos_x, sent_[0]->_pos_y, sent_[0]->_pos_z), IsNear(Vector3(0, 0, 3), 1e-3f));
  // Placing uses up the preview and enters the piece into the local player's list at once, without
  // an answer from the server. The next step makes a new preview, as the selection still stands.
  EXPECT_FALSE(builder.CurrentPreview);
  const auto* pieces = BuildManager::Instance().GetPieceList(kLocalRole);
  ASSERT_TRUE(pieces && pieces->size() == 1);
  EXPECT_EQ((*pieces)[0]->CurrentState(), StateType::Placed);
  Step();
  EXPECT_TRUE(builder.CurrentPreview);

  // Placing may end placement.
  builder.ResetModeAfterPlacement = true;
  Aim({0, 0, 5});
  Step();
  builder.PlaceTemplate();
  Step();
  EXPECT_EQ(sent_.size(), 2u);
  // With the flag set, the second placement falls back to no mode, so the step after it creates no
  // further preview.
  EXPECT_EQ(builder.CurrentMode, BuildMode::None);
  EXPECT_FALSE(builder.CurrentPreview);
}

// Two pieces of the player and one of another, side by side ahead; the scripts note each report.
class EditorMarking : public BuilderTest {
 protected:
  EditorMarking()
      : left_(Own({-1.5f, 0.5f, 3})), right_(Own({0, 0.5f, 3})), other_(Own({1.5f, 0.5f, 3}, kOne, "2")) {
    // Both callbacks get a null piece when the aim leaves, and the nulls are kept in the lists so
    // that the tests can check when and how often that is told.
    BuilderController::OnEditorPreviewChangeCallBack = [this](PieceBehaviour* piece) {
      marks_.push_back(piece);
    };
    BuilderController::OnNormalPreviewChangeCallBack = [this](PieceBehaviour* piece) {
      focus_.push_back(piece);
    };
  }
  PieceBehaviour &left_, &right_, &other_;
  std::vector<PieceBehaviour*> marks_, focus_;
};

TEST_F(EditorMarking, TheMarkMovesFromPieceToPieceAndLeavesOnceWhenTheAimDoes) {
  Builder().ChangeMode(BuildMode::Editor);
  Aim(left_.Object().Position());
  Step(2);
  EXPECT_EQ(marks_, std::vector<PieceBehaviour*>{&left_});
  EXPECT_EQ(left_.CurrentState(), StateType::Editor);

  Aim(right_.Object().Position());
  Step();
  // The old mark is withdrawn with a null before the new piece is reported, so a listener never
  // has two pieces marked.
  EXPECT_EQ(marks_, (std::vector<PieceBehaviour*>{&left_, nullptr, &right_}));
  EXPECT_EQ(left_.CurrentState(), StateType::Placed);

  // A removal asks the server, and the piece stays marked until it is gone.
  Builder().DestroyTemplate();
  Step();
  EXPECT_EQ(Builder().CurrentEditorPreview.Get(), &right_);

  Aim({0, 10, 3});
  // Three steps with nothing under the aim add a single null, since the loss is reported once and
  // not at each step.
  Step(3);
  EXPECT_EQ(marks_, (std::vector<PieceBehaviour*>{&left_, nullptr, &right_, nullptr}));
  EXPECT_EQ(right_.CurrentState(), StateType::Placed);
}

TEST_F(EditorMarking, AnotherPlayersPieceIsInFocusButNeverMarked) {
  Builder().ChangeMode(BuildMode::Editor);
  Aim(other_.Object().Position());
  Step(2);
  // The marking callback gets one null even though nothing was marked before, while the focus
  // callback gets the piece. Listeners must be ready for a null without an earlier mark.
  EXPECT_EQ(marks_, std::vector<PieceBehaviour*>{nullptr});
  EXPECT_EQ(focus_, std::vector<PieceBehaviour*>{&other_});
  EXPECT_EQ(other_.CurrentState(), StateType::Placed);
}

// No mode is set here, yet the focus is still told, once for each change and with a null between
// two pieces. Marks belong to the editor mode and stay away.
TEST_F(EditorMarking, TheFocusIsReportedOutsideBuildingToo) {
  Aim(left_.Object().Position());
  Step(2);
  Aim({0, 10, 3});
  Step(2);
  Aim(right_.Object().Position());
  Step();
  EXPECT_EQ(focus_, (std::vector<PieceBehaviour*>{&left_, nullptr, &right_}));
  EXPECT_TRUE(marks_.empty());
}

// The desktop input beside the builder, with the templates 302, 303 and 304 in that order.
class DesktopInput : public BuilderTest {
 protected:
  DesktopInput() : input_(SceneObject::Create("Desk").AddComponent<BuilderDesktopInput>()) {
    Template(303, 1, kOne);
    Template(304, 1, kOne);
  }
  // The scroll is injected before the step, as it is the step that reads it.
  static void Wheel(float notches) {
    Input::InjectScroll(notches);
    Step();
  }
  int Selected() const {
    return Builder().SelectedPieceTemplate ? Builder().SelectedPieceTemplate->PieceDataID : 0;
  }
  BuilderDesktopInput& input_;
};

// The index wraps at both ends: one notch up from 2 gives 0, and one down from 0 gives 2. Going
// back once more gives index 1, template 303, and that index must survive the wheel in placement,
// where a notch adds 90 degrees to the rotation instead.
TEST_F(DesktopInput, TheWheelSelectsRoundTheTemplatesOutsidePlacement) {
  Step();
  EXPECT_EQ(Selected(), 302);
  input_.SelectedIndex = 2;
  Wheel(1);
  EXPECT_EQ(input_.SelectedIndex, 0);
  EXPECT_EQ(Selected(), 302);
  Wheel(-1);
  EXPECT_EQ(input_.SelectedIndex, 2);
  EXPECT_EQ(Selected(), 304);
  input_.DOChangeLast();
  EXPECT_EQ(Selected(), 303);

  // In placement the wheel turns the preview instead.
  input_.DoPlacement();
  Step(2);
  Wheel(1);
  EXPECT_EQ(input_.SelectedIndex, 1);
  EXPECT_EQ(Builder().CurrentRotationOffset, Vector3(0, 90, 0));
}

// With no templates the index still moves, from 0 to -1 and back to 0. It must not be used to read
// the empty list, and nothing ends up selected.
TEST_F(DesktopInput, WithoutTemplatesNothingIsSelected) {
  BuildManager::Instance().ClearPieceTemplate();
  input_.SelectedIndex = 0;
  Wheel(-1);
  EXPECT_EQ(input_.SelectedIndex, -1);
  Wheel(1);
  EXPECT_EQ(input_.SelectedIndex, 0);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(DesktopInput, BothModeKeysInOneFrameEndInTheEditorWhereTheButtonRemoves) {
  // Both keys are handled in the same step, placement first and the editor after it, which is why
  // placement shows up as the last mode.
  Input::InjectKey(Key::E, true);
  Input::InjectKey(Key::R, true);
  Step();
  EXPECT_EQ(Builder().CurrentMode, BuildMode::Editor);
  EXPECT_EQ(Builder().LastMode, BuildMode::Placement);

  // The left button in placement places nothing.
  input_.DoPlacement();
  Aim({0, 0, 3});
  Step(3);
  Input::InjectMouseButton(0, true);
  Step();
  EXPECT_TRUE(sent_.empty());
  // Nothing has changed since the button was pressed, and this call sends a request. The spot was
  // thus allowed, and it was the button that did not place.
  input_.DoPlaceTemplate();
  EXPECT_EQ(sent_.size(), 1u);
}

}  // namespace
}  // namespace qx
