/*
 * Checks the two visible parts of a bow: the line that previews the arrow's path and the animation
 * of the bow itself. The line is redrawn on each UpdateLine call, with its end mark placed at the
 * first solid hit or at full length. The bow's animator copies parameters from the holder's
 * animation manager between BindUnit and Reset. The chart and the string bone are set up before
 * the controller is added.
 */
#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "animation/anim_util.h"
#include "engine/animation/animator.h"
#include "engine/graphics/ribbons.h"
#include "tests/interaction/combat_test.h"

namespace qx {
namespace {

class Bow : public CombatTest {
 protected:
  Bow() {
    SceneObject& object = SceneObject::Create("AimLine");
    // Points are relative to the line's own object, which UpdateLine moves to where the line
    // begins.
    object.AddComponent<Line>().world_space = false;
    aim = &object.AddComponent<BowAimLineRenderer>();
    end = &SceneObject::Create("End");
    // Hidden at first, so the test can see that drawing shows it.
    end->SetActive(false);
    aim->EndpointEffect = end;
  }
  // Along z from (0, 1, 0), at 20 m/s without gravity.
  size_t Draw(float length) {
    aim->UpdateLine({0, 1, 0}, {0, 1, 10}, 20, 0, length);
    return aim->Object().GetComponent<Line>()->points.size();
  }

  BowAimLineRenderer* aim = nullptr;
  Handle<SceneObject> end;
};

TEST_F(Bow, TheAimLineFollowsTheArrowsPathUntilSomethingSolidCutsItShort) {
  using L = GameLayer;
  // (30 - 2) / 0.7 = 40 points. The first lies one segment past the start, at 2.7 m in the world,
  // and the last at 30.
  EXPECT_EQ(Draw(30), 40u) << "2 m skipped, and 0.7 m a segment";
  EXPECT_TRUE(aim->Object().IsActiveSelf());
  EXPECT_THAT(aim->Object().Position(), IsNear(Vector3(0, 1, 2)));
  EXPECT_THAT(aim->Object().GetComponent<Line>()->points[0], IsNear(Vector3(0, 0, 0.7f)));
  EXPECT_TRUE(end->IsActiveSelf());
  EXPECT_THAT(end->Position(), IsNear(Vector3(0, 1, 30)));

  // The wall's near face is at 9.9, and (9.9 - 2) / 0.7 is about 11.3, so a line that is cut ends
  // with its twelfth point on the wall. Triggers, pieces, workbenches and the local player let it
  // through.
  const struct {
    int layer;
    bool trigger;
    size_t points;
  } cases[] = {{L::LAYER_OBJECT, false, 12},    {L::LAYER_OBJECT, true, 40},
               {L::LAYER_PIECE, false, 40},     {L::LAYER_LOCALPLAYER, false, 40},
               {L::LAYER_Workbench, false, 40}, {L::LAYER_PLAYER, false, 12}};
  for (const auto& [layer, trigger, points] : cases) {
    SCOPED_TRACE(fmt::format("layer {}, trigger {}", layer, trigger));
    SceneObject& wall = Slab({0, 1, 10}, {2, 2, 0.2f}, layer);
    wall.GetComponent<BoxCollider>()->SetTrigger(trigger);
    Step();
    ASSERT_EQ(Draw(30), points);
    if (points == 12) {
      EXPECT_THAT(end->Position(), IsNear(Vector3(0, 1, 9.9f))) << "at the hit";
    }
    wall.DestroyNow();
  }

  // Moved to an arbitrary place to show that a line without points leaves the end mark alone.
  end->SetPosition({5, 5, 5});
  EXPECT_EQ(Draw(2), 0u) << "no longer than the stretch that is skipped";
  EXPECT_EQ(end->Position(), Vector3(5, 5, 5));
  aim->UpdateLine({0, 1, 0}, {0, 1, 10}, 0, 0, 30);
  EXPECT_EQ(aim->Object().GetComponent<Line>()->points.size(), 0u) << "no power, no line";
  aim->EnableAimLineRenderer(false);
  EXPECT_FALSE(aim->Object().IsActiveSelf());
}

TEST_F(Bow, TheBowMirrorsThePoseAndJumpOfWhoeverHoldsItUntilItIsReset) {
  Charactor& holder = Character(1);
  auto* manager = dynamic_cast<AnimManagerNew*>(holder.GetController<AnimController>()->AnimModifier());
  ASSERT_TRUE(manager);
  SceneObject& model = SceneObject::Create("BowModel");
  Animator& animator = model.AddComponent<Animator>();
  const Ref<StateChart> chart = MakeAsset<StateChart>();
  using enum ParameterType;
  // The animator needs these parameters under the names that the controller writes to.
  for (const auto& [name, type] :
       {std::pair{"pose_Display", Float}, {"isJump", Bool}, {"Skill_ID", Int}, {"AttackTrig", Trigger}})
    chart->parameters.push_back({name, type, 0, NameHash(name)});
  animator.SetController(chart);
  SceneObject& string = SceneObject::Create("Bone_String", &model);
  auto& bow = model.AddComponent<BowWeaponAnimationController>();

  // Set before binding, so the bow can only have it from the copy that BindUnit makes.
  manager->SetAnimParam(AnimUtil::Pose_Display, 2.0f);
  bow.BindUnit(&holder);
  EXPECT_EQ(bow.CharacterAnimManager, manager);
  EXPECT_EQ(animator.GetFloat(AnimUtil::Pose_Display), 2) << "copied at once";
  // A jump counts at 1 within a small tolerance: 1.0000005 passes and 0.99 does not. The expected
  // values alternate, so each row must really change the flag.
  const struct {
    float jump;
    bool jumping;
  } cases[] = {{1, true}, {0, false}, {1.0000005f, true}, {0.99f, false}};
  for (const auto& [jump, jumping] : cases) {
    manager->SetAnimParam(AnimUtil::IsJump, jump);
    EXPECT_EQ(animator.GetBool(AnimUtil::IsJump), jumping) << jump;
  }

  bow.PlayAnimation(1001);
  EXPECT_EQ(animator.GetInteger(AnimUtil::SkillID), 1001);
  EXPECT_TRUE(animator.GetBool(AnimUtil::AttackTrig));

  // Pulled back by hand as in a draw; Reset has to find the bone under the model and return it.
  string.SetLocalPosition({0, 0, -0.3f});
  bow.Reset();
  EXPECT_FALSE(bow.Owner);
  EXPECT_EQ(string.LocalPosition(), kZero) << "the string is let go";
  // Differs from the 2 copied earlier, so a link that was left in place would show.
  manager->SetAnimParam(AnimUtil::Pose_Display, 1.0f);
  EXPECT_EQ(animator.GetFloat(AnimUtil::Pose_Display), 2) << "no longer mirrored";

  // Bound straight after creation, with no Load in between.
  WorldUnit& stone = Create<WorldUnit>(2, Model(""));
  bow.BindUnit(&stone);
  EXPECT_FALSE(bow.CharacterAnimManager) << "waits for a unit whose loads have not started";
}

}  // namespace
}  // namespace qx
