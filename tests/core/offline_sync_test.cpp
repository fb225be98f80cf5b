/*
 * Tests developer tools: a test unit that replays received sync records on a ghost, hand-made
 * target moves, shapes drawn over terrain and the reading of login notices. In the sync tests a
 * record goes into the unit's queue, waits out the delay and is then applied during a step, so the
 * queue length shows what has happened. The shape and notice tests need no units and check the
 * drawn segments, the callbacks and the error log instead.
 */
#include "core/devtools/gizmos_helper.h"
#include "core/devtools/login_notice_logic.h"
#include "core/devtools/test_sync_unit.h"
#include "core/devtools/unit_inspection.h"
#include "core/game_manager.h"
#include "engine/graphics/debug_draw.h"
#include "protocol/world/map_logic.host.h"
#include "tests/units/units_test.h"
#include "units/state/actor_property.h"
#include "units/sync/aim_sync.h"
#include "units/unit_base.h"

namespace qx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class OfflineSync : public UnitsTest {
 protected:
  // The member initializer below runs before this body, so the test unit already exists when the
  // first step is taken.
  OfflineSync() { Step(); }

  static UnitSyncData Aimed(int pitch) {
    UnitSyncData data;
    data.mutable_aimdata()->set_m_iaimposxz(pitch);
    return data;
  }

  TestSyncUnit& test_ = SceneObject::Create("Test").AddComponent<TestSyncUnit>();
};

TEST_F(OfflineSync, RecordsAreReplayedOnTheGhostInOrderOneDelayApart) {
  test_.CreateSyncUnit();
  test_.CreateSyncUnit();
  EXPECT_EQ(Units().GetUnitCount(), 1);
  // The sample has no models at the ghost's paths, so it stands in as a capsule.
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(test_.SyncUnit()->GetUnitVisual()->MainObj()); }));
  auto& aim = *test_.SyncUnit()->GetController<SyncAimController>(true);

  test_.DelayAvgTime = 0;
  // As parts of a 16-bit turn, 8191 is about 45 degrees and 57343 about 315. The sine of 45
  // degrees is 0.707, which times ten rounds to 7, so the three records show up as 7, 0 and -7
  // below.
  for (const int pitch : {8191, 0, 57343}) test_.ReceiveSyncData(Aimed(pitch));
  EXPECT_EQ(test_.DelayAvgTime, 10);

  std::vector<int> seen;  // The sign of the aim's height after each replay.
  for (int frame = 0; frame < 8; ++frame) {
    // A replay is noticed by the change in queue length over one step. Two records replayed in the
    // same step would leave one entry in seen, so three entries also prove that they came in
    // separate steps.
    const int queued = test_.Queued();
    Step(1, 0.005);
    if (test_.Queued() != queued) seen.push_back(static_cast<int>(std::round(aim.GetCurAimDir().y * 10)));
  }
  EXPECT_THAT(seen, ElementsAre(7, 0, -7));
  EXPECT_EQ(test_.Queued(), 0);

  // Whatever the records do, the ghost stays at its height.
  EXPECT_FLOAT_EQ(test_.SyncUnit()->Position().y, 5.5f);
  EXPECT_FLOAT_EQ(test_.SyncUnit()->GetUnitVisual()->GetVisualPos(false).y, 5.5f);
  for (const std::string& error : TakeErrors()) EXPECT_THAT(error, ::testing::HasSubstr("Res Load Failed"));
}

TEST_F(OfflineSync, NothingIsQueuedWhileNotReceiving) {
  test_.IsReceive = false;
  test_.ReceiveSyncData(Aimed(8191));
  Step(5);
  EXPECT_EQ(test_.Queued(), 0);
}

TEST_F(OfflineSync, TheLocalPlayersOutgoingRecordsReachTheTestUnitWhileOffline) {
  GameManager::s_bIsOnlineGame = false;
  Character<LocalCharactor>(1);
  // Replays come one delay apart, so a long delay keeps the records queued for the wait below to
  // see.
  test_.DelayAvgTime = 1000;
  ASSERT_TRUE(StepUntil([&] { return test_.Queued() > 0; }));
}

TEST_F(OfflineSync, AHandMadeTargetMoveTakesTheUnitFromItsStartToItsTarget) {
  Charactor& unit = Character(7, {0, 0, 0});
  // The speed is in thousandths: 4500 is 4.5 m/s. With such high acceleration and braking the 6 m
  // take about 1.3 s, well within the three seconds stepped below.
  for (const auto& [id, value] : {std::pair(ActPropDef::MaxMoveSpeed, 4500.0f),
                                  {ActPropDef::MoveAccelerate, 100000},
                                  {ActPropDef::MoveDesc, 100000}})
    unit.GetActorProperty()->SetActorProperty(id, value, false);
  UnitControllerDebuger& debuger = SceneObject::Create("Debuger").AddComponent<UnitControllerDebuger>();
  debuger.SetOwner(&unit);
  debuger.StartPos = {2, 0, 0};
  debuger.TargetPos = {2, 0, 6};
  debuger.SetToStart();
  EXPECT_THAT(unit.Position(), IsNear(Vector3(2, 0, 0)));
  debuger.TestMove();
  Step(150);  // Three seconds, at 4.5 m/s.
  EXPECT_THAT(unit.Position(), IsNear(Vector3(2, 0, 6), 0.1f));
}

TEST_F(EngineTest, TerrainShapesFollowTheGroundAndStandOnNothingAtTheirOffset) {
  SceneObject& ground = SceneObject::Create("Ground");
  ground.SetLayer(9);
  ground.SetPosition({0, 0.5f, 0});
  // Centred at 0.5 and 1 high, the box has its top at 1, so shapes with an offset of 0.5 lie at
  // 1.5 above it.
  ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
  Step();
  const auto drawn = [] {
    std::vector<std::pair<Vector3, Vector3>> lines;
    for (const auto& segment : DebugDraw::Segments()) lines.emplace_back(segment.from, segment.to);
    return lines;
  };

  GizmosHelper::CircleRadius({0, 7, 0}, 2, 4, 0.5f);
  // The first corner is repeated at the end so that corners[i + 1] closes the ring. The centre's
  // height of 7 leaves no trace, as the ground sets the height.
  const Vector3 corners[] = {{2, 1.5f, 0}, {0, 1.5f, 2}, {-2, 1.5f, 0}, {0, 1.5f, -2}, {2, 1.5f, 0}};
  const auto circle = drawn();
  ASSERT_EQ(circle.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_THAT(circle[i].first, IsNear(corners[i]));
    EXPECT_THAT(circle[i].second, IsNear(corners[i + 1]));
  }

  // The step clears the circle's segments, which would otherwise be counted with the line.
  Step();
  // Only this call draws: the counts 0 and -1 below add nothing. The end at x = 20 is beyond the
  // box, which reaches x = 5, so it keeps its own height plus the offset, 0 + 0.5.
  GizmosHelper::Line({0, 0, 0}, {20, 0, 0}, 1, 0.5f);
  GizmosHelper::Line({0, 0, 0}, {20, 0, 0}, 0, 0.5f);
  GizmosHelper::CircleRadius({0, 0, 0}, 2, -1, 0.5f);
  const auto line = drawn();
  ASSERT_EQ(line.size(), 1u);
  EXPECT_THAT(line[0].first, IsNear(Vector3(0, 1.5f, 0)));
  EXPECT_THAT(line[0].second, IsNear(Vector3(20, 0.5f, 0)));
}

TEST_F(EngineTest, TheLoginNoticeNeedsATitleAndAContent) {
  // Here errors is the number of calls to the failure callback and logged a part of the one
  // expected log entry, null for none. A reply without a notice fails silently, while text that is
  // not JSON calls neither callback.
  const struct {
    const char* reply;
    int errors;
    const char* logged;
  } cases[] = {{R"({"Notice": {"Title": "T", "Content": "C"}})", 0, nullptr},
               {R"({"Notice": {"Title": "T"}})", 1, "没有公告内容"},
               {R"({"Notice": {"Content": "C"}})", 1, "没有公告标题"},
               {R"({"Param": {}})", 1, nullptr},
               {"not json", 0, nullptr},
               {"", 0, nullptr}};
  for (const auto& [reply, errors, logged] : cases) {
    int failed = 0;
    std::vector<std::string> shown;
    LoginNoticeLogic::ShowNotice(
        reply,
        [&](std::optional<std::string> title, std::optional<std::string> content) {
          shown = {title.value_or("-"), content.value_or("-")};
          EXPECT_THAT(shown, ElementsAre("T", "C"));
        },
        [&] { ++failed; });
    EXPECT_EQ(failed, errors) << reply;
    const std::vector<std::string> taken = TakeErrors();
    EXPECT_EQ(taken.size(), logged ? 1u : 0u) << reply;
    if (logged && !taken.empty()) {
      EXPECT_THAT(taken[0], ::testing::HasSubstr(logged));
    }
    // For the empty reply, reply[0] is the terminating zero, so it counts as not starting with a
    // brace.
    EXPECT_EQ(shown.empty(), errors > 0 || reply[0] != '{') << reply;
  }
  LoginNoticeLogic::GetNotice({}, {});
  EXPECT_THAT(TakeErrors(), ElementsAre(::testing::HasSubstr("登录公告回调为空")));
}

}  // namespace
}  // namespace qx
