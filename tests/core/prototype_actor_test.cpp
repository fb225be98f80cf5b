/*
 * Tests a layered state machine by itself, then two actors that run on one. The machine's test
 * records entries and exits through small states that write to a shared log. The actors are driven
 * by injected keys, direct calls and a test screen, and judged by their position, their animator
 * flags and the current state of a layer: Actor is checked on the upper layer, ActorNew on the
 * base layer.
 */
#include "core/devtools/actor.h"
#include "core/devtools/test_components.h"
#include "engine/animation/animator.h"
#include "engine/animation/state_chart.h"
#include "engine/assets/catalogue.h"
#include "engine/input/input.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using ::testing::ElementsAre;

// Notes its entries and exits.
struct Noted : IState {
  // The state keeps a reference to the log, so the log must outlive the machine that holds the
  // state; the test declares it first for that.
  Noted(StateEnum id, std::vector<std::string>& log) : id(id), log(log) {}
  StateEnum GetState() const override { return id; }
  LayerEnum GetLayer() const override { return LayerEnum::BaseLayer; }
  void OnEnter() override { log.push_back(fmt::format("enter {}", StateName(id))); }
  void OnExit() override { log.push_back(fmt::format("exit {}", StateName(id))); }
  StateEnum id;
  std::vector<std::string>& log;
};

TEST_F(EngineTest, TheStateMachineKeepsOneStateOfAnIdInALayerAndReentersTheCurrentOne) {
  std::vector<std::string> log;
  FSM machine;
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<Noted>(StateEnum::idle, log));
  // A second state with the same id is refused with a log entry.
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<Noted>(StateEnum::idle, log));
  EXPECT_TRUE(WasLogged("FSMSystem(容错)：该状态【idle】已经被添加！"));
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<Noted>(StateEnum::jump, log));
  // The layer given counts, not the one that the state names, and the move layer takes none.
  machine.AddState(LayerEnum::MoveLayer, std::make_shared<Noted>(StateEnum::move, log));
  EXPECT_EQ(machine.GetState(LayerEnum::BaseLayer, StateEnum::idle), nullptr);
  EXPECT_EQ(machine.GetState(LayerEnum::MoveLayer, StateEnum::move), nullptr);

  machine.ChangeState(LayerEnum::UpperLayer, StateEnum::idle);
  machine.ChangeState(LayerEnum::UpperLayer, StateEnum::idle);
  // No squat state was added, so the change is refused and idle stays current. That is why the
  // next change still logs "exit idle" before "enter jump".
  machine.ChangeState(LayerEnum::UpperLayer, StateEnum::squat);
  EXPECT_TRUE(WasLogged("该状态【squat】不存在于状态机中！"));
  machine.ChangeState(LayerEnum::UpperLayer, StateEnum::jump);
  EXPECT_THAT(log, ElementsAre("enter idle", "exit idle", "enter idle", "exit idle", "enter jump"));
  EXPECT_EQ(machine.GetCurrentState(LayerEnum::UpperLayer)->GetState(), StateEnum::jump);

  // A removed current state stays current until the machine is finished.
  log.clear();
  // Over the two removals and RemoveAllState, jump hears OnExit twice although it was entered
  // once, so a state's OnExit must bear being called again.
  machine.RemoveState(LayerEnum::UpperLayer, StateEnum::jump);
  machine.RemoveState(LayerEnum::UpperLayer, StateEnum::jump);
  EXPECT_TRUE(WasLogged("该状态【jump】已经被移除！"));
  EXPECT_EQ(machine.GetCurrentState(LayerEnum::UpperLayer)->GetState(), StateEnum::jump);
  machine.RemoveAllState();
  EXPECT_THAT(log, ElementsAre("exit jump", "exit jump"));
  EXPECT_EQ(machine.GetCurrentState(LayerEnum::UpperLayer), nullptr);
}

// An actor on an animator whose chart has the flags and directions, with no camera in the scene.
class PrototypeActor : public EngineTest {
 protected:
  // The content has to be in place before Require looks for the chart, and the controller is set
  // before the first step, so the actor's first frame already finds its parameters. DirX and DirY
  // name no kind and are read as floats.
  PrototypeActor() {
    UseContent({{"Actor.controller.json", R"({
      "parameters": [{"name": "HasMove", "kind": "Bool"}, {"name": "HasJump", "kind": "Bool"},
                     {"name": "HasGrovel", "kind": "Bool"}, {"name": "HasSquat", "kind": "Bool"},
                     {"name": "HasAttack", "kind": "Bool"}, {"name": "DirX"}, {"name": "DirY"}],
      "layers": [{"name": "Base", "states": [{"name": "Still"}]}]})"}});
    animator_.SetController(Catalogue::Require<StateChart>("Actor.controller.json"));
    Step();
  }

  // Dereferences the current state unchecked, so call it only while the upper layer has one.
  StateEnum Upper() { return actor_.GetFSM()->GetCurrentState(LayerEnum::UpperLayer)->GetState(); }

  // The order matters: both components are added to body_, which must be made first.
  SceneObject& body_ = SceneObject::Create("Body");
  Animator& animator_ = body_.AddComponent<Animator>();
  Actor& actor_ = body_.AddComponent<Actor>();
};

TEST_F(PrototypeActor, MovesDiagonallyAtTheShiftSpeedWhileTwoKeysAreHeld) {
  actor_.ShiftSpeed = 2;
  Input::InjectKey(Key::W, true);
  Input::InjectKey(Key::D, true);
  Step(10, 0.1);
  // Ten steps of 0.1 s at speed 2 give 2 along each axis. The diagonal is not scaled down, so the
  // actor really covers about 2.83.
  EXPECT_THAT(body_.Position(), IsNear(Vector3(2, 0, 2)));
  EXPECT_EQ(animator_.GetFloat("DirX"), 1);
  EXPECT_EQ(animator_.GetFloat("DirY"), 1);
  EXPECT_TRUE(animator_.GetBool("HasMove"));

  Input::InjectKey(Key::W, false);
  Input::InjectKey(Key::D, false);
  Step();
  EXPECT_FALSE(animator_.GetBool("HasMove"));
  EXPECT_EQ(animator_.GetFloat("DirX"), 0);
}

TEST_F(PrototypeActor, GrovellingTogglesAndAJumpFromItOnlyStandsUp) {
  actor_.DoGrovel();
  EXPECT_TRUE(animator_.GetBool("HasGrovel"));
  actor_.DoGrovel();
  EXPECT_EQ(Upper(), StateEnum::idle);
  EXPECT_FALSE(animator_.GetBool("HasGrovel"));

  actor_.DoGrovel();
  // A jump while grovelling goes back to idle and neither sets IsJump nor raises the animator
  // flag; a further DoJump would be needed to leave the ground.
  actor_.DoJump();
  EXPECT_EQ(Upper(), StateEnum::idle);
  EXPECT_FALSE(actor_.IsJump);
  EXPECT_FALSE(animator_.GetBool("HasJump"));

  // The test screen's buttons reach the actor that started last.
  body_.AddComponent<TestUI>().OnClickSquat();
  EXPECT_TRUE(animator_.GetBool("HasSquat"));
}

TEST_F(PrototypeActor, AJumpRisesPastOneAndAHalfAndEndsAtTheFirstHeightOfAtMostAHalf) {
  actor_.DoJump();
  EXPECT_TRUE(animator_.GetBool("HasJump"));
  float highest = 0;
  int frames = 0;
  // The height is read after each step, so the peak frame is included. The cap of 200 frames ends
  // the loop even if the jump never does.
  for (; actor_.IsJump && frames < 200; ++frames) Step(), highest = std::max(highest, body_.Position().y);
  EXPECT_NEAR(highest, 1.52f, 1e-3f);
  // A default step is 0.02 s and moves the actor by 0.04. Rising, frame 37 reaches 1.48 and frame
  // 38 passes 1.5 at 1.52. Falling, 25 frames lead to 0.52 and the 26th to 0.48, the first height
  // of at most 0.5. The actor then stays there and does not return to 0.
  EXPECT_EQ(frames, 38 + 26);
  EXPECT_NEAR(body_.Position().y, 0.48f, 1e-3f);
  EXPECT_EQ(Upper(), StateEnum::idle);
  EXPECT_FALSE(animator_.GetBool("HasJump"));
  Step(5);
  EXPECT_NEAR(body_.Position().y, 0.48f, 1e-3f);
}

TEST_F(PrototypeActor, TheVariantAsksForStatesItLacksAndChangesNothing) {
  SceneObject& other = SceneObject::Create("Other");
  ActorNew& variant = other.AddComponent<ActorNew>();
  Step();
  variant.DoGrovel();
  EXPECT_TRUE(WasLogged("该状态【grovel】不存在于状态机中！"));
  // The refused grovel leaves the layer with no current state at all, so the pointer itself is
  // compared here.
  EXPECT_EQ(variant.GetFSM()->GetCurrentState(LayerEnum::BaseLayer), nullptr);
  // Unlike grovel, jump is a state the variant has: it becomes current on the base layer.
  variant.DoJump();
  EXPECT_TRUE(variant.IsJump);
  EXPECT_EQ(variant.GetFSM()->GetCurrentState(LayerEnum::BaseLayer)->GetState(), StateEnum::jump);
}

}  // namespace
}  // namespace qx
