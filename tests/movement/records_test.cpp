/*
 * Checks the arithmetic of movement without a scene: how records pack into network messages and
 * come back, how speed follows orders, and how steps and timed motions are worked out. Records
 * pass through two helpers, one giving the message and the other the record read back from it.
 * Angles are thousandths of a degree, and the expected figures are exact where rounding matters,
 * since both ends of the wire must agree on them. The axis and smoother tests carry state from one
 * expectation to the next, so their order matters.
 */
#include <gmock/gmock.h>

#include "movement/climb/climb_data.h"
#include "movement/common/motion_axes.h"
#include "movement/move_data.h"
#include "movement/smoothers.h"
#include "movement/target/target_motion.h"
#include "protocol/world/map_logic.pb.h"

namespace qx {
namespace {

using enum ControlEvent;
using ::testing::ElementsAre;

// The record that fills the message is the one last sent, and next is compared with it. When
// by_difference is set, angles and gears that have changed too little are left out.
ProtoMapLogic::UnitMoveData SampleOf(const MoveData& next, MoveData last = {}, bool by_difference = false) {
  UnitSyncData message;
  last.FillUnitSyncData(next, message, by_difference);
  return message.movedata();
}

// The null stands for the earlier record, so nothing can be filled in from one and the result
// shows what the message alone carries.
MoveData OverTheWire(const MoveData& record) {
  return *MoveData::GetMoveDataFromNetMessage(SampleOf(record), nullptr);
}

TEST(MoveRecords, HoldOneOrderOfEachGroup) {
  MoveData record;
  for (const ControlEvent order :
       {BackwardBegin, ForwardBegin, ShiftRightBegin, OriChanging, FallBegin, None, ClimbUp})
    record.AddOrder(order);
  // Each group has its own hex digit, so ForwardBegin has replaced BackwardBegin instead of
  // joining it. The four orders added next change the low digits from 0231 to 3342 and leave the
  // leading 1 alone.
  EXPECT_EQ(record.Order, 0x100231);
  EXPECT_EQ(record.GetOriOrder(), OriChanging);
  EXPECT_FALSE(record.IsOrderMotionless() || record.HasOrder(FallBegin));
  for (const ControlEvent order : {ForwardEnd, ShiftRightEnd, OriEnd, JumpDuring}) record.AddOrder(order);
  EXPECT_EQ(record.Order, 0x103342);
  EXPECT_TRUE(record.IsOrderMotionless());
}

// A full turn is 65535 steps, and both directions cut off the fraction: 180000 gives 32767.5, sent
// as 32767, which comes back as 179997. Headings outside one turn are wrapped first, so 450000 and
// -630000 both travel as 90000, but 360000 itself stays 65535 and does not become 0.
TEST(MoveRecords, TruncateAnglesAndGearsOnTheWire) {
  const struct {
    int heading;
    uint32_t bits;
    int received;
  } cases[] = {{180000, 32767, 179997}, {90000, 16383, 89995}, {1000, 182, 999},
               {360000, 65535, 360000}, {-1, 65534, 359994},   {450000, 16383, 89995},
               {-630000, 16383, 89995}};
  for (const auto& [heading, bits, received] : cases) {
    MoveData record;
    record.MoveDir = record.FaceDirYaw = heading;
    record.SetMoveGear(300);
    record.SetShiftGear(100);
    // The heading takes the low 16 bits and each gear 8 bits above it. A gear of 300 keeps only
    // its low 8 bits, 300 - 256 = 44.
    EXPECT_EQ(SampleOf(record).m_imovedir_gear(), bits | 44 << 16 | 100 << 24) << heading;
    EXPECT_EQ(SampleOf(record).m_ifacepitchyaw(), bits) << "the yaw must not spill into the pitch";
    EXPECT_EQ(OverTheWire(record).MoveDir, received);
  }
}

TEST(MoveRecords, KeepALookDownwards) {
  MoveData record;
  record.SetFaceDirPitch(-80000);
  // The pitch is held to -60000, which wraps to 300000 and is sent as 54612. That reads back as
  // 299997, and the receiver takes off a turn to get -60003.
  EXPECT_EQ(SampleOf(record).m_ifacepitchyaw() >> 16, 54612);
  EXPECT_EQ(OverTheWire(record).FaceDirPitch(), -60003);
}

TEST(MoveRecords, SendOnlyWhatHasChangedEnough) {
  const auto sent = [](void (*change)(MoveData&)) {
    MoveData next;
    change(next);
    const auto sample = SampleOf(next, {}, true);
    // Place and order are sent even when nothing else is.
    EXPECT_TRUE(sample.has_m_icellxz() && sample.has_m_iorder());
    return std::pair(sample.has_m_imovedir_gear(), sample.has_m_ifacepitchyaw());
  };
  // The limit is 5000 itself, which is not yet enough, and starting to walk does not force the
  // angles out. OriEnd below does, with no angle changed.
  EXPECT_EQ(sent([](MoveData& d) { d.MoveDir = 5000, d.AddOrder(ForwardBegin); }), std::pair(false, false));
  EXPECT_EQ(sent([](MoveData& d) { d.MoveDir = 5001; }), std::pair(true, false));
  EXPECT_EQ(sent([](MoveData& d) { d.FaceDirYaw = 5001; }), std::pair(false, true));
  EXPECT_EQ(sent([](MoveData& d) { d.AddOrder(OriEnd); }), std::pair(true, true));
}

TEST(ClimbRecords, TravelWholeAndInheritWhatIsLeftOut) {
  ClimbData record;
  record.Init({10, 2, 30}, kLeft, ClimbUp, 7);
  record.MarkType = LadderOperatorType::Top;
  UnitSyncData message;
  // Compared with itself the record has no differences, yet the whole of it must be in the
  // message.
  record.FillUnitSyncData(record, message, true);
  // Left is 270 degrees, and 270000 × 65535 / 360000 cuts to 49151.
  EXPECT_EQ(message.climbdata().m_idirandorder(), 24u << 16 | 49151);
  EXPECT_TRUE(ClimbData::GetClimbDataFromNetMessage(message.climbdata(), nullptr)->IsEqual(record, false));
  EXPECT_TRUE(ClimbData::GetClimbDataFromNetMessage({}, &record)->IsSame(record));
}

TEST(MotionAxes, ReachTheirCapAndBrakeTwiceAsHardToReverse) {
  ActorProperty properties;
  for (const auto& [id, value] : {std::pair(ActPropDef::MaxMoveSpeed, 3500),
                                  {ActPropDef::MaxMoveBackSpeed, 1500},
                                  {ActPropDef::MoveAccelerate, 10000},
                                  {ActPropDef::MoveDesc, 5000}})
    properties.SetActorProperty(id, value);
  MoveLogicParam p;
  const auto run = [&](ControlEvent order, uint32_t gear, int frames) {
    p.NextMoveOrder = order;
    std::vector<int> speeds;
    for (int i = 0; i < frames; ++i) {
      MoveMethod::UpdateOrder(
          100,
          {p.CurMoveDir, MotionDir::Forward, p.MoveStat, MotionStat::MoveAcc, p.NextMoveOrder, ForwardBegin,
           p.RunningAccParamForward, p.RunningAccParamBackward},
          properties, gear, 1);
      // The stored speed has no sign, so the direction supplies it.
      speeds.push_back(MoveMethod::MoveFlag(p.CurMoveDir) *
                       properties.GetActorPropertyI(ActPropDef::CurMoveSpeed));
    }
    return speeds;
  };
  // A frame of 100 ms adds 1000 up to the cap of 3500. Each run goes on from the speed that the
  // one before left.
  EXPECT_THAT(run(ForwardBegin, 100, 5), ElementsAre(1000, 2000, 3000, 3500, 3500));
  // Half gear halves the cap to 1750, and the speed comes down to it by 500 a frame.
  EXPECT_THAT(run(ForwardBegin, 50, 5), ElementsAre(3000, 2500, 2000, 1750, 1750));
  // Reversing brakes by 1000 a frame and stops at 0 for a frame before going back: 1750, 750, 0,
  // -1000, then the backward cap.
  EXPECT_THAT(run(BackwardBegin, 100, 4), ElementsAre(750, 0, -1000, -1500));
  EXPECT_THAT(run(BackwardEnd, 100, 3), ElementsAre(-1000, -500, 0));
  EXPECT_EQ(p.MoveStat, MotionStat::MoveEnd);
  EXPECT_EQ(p.NextMoveOrder, None);
}

TEST(StepSmoothers, ChangeByATenthWhileUnderWay) {
  MoveXZSmoother level;
  const std::pair<float, float> steps[] = {{0.7f, 0.7f}, {1, 0.77f}, {0.55f, 0.693f}, {0.3f, 0.3f}, {10, 2}};
  // The 9 is height, which the level smoother ignores. After 0.7 a step may grow to 0.77 and then
  // shrink to 0.693, while 0.3 is taken at once and 10 is cut to 2.
  for (const auto& [distance, step] : steps)
    EXPECT_FLOAT_EQ(level.CalcSmoothMoveDist({distance, 9, 0}, kZero, 1, false), step);

  MoveYSmoother height;
  // Height grows by a tenth too, but shrinks by a fifth: 0.33 × 0.8 = 0.264.
  const std::pair<float, float> rises[] = {{1, 0.3f}, {1, 0.33f}, {0.1f, 0.264f}, {-0.064f, 0.1f}};
  for (const auto& [rise, step] : rises)
    EXPECT_NEAR(height.CalcSmoothMoveDist(kUp * rise, kZero, false, 0), step, 1e-6f);
}

TEST(TargetMotions, SpeedUpThenBrakeThenCruise) {
  const Vector3 target(10, 0, 0);
  const struct {
    TargetMotion motion;
    int time;
    float x;
    int whole_time;
  } cases[] = {{{2000, 9000, 4000, 4000, false}, 1000, 2, 5000},
               {{0, 4000, 4000, 0, true}, 1500, 4, 3000},
               {{2000, 4000, 2000, 4000, true}, 1500, 3.5f, 3125},
               {{2000, 0, 0, 0, true}, 1000, 0, 0}};
  // The first motion keeps to 2 a second, so 10 takes 5000 ms. The second gains 4 a second in its
  // first second, covering 2, and does the other 8 in two more; at 1500 ms it is at 2 + 2 = 4.
  for (const auto& [motion, time, x, whole_time] : cases) {
    EXPECT_FLOAT_EQ(motion.CalcDestPos(time, kZero, kZero, target).x, x);
    EXPECT_EQ(motion.GetMoveTime(kZero, target), whole_time);
  }
  const TargetTurn turn{40000, 10000, 330000};
  EXPECT_EQ(turn.GetFitRotTime(), 1000);
  // The short way from 10000 to 330000 is 40000 backwards. Halfway the angle is left below zero,
  // but the end gives the target exactly as it was set, not -30000.
  EXPECT_EQ(turn.GetDestAngle(500), -10000);
  EXPECT_EQ(turn.GetDestAngle(1000), 330000);
}

}  // namespace
}  // namespace qx
