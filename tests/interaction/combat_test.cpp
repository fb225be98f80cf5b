/*
 * Checks the swing window of a melee detector, the samples and action shapes of a body part, the
 * search for the collider behind a server hit, and the removal of stuck arrows. A detector needs
 * an owner, bound directly or through the unit, and a box before StartDetect or UpdateDetect can
 * record where the box is. The search takes its input as fields and hands its answer to a callback
 * that runs inside StartCalculate.
 */
#include <set>

#include "interaction/combat.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

class Combat : public UnitsTest {
 protected:
  // A weapon whose box sits one metre ahead of its object.
  static MeleeWeaponDetector& Weapon(const Vector3& position, bool with_box = true) {
    SceneObject& weapon = SceneObject::Create("Sword");
    weapon.SetPosition(position);
    if (with_box) weapon.AddComponent<BoxCollider>().SetCenter({0, 0, 1});
    return weapon.AddComponent<MeleeWeaponDetector>();
  }
};

TEST_F(Combat, ASwingOpensAWindowWithNothingCountedAndEachStepRemembersTheBoxCentre) {
  UnitBase& attacker = Create<Charactor>(1, Model(kSkeleton));
  MeleeWeaponDetector& detector = Weapon({1, 2, 3});
  attacker.BindMeleeWeaponDetector(1, &detector);
  EXPECT_TRUE(detector.DetectCollider) << "found when it is bound";
  // Leftovers of an earlier swing, so that the zeros below show StartDetect clearing them.
  detector.HittedCounter = 2;
  detector.Timer = 0.3f;

  detector.StartDetect(0.5f);
  EXPECT_TRUE(detector.DetectorIsEnabled);
  EXPECT_EQ(detector.Duration, 0.5f);
  EXPECT_EQ(detector.Timer, 0);
  EXPECT_EQ(detector.HittedCounter, 0);
  // The object at (1, 2, 3) plus the box's offset of (0, 0, 1) gives (1, 2, 4).
  EXPECT_EQ(detector.LastBoxCenterPosition, Vector3(1, 2, 4)) << "the first step is taken at once";

  detector.Object().SetPosition({5, 2, 3});
  detector.UpdateDetect();
  EXPECT_EQ(detector.LastBoxCenterPosition, Vector3(5, 2, 4));

  // Made nonzero again so that the reset, which goes through the unit and not the detector, has
  // something to clear.
  detector.HittedCounter = 1;
  attacker.ResetMeleeWeaponDetector();
  EXPECT_FALSE(detector.DetectorIsEnabled);
  EXPECT_EQ(detector.Duration, 0);
  EXPECT_EQ(detector.Timer, 0);
  EXPECT_EQ(detector.HittedCounter, 0);
  EXPECT_EQ(detector.LastBoxCenterPosition, Vector3(5, 2, 4)) << "kept for the next swing";
}

TEST_F(Combat, AStepNeedsAnOwnerAndABox) {
  UnitBase& attacker = Create<Charactor>(1, Model(kSkeleton));
  // Only the first row has both, and records the box's offset from the origin. The others keep the
  // zero the field started with.
  const struct {
    bool owned, with_box;
    Vector3 centre;
  } cases[] = {{true, true, {0, 0, 1}}, {false, true, kZero}, {true, false, kZero}};
  for (const auto& [owned, with_box, centre] : cases) {
    SCOPED_TRACE(fmt::format("owned {}, with a box {}", owned, with_box));
    MeleeWeaponDetector& detector = Weapon(kZero, with_box);
    if (owned) detector.BindOwner(&attacker, 1);
    detector.StartDetect(1);
    EXPECT_TRUE(detector.DetectorIsEnabled) << "the window opens all the same";
    EXPECT_EQ(detector.LastBoxCenterPosition, centre);
    detector.Object().DestroyNow();
  }
}

TEST_F(Combat, AHitOnAPartLandsOnOneOfItsSamples) {
  SceneObject& body = SceneObject::Create("Body");
  body.SetPosition({10, 0, 0});
  auto& part = body.AddComponent<PartDescription>();
  EXPECT_EQ(part.RandomPartPosition(), Vector3(10, 0, 0)) << "its own position without samples";

  part.Positions = {{0, 1, 0}, {0, 2, 0}};
  std::set<std::array<float, 3>> seen;
  // If both samples are equally likely, 40 draws miss one of them about once in 2^39 runs.
  for (int i = 0; i < 40; ++i) {
    const Vector3 position = part.RandomPartPosition();
    seen.insert({position.x, position.y, position.z});
  }
  // The set is sorted, so the order of the draws does not matter here.
  EXPECT_THAT(seen, ElementsAre(std::array<float, 3>{10, 1, 0}, std::array<float, 3>{10, 2, 0}));
}

TEST_F(Combat, APartTakesTheShapeOfEachActionThatHasOne) {
  SceneObject& body = SceneObject::Create("Body");
  auto& box = body.AddComponent<BoxCollider>();
  auto& part = body.AddComponent<PartDescription>();
  const Bounds standing = Bounds::FromSize({0, 1, 0}, {1, 2, 1});
  const Bounds lying = Bounds::FromSize({0, 0.2f, 0}, {1, 0.4f, 2});
  // Action 1 is listed twice. The first entry stays in force, and the second is only logged.
  part.ActionPartBoundsInfos = {{1, standing, standing}, {2, lying, Bounds()}, {1, lying, lying}};

  const struct {
    int action;
    Bounds box, accuracy;
  } cases[] = {{2, lying, Bounds()}, {1, standing, standing}, {3, standing, standing}};
  // The order of the rows matters: action 3 has no entry, so it has to leave the shape that action
  // 1 set just before.
  for (const auto& [action, shape, accuracy] : cases) {
    SCOPED_TRACE(action);
    part.SwitchAction(action);
    EXPECT_EQ(box.Center(), shape.center);
    EXPECT_EQ(box.Size(), shape.extents) << "the collider is sized by the stored extents";
    EXPECT_EQ(part.AccuracyBounds.center, accuracy.center);
    EXPECT_EQ(part.AccuracyBounds.Size(), accuracy.Size());
  }
  EXPECT_TRUE(WasLogged("actionValue = 1 already exist"));
}

TEST_F(Combat, AHitFromTheServerIsTiedToTheNearestSolidColliderOrTreeTriggerOnItsLayer) {
  using L = GameLayer;
  const Vector3 thin(4, 4, 0.1f);
  // This slab is the first on the ray, but as a trigger on the object layer it has to be passed
  // over. The tree's trigger further on does count on its own layer.
  Slab({0, 0, 0.5f}, thin, L::LAYER_OBJECT).GetComponent<BoxCollider>()->SetTrigger(true);
  SceneObject& near = Slab({0, 0, 1}, thin, L::LAYER_OBJECT);
  Slab({0, 0, 3}, thin, L::LAYER_OBJECT);
  SceneObject& tree = Slab({0, 0, 2}, thin, L::LAYER_TREE);
  tree.GetComponent<BoxCollider>()->SetTrigger(true);
  Step();

  // With a unit direction the ray starts 4 m before the hit, at z = 0, and ends at z = 4. On the
  // object layer it takes the slab at z = 1, the first solid one from the start, although the slab
  // at z = 3 is closer to the hit point.
  const struct {
    int layer;
    Vector3 direction;
    const SceneObject* found;
  } cases[] = {
      {L::LAYER_OBJECT, kForward, &near},
      {L::LAYER_TREE, kForward, &tree},
      {L::LAYER_ACTOR, kForward, nullptr},
      {L::LAYER_OBJECT, kForward * 2.0f, nullptr},  // It starts 8 m back, and ends 4 m short of the hit.
  };
  for (const auto& [layer, direction, found] : cases) {
    SCOPED_TRACE(fmt::format("layer {}, direction {}", layer, direction));
    // The optional tells a callback that never ran from one that ran and found no collider, which
    // is a valid answer.
    std::optional<Handle<Collider>> result;
    AsyncHitSceneColliderCalculater{7,     {0, 0, 4}, direction,
                                    layer, 4,         [&](Handle<Collider> collider) {
                                      result = collider; }}
        .StartCalculate();
    ASSERT_TRUE(result) << "it completes in the call";
    EXPECT_EQ(*result ? &(*result)->Object() : nullptr, found);
  }
}

TEST_F(Combat, ArrowsStuckInABodyAreTakenOutWhenItRevives) {
  Charactor& target = Character(1);
  const Handle<SceneObject> body = target.GetUnitVisual()->MainObj();
  ASSERT_TRUE(body);
  std::vector<Handle<SceneObject>> arrows;
  // Both carry the same name, so taking out just the first match would leave one behind.
  for (const char* name : {"Arrow", "Arrow"}) {
    SceneObject& arrow = SceneObject::Create(name, body);
    arrow.AddComponent<BowArrowBase>();
    arrows.emplace_back(&arrow);
  }
  target.GetUnitVisual()->Revive();
  Step();
  // A handle turns false once its object is gone, so no destroyed object is touched here.
  for (const auto& arrow : arrows) EXPECT_FALSE(arrow);
  EXPECT_TRUE(body);
}

}  // namespace
}  // namespace qx
