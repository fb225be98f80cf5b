/*
 * Checks the static functions through which scripts drive building: handing on server messages,
 * choosing templates and modes, testing territories for overlap and watching who enters them. The
 * calls end up in shared objects, the build manager, its builder and the effect manager, and the
 * tests read the outcome there. Callbacks set from a script live in static members, so the tests
 * set them back to null when done. The monitor tests add a local player, without whom the monitors
 * report nothing.
 */
#include "avatar/model_info.h"
#include "building/builder/builder_effect_manager.h"
#include "tests/building/manager_test.h"

namespace qx {
namespace {

using BuilderControllerTest = ManagerTest;

// Each square reaches 75 from its centre along x and z, so two of them overlap when the centres
// differ by less than 150 on both axes. At exactly 150 they merely touch, which does not count,
// and height is ignored, as the case with y 500 shows.
TEST_F(BuilderControllerTest, TerritorySquaresOverlapOnlyWithArea) {
  const struct {
    Vector3 other;
    bool overlaps;
  } cases[] = {{{150, 0, 0}, false},  {{149.9f, 0, 0}, true},   {{-149.9f, 0, 0}, true},
               {{-150, 0, 0}, false}, {{0, 500, 149.9f}, true}, {{10, 0, 150}, false}};
  for (const auto& [other, overlaps] : cases)
    EXPECT_EQ(BuilderController::CheckSquareOverlap(kZero, 75, other, 75), overlaps)
        << fmt::format("{}", other);
}

TEST_F(BuilderControllerTest, ScriptsHandTheServersMessagesOn) {
  RunScript(R"(
    local info = Network.Info.PROTO_BUILDING
    local record = info.PIECE_INFO.New()
    record._pieceID, record._dataID, record._groupID, record._level = 4, 300, 2, 3
    local entry = info.PIECE_INFO_FORM_SVR.New()
    entry._role_id, entry._object_id = "other", 9
    entry._piece_info = {record}
    local appear = info.TSM_INIT_PIECE_INFO.New()
    appear._piece_info_from_svr = {entry}
    placed = {}
    BuilderController.SetAddedPieceByServerInitCallBack(function(piece) table.insert(placed, piece) end)
    BuilderController.OnReceivedPieceAppearMessage(appear)
    BuilderController.OnReceivedPieceLevelUp("other", 4, 5, 200)
    BuilderController.OnReceivedPieceDisappearMessage("", true)
    BuilderController.OnReceivedAddPieceInfoMessage(nil)
    refused = BuilderController.PlaceLocalPiece(300, Vector3.New(0, 0, 0), Vector3.New(0, 0, 0), 70000)
  )");
  // The group id 70000 does not fit into 16 bits. It is refused with nil and an error, since
  // cutting it short would put the piece into group 4464.
  EXPECT_TRUE(RunScript("return refused == nil").As<bool>());
  const PieceBehaviour* piece = Manager().GetPiece("other", 4);
  ASSERT_NE(piece, nullptr);
  // The piece arrives at level 3 and the later level message raises it to 5, which works only if
  // the first message has already placed it.
  EXPECT_EQ(piece->PieceCurrentLevel, 5);
  EXPECT_EQ(piece->OwnerObjectID, 9u);
  EXPECT_EQ(RunScript("return #placed").As<int>(), 1);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("OnReceivedPieceDisappearMessage roleID is Null or Empty"),
                                        HasSubstr("OnReceivedAddPieceInfoMessage syncAddPieceInfo is Null"),
                                        HasSubstr("BuilderController PlaceLocalPiece: a group id")));
  // This static member would otherwise keep calling into the script function after the test has
  // ended.
  BuilderController::OnAddedPieceByServerInitCallBack = nullptr;
}

TEST_F(BuilderControllerTest, TheBuilderTakesTheScriptsSelectionAndPermissions) {
  RunScript(R"(
    BuilderController.SetIsAllowPlaceByAttackedState(false)
    BuilderController.SetActionDistance(12)
    BuilderController.SelectTemplate(302, 8, function(piece) selected = piece end)
    BuilderController.ChangeModel(1)
    BuilderController.TerritorySize = BuilderController.TerritorySize - 15
    BuilderController.OnEditorPreviewChangeCallBack = function(piece) edited = true end
  )");
  // The script reads and writes the C++ value itself: 75 less 15 is 60.
  EXPECT_EQ(BuilderController::TerritorySize, 60);
  // Calls the member from C++ to show that assigning a Lua function to the field installs a
  // working callback.
  BuilderController::OnEditorPreviewChangeCallBack(nullptr);
  EXPECT_TRUE(RunScript("return edited").As<bool>());
  BuilderController::OnEditorPreviewChangeCallBack = nullptr;
  const auto* builder = Manager().GetBuilderBehaviour();
  EXPECT_FALSE(builder->IsAllowPlacementByAttackedState);
  EXPECT_EQ(builder->ActionDistance, 12);
  EXPECT_EQ(builder->SelectedPieceTemplate.Get(), Manager().GetPieceTemplateByDataID(kFloor));
  EXPECT_EQ(builder->SelectedItemID, 8u);
  EXPECT_EQ(builder->CurrentMode, Building::Builder::BuildMode::Placement);
  EXPECT_TRUE(RunScript("return selected ~= nil").As<bool>());
  // Leaving placement for mode 0 records placement as the last mode. The null piece below is
  // refused with an error and not dereferenced.
  BuilderController::ChangeModel(0);
  EXPECT_EQ(builder->LastMode, Building::Builder::BuildMode::Placement);
  BuilderController::DestroyTemplate(nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("BuilderController DestoryTemplate pieceInfo is Null")));
}

TEST_F(BuilderControllerTest, TerritoryMonitorsReportWithoutALocalPlayerNothing) {
  std::vector<std::string> heard;
  BuilderController::AddTerritoryMonitor("other", {5, 9, 5}, 10, [&](const std::string& role, bool inside) {
    heard.push_back(fmt::format("{} {}", role, inside));
  });
  BuilderController::SetTerritoryMonitorState(true);
  const auto& monitors = BuilderEffectManager::Instance().CurrentTerritoryMonitorDataList;
  ASSERT_EQ(monitors.size(), 1u);
  // The centre is stored with its height set to 0, so (5, 9, 5) becomes (5, 0, 5). Distances are
  // then measured on the ground plane.
  EXPECT_EQ(monitors[0]->TerritoryPos, Vector3(5, 0, 5));
  BuilderController::RemoveTerritoryMonitor("other");
  EXPECT_TRUE(monitors.empty());
  EXPECT_THAT(heard, IsEmpty());
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Puts a local player at (10, 0, 10) and notes each report as text, so that the tests can compare
// the order of reports as well as their content.
class TerritoryMonitorTest : public ManagerTest {
 protected:
  TerritoryMonitorTest() {
    const CreateUnitModelInfoCollection no_models;
    UnitManager::Instance().SetLocalPlayerGuid("me", 1);
    player_ = UnitManager::Instance().CreateUnit("me", 1, UnitTypeDefine::LocalCharacter, {10, 0, 10}, kZero,
                                                 0, &no_models);
  }
  // The unit manager is shared by the whole process, so it is destroyed here together with the
  // player; the next test must not find that player.
  ~TerritoryMonitorTest() override { UnitManager::DestroyUnitManager(); }

  void Watch(const std::string& role, const Vector3& center) {
    BuilderController::AddTerritoryMonitor(role, center, 20, [this](const std::string& who, bool inside) {
      heard_.push_back(fmt::format("{} {}", who, inside ? "in" : "out"));
    });
  }
  // Hands over the reports and empties the list, so each check sees just what came since the one
  // before.
  std::vector<std::string> Heard() { return std::exchange(heard_, {}); }

  UnitBase* player_ = nullptr;
  std::vector<std::string> heard_;
};

TEST_F(TerritoryMonitorTest, CrossingsAreReportedAtTheIntervalAndEveryStateWhenStarted) {
  ASSERT_NE(player_, nullptr);
  Watch("a", {0, 50, 0});
  Watch("b", {100, 0, 0});
  // Adding a monitor reports its state at once, and starting the monitoring below reports both
  // states again. The player counts as inside "a" although its centre is 50 up, since height plays
  // no part.
  EXPECT_THAT(Heard(), ElementsAre("a in", "b out"));
  BuilderController::SetTerritoryMonitorState(true);
  EXPECT_THAT(Heard(), ElementsAre("a in", "b out"));

  BuilderController::SetTerritoryMonitorInteravalTime(1);
  player_->SetPosition({100, 30, 5});
  // The crossings come between step 49 and step 51, so an interval of 1 spans about 50 steps.
  // Between checks the move goes unnoticed, and a further 50 steps with the player at rest report
  // nothing, because only changes are told.
  Step(49);
  EXPECT_THAT(Heard(), IsEmpty());
  Step(2);
  EXPECT_THAT(Heard(), ElementsAre("a out", "b in"));
  Step(50);
  EXPECT_THAT(Heard(), IsEmpty());

  // Removing a monitor while the player is inside reports that the player is out; this leaves a
  // listener with a matching end for the earlier "b in". The player is already outside "a", so its
  // removal is silent.
  BuilderController::RemoveTerritoryMonitor("b");
  BuilderController::RemoveTerritoryMonitor("a");
  EXPECT_THAT(Heard(), ElementsAre("b out"));
}

}  // namespace
}  // namespace qx
