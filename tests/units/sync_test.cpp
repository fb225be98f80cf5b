/*
 * Checks how units record, replay and send their state frame by frame, from the frame clock up to
 * messages read back on a loopback server. The tests built on Player drive the replay base class
 * by hand and compare the log that its callbacks write. Most others run whole units through Step()
 * and look at poses, at the counters in SendPackageStat or at the messages themselves. Those
 * counters and the clock are shared singletons, so a test resets them just before the stretch it
 * measures.
 */
#include "animation/anim_manager_new.h"
#include "core/game_manager.h"
#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "movement/common/common_move_controller.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "net/transport/socket_base.h"
#include "protocol/world/map_logic.host.h"
#include "render/view/camera_helper.h"
#include "tests/net/test_gateway.h"
#include "tests/units/units_test.h"
#include "units/sync/aim_sync.h"
#include "units/sync/data_based_sync_controller.h"
#include "units/sync/pose_sync.h"
#include "units/sync/send_package_stat.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_common_interface.h"

namespace qx {
namespace {

using Sync = UnitsTest;

EventSyncFrameCounter& Clock() { return EventSyncFrameCounter::Instance(); }

// Pose 0 may be replaced by a newer record for its frame, and the others may not.
struct Record : PoseData {
  bool CanReplaceWhenSameFrame(const SyncDataInterface&) const override { return Pose == 0; }
};

// The pose doubles as a label in the logs. The default of 1 makes a record that a later one for
// the same frame may not replace.
std::shared_ptr<Record> RecordAt(uint64_t frame, int pose = 1) {
  const auto record = std::make_shared<Record>();
  record->GameFrame = frame;
  record->Pose = pose;
  return record;
}

// Notes what the base asks of it.
struct Player : DataBasedSyncController<Record> {
  ControllerType GetControllerType() const override { return ControllerType::CT_SyncTargetMove; }
  void OnReceiveSyncData(const UnitSyncData&, int) override {}
  void StopImmidate() override {}
  bool IsOwnerAllowToSendSyncMessage() override { return false; }
  void OnStart(const Record&) override { log += "start "; }
  void OnStop() override {}
  bool IsSyncFinished() override { return done; }
  bool IsSimulateFinished() override { return done; }
  void OnRealFinish() override { log += "finish "; }
  // The order's gear tells one order from another in the log, and the test picks through answer
  // whether the order is kept or used up.
  ProcessResult ProcessInputOrderInfo(InputOrderInfo& order) override {
    log += fmt::format("order{} ", order.Gear);
    return answer;
  }
  std::shared_ptr<Record> GetCurOwnerData() override { return RecordAt(ExcuteFrame()); }
  bool CheckNextProtoDataFit(const Record&) override { return fits; }
  void OnCheckCurProtoData() override { log += fmt::format("take{} ", m_rCurProtoData.Pose); }
  void UpdateDetailSyncTask(uint64_t frames) override {
    m_rCurProtoRunningData.IncreaseGameFrame(frames);
    log += fmt::format("run{} ", frames);
  }
  void UpdateDetailSimTask(int) override {}
  void SimUpdateOnNotStartOrFinished() override {}

  // Moves the unit's frame counter on by the given frames and updates once. The log is emptied as
  // it is returned, so each expectation sees only what came since the last one.
  std::string Advance(uint64_t frames) {
    Owner()->GetFrameExcutor()->OnFrameCounterRecover(ExcuteFrame() + frames);
    Update(20);
    return std::exchange(log, {});
  }

  std::string log;
  bool fits = true, done = false;
  ProcessResult answer = ProcessResult::Ingore;
};

TEST_F(Sync, TheClockCatchesUpAndSurvivesALostTargetRate) {
  Time::SetTargetFrameRate(30);
  Step();
  Clock().Reset();
  Step(1, 1.0);
  EXPECT_EQ(Clock().GameFrame(), 30u);
  Time::SetTargetFrameRate(0);
  // With the rate gone the clock goes on with frames of 33 ms: two steps of 0.1 s add six whole
  // frames to the 30 it had.
  Step(2, 0.1);
  EXPECT_EQ(Clock().GameFrame(), 36u);
  EXPECT_EQ(Clock().FrameLength(), 33);
}

TEST_F(Sync, TheContainerOrdersRecordsAndKeepsTheRecentOnes) {
  FrameExcutor executor;
  SyncDataContainer<Record> records;
  records.Init(&executor, 1);
  // The records come out of order and with two clashes. Pose 4 finds frame 2 held by pose 3, which
  // may not be replaced, and frame 3 held by pose 1, so it ends up on frame 4. Pose 5 takes the
  // place of pose 0 on frame 6. Frame 20 is not due while the counter stands at 7, so it is never
  // caught.
  for (const auto& [frame, pose] : {std::pair(3, 1), {1, 2}, {2, 3}, {2, 4}, {6, 0}, {6, 5}, {20, 6}})
    records.AddNewProtoMoveData(RecordAt(frame, pose));

  executor.OnFrameCounterRecover(7);
  std::string taken;
  for (Record* record; (record = records.CatchCurProtoMoveData()); record->Poped())
    taken += fmt::format("{}@{} ", record->Pose, record->GameFrame);
  EXPECT_EQ(taken, "2@1 3@2 1@3 4@4 5@6 ");

  // Of the six records left, those on frames 3, 4, 6 and 20 stay: at counter 7, frame 3 is only
  // four behind.
  records.RecycleData(*RecordAt(6, 5));
  EXPECT_EQ(records.SyncDataCount(), 4) << "frames 1 and 2 are five behind";
  executor.OnFrameCounterRecover(100);
  records.RecycleData(*RecordAt(6, 5));
  EXPECT_EQ(records.SyncDataCount(), 2) << "the current one and the one that is not taken yet";
}

// However far off, a unit takes the records of every game frame in that frame: the scripts and the server see
// it where it is.
TEST_F(Sync, ACharacterOutOfSightKeepsUpWithTheClockInEveryFrame) {
  CameraHelper::CameraPosition = {0, 0, 500};
  Charactor& far = Character(2);
  far.GetController<SyncAimController>(true);
  Step();
  // Were the unit in sight, the loop below would prove nothing. It checks each of twelve frames in
  // a row, so a unit that catches up only now and then fails.
  ASSERT_TRUE(far.IsOutOfSight());
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    EXPECT_EQ(far.GetFrameExcutor()->ExcuteFrame(), Clock().GameFrame()) << "frame " << frame;
  }
}

TEST_F(Sync, ARunWaitsForRecordsToFitAndEndsWhenBothSidesAreDone) {
  Player player;
  player.Init(&Create<Charactor>(1, {}));
  const uint64_t now = player.Owner()->GetFrameExcutor()->ExcuteFrame();
  player.ProcessData(RecordAt(now + 4, 2), true);
  // The received record is four frames ahead and the counter moves only three, so the run starts
  // from the owner's own record, which carries pose 1.
  EXPECT_EQ(player.Advance(3), "start take1 run3 ");
  player.fits = false;
  // The record is due now but does not fit, so nothing is taken or run until fits turns true.
  EXPECT_EQ(player.Advance(2), "");
  EXPECT_TRUE(player.FixingNextProtoData());
  player.fits = player.done = true;
  EXPECT_EQ(player.Advance(1), "take2 run1 finish ");
  EXPECT_EQ(player.Advance(1), "");
  EXPECT_FALSE(player.ProcessDataPerspect(RecordAt(now + 9)));
}

TEST_F(Sync, OrdersAreBufferedAndSurviveAResetButNotThePool) {
  Player player;
  player.Init(&Create<Charactor>(1, {}));
  player.SetActive(true);
  player.Reset();
  // Drops what the setup logged, so that the log below holds the order alone.
  player.log.clear();

  player.answer = Player::ProcessResult::Buffered;
  player.ReceiveInputOrder(ControlEvent::JumpBegin, 1);
  player.Reset();
  // The order outlived the reset and was offered once, by the update: receiving it only queues it.
  EXPECT_EQ(player.Advance(1), "order1 ");
  player.ProcessBufferedInputOrders();
  player.answer = Player::ProcessResult::Success;
  player.ProcessBufferedInputOrders();
  player.ProcessBufferedInputOrders();
  // The first call is answered with Buffered and keeps the order, the second with Success, which
  // uses it up and starts the run. The third finds nothing left.
  EXPECT_EQ(std::exchange(player.log, {}), "order1 order1 start ");

  player.ReceiveInputOrder(ControlEvent::JumpBegin, 2);
  player.Reset();
  player.OnRecycle();
  EXPECT_EQ(player.Advance(1), "");
}

TEST_F(Sync, ThePlayerSendsChangesAtOnceAndEverythingPeriodically) {
  LocalCharactor& player = Character<LocalCharactor>(1);
  player.MainObj()->GetComponent<AnimManagerNew>()->SetEnabled(false);  // It would set the aim.
  SendPackageStat& sent = SendPackageStat::Instance();
  Step();
  sent.Reset();
  Step(510);
  // A step is 20 ms, so 510 steps are 10.2 seconds: an idle player is sent in full about once a
  // second, and never by difference.
  EXPECT_EQ(sent.FullPkg, 10);
  EXPECT_EQ(sent.DiffPkg, 0);

  sent.Reset();
  player.SetState(MoveStateType::Foward, true);
  AimPosData& aim = *player.GetController<SyncAimController>(true)->GetCurrentDataRecord();
  for (int frame = 0; frame < 310; ++frame) {
    aim.SetAimDir(aim.GetAimDir() + 50);  // Worth a message every third frame.
    Step();
  }
  // The aim turns by 150 over three steps, and 310 steps hold 103 such turns. Full sends come more
  // often here than at rest: about ten in 310 steps instead of in 510.
  EXPECT_NEAR(sent.DiffPkg, 103, 1);
  EXPECT_NEAR(sent.FullPkg, 10, 1);
}

TEST_F(Sync, AUnitThatBecomesTheLocalPlayerStartsSending) {
  Charactor& unit = Character(1);
  unit.GetController<SyncAimController>(true);
  SendPackageStat& sent = SendPackageStat::Instance();
  Step();
  sent.Reset();
  // 2.4 seconds is longer than an idle local player goes without a full send, so a count of zero
  // is not just a matter of stopping too early.
  Step(120);
  EXPECT_EQ(sent.FullPkg, 0);
  Units().SetLocalPlayerGuid("1", 1);
  Step(120);
  EXPECT_GE(sent.FullPkg, 1);
}

// Online, with the server's end on loopback.
class SyncOnline : public UnitsTest {
 protected:
  static constexpr int kMapLogic = 101, kUnitSync = 5, kMark = 250;

  void SetUp() override {
    // The game's own frame runs the units now.
    Scenes::Find("UnitFrame")->DestroyNow();
    // The subsystem must exist before the gateway is given it, since Net() dereferences the
    // pointer without a check. Hence the first wait, and a second one for the connection.
    GameManager::s_bIsOnlineGame = true;
    GameManager::StartGameManager();
    ASSERT_TRUE(StepUntil([] { return GameManager::GetSubsystem<NetSubsystem>() != nullptr; }));
    gateway_.ServeGame(Net());
    ASSERT_TRUE(StepUntil([] { return Net().IsConnect(); }, 0));
  }

  static NetSubsystem& Net() { return *GameManager::GetSubsystem<NetSubsystem>(); }

  // The unit syncs that one frame sends, as the server reads them.
  std::vector<UnitSyncData> Frame() {
    Step();
    // The mark goes out after the frame's own messages, so reading up to it yields just that
    // frame's. Packets of other kinds are passed over.
    EXPECT_TRUE(Net().SendMessage(kMark, 0));
    std::vector<UnitSyncData> sent;
    for (auto packet = gateway_.Read(); packet && packet->type != kMark; packet = gateway_.Read()) {
      ProtoMapLogic::TsmUnitSync message;
      if (packet->type == kMapLogic && packet->command == kUnitSync &&
          message.ParseFromArray(packet->body.data(), static_cast<int>(packet->body.size())))
        sent.push_back(message.data());
    }
    return sent;
  }

  TestGateway gateway_;
};

// One message serves every send, and a message by difference must not carry what the last one had.
TEST_F(SyncOnline, AMessageByDifferenceCarriesNothingOfTheMessageBefore) {
  LocalCharactor& player = Character<LocalCharactor>(1);
  player.MainObj()->GetComponent<AnimManagerNew>()->SetEnabled(false);  // It would set the aim.
  player.AddController(ControllerType::CT_SyncCommonMove);
  CommonMoveController& mover = *player.GetController<CommonMoveController>();
  AimPosData& aim = *player.GetController<SyncAimController>(true)->GetCurrentDataRecord();
  aim.SetAimDir(3000);

  // Everything goes out at least once a second.
  const auto has_all = [](const UnitSyncData& data) {
    return data.movedata().has_m_imovedir_gear() && data.movedata().has_m_ifacepitchyaw() &&
           data.has_aimdata();
  };
  bool full = false;
  // Sixty frames are 1.2 seconds, enough for one full send. The loop stops right at it, so that
  // the next message is the one that could still carry its leftovers.
  for (int frame = 0; frame < 60 && !full; ++frame) full = std::ranges::any_of(Frame(), has_all);
  ASSERT_TRUE(full);

  // A move that turns nothing sends only the place.
  mover.Teleport(player.Position() + Vector3(3, 0, 0), static_cast<float>(player.FaceYaw()) / 1000, 0, 0);
  std::vector<UnitSyncData> moved;
  for (int frame = 0; frame < 3 && moved.empty(); ++frame) moved = Frame();
  // Stops the test here if nothing was sent, because moved[0] is read next.
  ASSERT_THAT(moved, ::testing::SizeIs(1));
  const UnitSyncData& data = moved[0];
  EXPECT_TRUE(data.movedata().has_m_icellxz());
  EXPECT_FALSE(data.movedata().has_m_imovedir_gear()) << "heading and gear";
  EXPECT_FALSE(data.movedata().has_m_ifacepitchyaw()) << "face pitch";
  EXPECT_FALSE(data.has_aimdata()) << "aim pitch";
}

TEST_F(SyncOnline, EachSendThatFailsIsLogged) {
  Character<LocalCharactor>(1).MainObj()->GetComponent<AnimManagerNew>()->SetEnabled(false);
  Step();
  Net().Disconnect(false);
  SendPackageStat& sent = SendPackageStat::Instance();
  sent.Reset();
  Step(150);  // Three seconds, in which even an idle player is sent in full more than once.
  // Attempts are counted even without a connection. At least two are required, or the comparison
  // below could pass as zero equals zero.
  ASSERT_GE(sent.TotalPkg, 2);
  EXPECT_EQ(std::ranges::count(TakeErrors(), "Error Send Unit Sync msg Failed "), sent.TotalPkg);
}

TEST_F(Sync, SetsOfOtherControllersAreNeitherComparedNorCopiedNorSent) {
  Charactor& player = Character(1);
  auto& aim = *player.GetController<SyncAimController>(true);
  auto& pose = *player.GetController<SyncPoseController>(true);
  aim.GetCurrentDataRecord()->SetAimDir(100);
  UnitSyncTotalData both, aimed, posed;
  for (UnitSyncTotalData* set : {&both, &aimed, &posed}) set->SetOwner(&player);
  both.FlashData(aim), both.FlashData(pose);
  aimed.FlashData(aim);
  posed.FlashData(pose);
  // aimed holds one entry. both holds two, so the counts differ; posed holds one as well, but of
  // another type. HasDiff, Copy and FillUnitData each refuse and log one error, which makes three
  // per round.
  for (const UnitSyncTotalData* other : {&both, &posed}) {
    UnitSyncData message;
    EXPECT_FALSE(aimed.HasDiff(*other, true));
    aimed.Copy(*other);
    aimed.FillUnitData(*other, message, false);
    EXPECT_FALSE(message.has_aimdata() || message.has_posedata());
    const std::string_view why = other == &both ? "different Data Count" : "DataType is not match";
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(why), HasSubstr(why), HasSubstr(why)));
  }
  UnitSyncData message;
  // The refused copies have left the aim entry in place, and it is written although the set is
  // compared with itself.
  aimed.FillUnitData(aimed, message, false);
  EXPECT_TRUE(message.has_aimdata());
}

TEST_F(Sync, AReceivedPoseAndAimAreApplied) {
  Charactor& other = Character(2);
  UnitSyncData data;
  data.mutable_posedata()->set_m_ipose(6);
  // Despite its name the field carries the pitch, with a full turn near 65535: 8191 is an eighth,
  // or 45 degrees up.
  data.mutable_aimdata()->set_m_iaimposxz(8191);
  auto& aim = *other.GetController<SyncAimController>(true);
  other.GetController<UnitSyncController>()->OnReceiveUnitData(data);
  EXPECT_EQ(other.GetMoveBehaviorType(), MoveBehaviorType::SquatIdle);
  EXPECT_FLOAT_EQ(other.GetUnitVisual()->CharacterController()->Height(), 1.2f);
  EXPECT_THAT(aim.GetCurAimDir(), IsNear(Normalized(Vector3(0, 1, 1))));

  // Only height and forward distance count: the target at x = 3 still gives 45 degrees. Looking
  // down wraps round, so 45 degrees below is seven eighths of a turn, 57343.
  for (const auto& [target, pitch] :
       {std::pair(Vector3(0, 0, 5), 0), {{3, 5, 5}, 8191}, {{0, -5, 5}, 57343}}) {
    aim.SetControllerAimPos(target);
    EXPECT_NEAR(aim.GetCurrentDataRecord()->GetAimDir(), pitch, 1);
  }
}

TEST_F(Sync, RisingNeedsHeadroomAndFeetOnTheGround) {
  Slab({0, -0.5f, 0}, {9, 1, 9});
  Charactor& unit = Character(1);
  const auto pose = [&] { return unit.GetUnitVisual()->GetPose(); };
  UnitCommonInterface::Crawl("1");
  // The underside is at 1.9, too low to stand under but high enough for the 1.2 of a crouching
  // unit.
  SceneObject& ceiling = Slab({0, 2, 0}, {4, 0.2f, 4}, GameLayer::LAYER_BUILDING);
  UnitCommonInterface::Stand("1");
  EXPECT_EQ(pose(), PoseStateType::Prone);
  UnitCommonInterface::Crouch("1");
  EXPECT_EQ(pose(), PoseStateType::Crouch);

  // Destroyed at once, since no step runs before the next call. From here on only the jump flag
  // can hold the unit down.
  ceiling.DestroyNow();
  unit.SetState(MoveStateType::Jump, true);
  UnitCommonInterface::Stand("1");
  EXPECT_EQ(pose(), PoseStateType::Crouch);
  unit.SetState(MoveStateType::Jump, false);
  // From a crouch, a jump request makes the unit stand up.
  UnitCommonInterface::Jump("1");
  EXPECT_EQ(pose(), PoseStateType::Stand);
}

}  // namespace
}  // namespace qx
