/*
 * Enters and leaves the local character's fight state by script calls and listens to the reports
 * of its flag. Timed reasons and buffs hold the flag together: each entry reports true, and false
 * comes when the last reason ends or a reset clears them. Heard gives the reports since it was
 * last read, so each check covers only the calls and waits before it.
 */
#include "interaction/local_character_fight_state_manager.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

// Through the scripts' unit facade, hearing each report of the flag.
class FightState : public UnitsTest {
 protected:
  FightState() { Listen("fightStateChanged", 1); }

  static void Call(std::string_view code) { Script(fmt::format("UnitCommonInterface.{}", code)); }
  // The cast cuts off the fraction, so adding 0.5 rounds to the nearest step.
  static void Wait(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
};

TEST_F(FightState, TimedReasonsEachReportAndTheLastEndsTheFight) {
  Call("AutoExitFightState(0.5)");
  Call("AutoExitFightState(1)");
  EXPECT_EQ(Heard(), "true true");
  // At 0.7 s the first reason has ended but the 1 s one still runs, so the report says true. By
  // 1.2 s both are over.
  Wait(0.7);
  EXPECT_EQ(Heard(), "true");
  EXPECT_TRUE(LocalCharacterFightStateManager::GetFightState());
  Wait(0.5);
  EXPECT_EQ(Heard(), "false");
  EXPECT_FALSE(LocalCharacterFightStateManager::GetFightState());
}

TEST_F(FightState, ABuffHoldsUntilItIsLetGoAndItsLastExitTimeHasPassed) {
  Call("ExitBuffFightState(7, 0.1)");  // Never entered.
  Call("EnterBuffFightState(7)");
  Call("ExitBuffFightState(7, 0.5)");
  Wait(0.3);
  Call("EnterBuffFightState(7)");  // Holds again.
  // Well past the 0.5 s of the exit above, which the second entry has cancelled.
  Wait(1);
  EXPECT_EQ(Heard(), "true true");
  EXPECT_TRUE(LocalCharacterFightStateManager::GetFightState());

  Call("ExitBuffFightState(7, 0.5)");
  Wait(0.3);
  Call("ExitBuffFightState(7, 1)");  // Counted afresh from here.
  // This is 1.1 s after the first exit but only 0.8 s after the second, whose full second has yet
  // to pass.
  Wait(0.8);
  EXPECT_EQ(Heard(), "");
  Wait(0.3);
  EXPECT_EQ(Heard(), "false");
}

TEST_F(FightState, AResetEndsEveryReasonAndNoTimerFiresAfterIt) {
  Call("AutoExitFightState(0.5)");
  Call("EnterBuffFightState(3)");
  Call("ExitBuffFightState(3, 0.5)");
  Call("EnterBuffFightState(4)");
  Call("ResetFightState()");
  EXPECT_EQ(Heard(), "true true true false");
  // Long enough for both 0.5 s timers to run out, had the reset left them alive.
  Wait(1);
  EXPECT_EQ(Heard(), "");

  // The records go back into use.
  Call("AutoExitFightState(0.2)");
  Wait(0.4);
  EXPECT_EQ(Heard(), "true false");
}

}  // namespace
}  // namespace qx
