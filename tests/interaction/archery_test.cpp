#include "animation/anim_controller.h"
#include "engine/input/input.h"
#include "interaction/combat.h"
#include "tests/interaction/combat_test.h"

namespace qx {
namespace {

// The sample's bow, in the local player's hand: Q draws, and letting go shoots.
class Archery : public CombatTest {
 protected:
  Archery() {
    ListenToHits();
    player = &Character<LocalCharactor>(1);
    Script("disarm = require('Unit.Combat').Arm(UnitManager.Instance:GetLocalPlayer())");
    Step();
  }
  // Draws for `frames` frames (50 for a full draw), then lets go; the shot's random value is `rand`.
  static void DrawAndShoot(int frames, float rand) {
    Script(fmt::format("math.random = function() return {} end", rand));
    Input::InjectKey(Key::Q, true);
    Step(frames);
    Input::InjectKey(Key::Q, false);
    Step();
  }
  // The one object that carries a component of this type, shown or not.
  template <class T>
  static Handle<SceneObject> One() {
    const auto found = Scenes::FindComponents<T>(Inactive::Include);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : &found[0]->Object();
  }

  LocalCharactor* player = nullptr;
};

TEST_F(Archery, DrawingShowsTheLineAndClosesTheCrosshairAndLettingGoShootsAnArrowThatSticks) {
  const Handle<SceneObject> bow = One<BowWeaponAnimationController>();
  ASSERT_TRUE(bow);
  EXPECT_EQ(bow->Parent()->Name(), "Lod0_Bip001_PropL");
  EXPECT_FALSE(bow->IsActiveSelf()) << "shown only while drawn";

  // A wall in the arrow's way, beside the player's shoulder.
  SceneObject& wall = Slab({0.35f, 1, 8}, {4, 4, 0.2f}, GameLayer::LAYER_OBJECT);
  Slab({0, -1, 0}, {40, 1, 40});
  Step();
  Input::InjectKey(Key::Q, true);
  Step(50);  // A full draw.
  EXPECT_TRUE(bow->IsActiveSelf());
  // The figure's upper body follows the draw.
  const auto drawn = [&] {
    return player->GetController<AnimController>()->AnimModifier()->GetAnimParamValue(NameHash("BowDraw"));
  };
  EXPECT_EQ(drawn(), 1);
  EXPECT_TRUE(AimPointManager::IsCharing());
  EXPECT_FLOAT_EQ(AimPointManager::GetChargePercentage(), 1);
  const Handle<SceneObject> line = One<BowAimLineRenderer>();
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->IsActiveSelf());
  EXPECT_THAT(line->GetComponent<BowAimLineRenderer>()->EndpointEffect->Position().z,
              testing::FloatNear(7.9f, 0.05f))
      << "the line ends on the wall";

  Script("math.random = function() return 0.5 end");
  Input::InjectKey(Key::Q, false);
  Step(25);  // Half a second, at 40 m/s.
  EXPECT_FALSE(bow->IsActiveSelf());
  EXPECT_FALSE(line->IsActiveSelf());
  EXPECT_FALSE(AimPointManager::IsCharing());
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(Hits(), fmt::format("hitScene:{}", GameLayer::LAYER_OBJECT));
  EXPECT_TRUE(WasLogged("The arrow stuck in Slab"));
  const Handle<SceneObject> arrow = One<BowArrowBase>();
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->GetComponent<BowArrowBase>()->ArrowState, BowArrowState::Recycling);
  EXPECT_EQ(arrow->Parent().Get(), &wall) << "it sticks in the wall";

  wall.GetComponent<BoxCollider>()->SetEnabled(false);
  Step(50);
  EXPECT_EQ(arrow->GetComponent<BowArrowBase>()->ArrowState, BowArrowState::Stop) << "it fell to the ground";

  Script("disarm()");
  Step();
  EXPECT_TRUE(Scenes::FindComponents<BowWeaponAnimationController>(Inactive::Include).empty());
}

TEST_F(Archery, AnArrowMakesABoarFlinchAndNowAndThenBreaks) {
  Thing(2, kBoar, {0.55f, 0, 6});
  Step();
  DrawAndShoot(50, 0.5f);
  Step(30);
  EXPECT_EQ(Hits(), "hit:1");
  EXPECT_TRUE(WasLogged("Shot 2 on part 1"));

  DrawAndShoot(50, 0.1f);
  Step(30);
  EXPECT_EQ(Hits(), "hit:1 arrowBrokeOnUnit:1") << "a broken arrow still strikes";
  EXPECT_TRUE(WasLogged("The arrow broke"));
}

}  // namespace
}  // namespace qx
