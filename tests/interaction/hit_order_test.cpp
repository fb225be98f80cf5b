/*
 * Checks the order in which a weapon's hits are handled and what a PartDescription makes of a hit
 * on it. WeaponHittedListSort orders the hits by distance from a point, settles ties by part and
 * tag, and drops its cache of the parts it has looked up. The other tests fill a part's fields
 * directly and query it: samples, weak points and the accuracy region are given in the part's own
 * space, while the hit positions are in the world's.
 */
#include "tests/interaction/combat_test.h"

namespace qx {
namespace {

using HitOrder = CombatTest;

TEST_F(HitOrder, NearerHitsComeFirstThenBodyPartsThenTheStrongerChunk) {
  const auto object = [](const char* tag, bool part) -> SceneObject& {
    // The slabs all stand in the same place, so the order can come only from the hit points, the
    // tags and the parts.
    SceneObject& object = Slab(kZero, kOne);
    object.SetTag(tag);
    if (part) object.AddComponent<PartDescription>();
    return object;
  };
  SceneObject& plain = object("Untagged", false);
  SceneObject& main = object(GameTag::TAG_CHUNK_MAIN, false);
  SceneObject& top = object(GameTag::TAG_CHUNK_TOP, false);
  SceneObject& base = object(GameTag::TAG_CHUNK_BASE, false);
  SceneObject& body = object("Untagged", true);
  // It has both a part and the strongest tag, yet has to come after everything at distance 2,
  // since distance is compared first.
  SceneObject& far_body = object(GameTag::TAG_CHUNK_BASE, true);

  // The five hits at distance 2 are listed in exactly the reverse of the order expected, so
  // leaving ties as they came would fail.
  std::array<RaycastHit, 8> hits = {HitOn(&far_body, {0, 0, 3}), HitOn(&plain, {0, 0, 2}),
                                    HitOn(&main, {0, 0, 2}),     HitOn(&top, {0, 0, 2}),
                                    HitOn(&base, {0, 0, 2}),     HitOn(&body, {0, 0, 2}),
                                    HitOn(nullptr, {0, 0, 1}),   HitOn(&plain, {0, 0, 9})};
  WeaponHittedListSort::QuickSort(kZero, hits, 7);  // The last one is not among them.

  std::vector<const SceneObject*> order;
  for (const RaycastHit& hit : hits) order.push_back(hit.collider ? &hit.collider->Object() : nullptr);
  // The hit without a collider is sorted by its distance like the others, so the sort has to cope
  // with a null one.
  EXPECT_THAT(order, ElementsAre(nullptr, &body, &base, &top, &main, &plain, &far_body, &plain));
  // The same object is also the sixth entry, so only the point shows that the last hit stayed
  // where it was.
  EXPECT_EQ(hits[7].point, Vector3(0, 0, 9));
}

TEST_F(HitOrder, ASortOfNoneOrOneHitChangesNothingButForgetsThePartsItKnew) {
  SceneObject& body = Slab(kZero, kOne);
  std::array<RaycastHit, 1> hits = {HitOn(&body, {0, 0, 1})};
  EXPECT_EQ(WeaponHittedListSort::GetPartDescription(hits[0].collider), nullptr);
  auto& part = body.AddComponent<PartDescription>();
  EXPECT_EQ(WeaponHittedListSort::GetPartDescription(hits[0].collider), nullptr) << "cached as none";
  for (const int count : {0, 1}) {
    // There is nothing to order with 0 or 1 hits, but the call still has to empty the cache.
    // Without that the part added above would stay unseen behind the cached null.
    WeaponHittedListSort::QuickSort(kZero, hits, count);
    EXPECT_EQ(WeaponHittedListSort::GetPartDescription(hits[0].collider), &part);
    EXPECT_EQ(&hits[0].collider->Object(), &body);
  }
  EXPECT_EQ(WeaponHittedListSort::GetPartDescription(nullptr), nullptr);
}

TEST_F(HitOrder, AHitOnAPartLandsOnItsNearestSampleAndTakesTheIdOfTheNearestWeakPointInReach) {
  SceneObject& body = SceneObject::Create("Body");
  body.SetPosition({10, 0, 0});
  body.SetEulerAngles({0, 90, 0});  // Its z runs along the world's x.
  auto& part = body.AddComponent<PartDescription>();
  EXPECT_EQ(part.GetNearestPosition({1, 2, 3}), Vector3(1, 2, 3)) << "unchanged without samples";
  EXPECT_THAT(part.RandomPartPosition(), IsNear(Vector3(10, 0, 0))) << "its origin without samples";

  // Turned and moved with the body, the samples stand at (10, 1, 0) and (11, 1, 0) in the world.
  // The second is listed twice, which must not matter.
  part.Positions = {{0, 1, 0}, {0, 1, 1}, {0, 1, 1}};
  EXPECT_THAT(part.GetNearestPosition({11.2f, 0, 0}), IsNear(Vector3(11, 1, 0)));
  EXPECT_THAT(part.GetNearestPosition({9, 5, 0}), IsNear(Vector3(10, 1, 0)));

  // In the world these are at x = 11 with a reach of 0.5, and at x = 12 with a reach of 2.
  part.WeaknessInfos = {{7, {0, 0, 1}, 0.5f}, {8, {0, 0, 2}, 2}};
  const struct {
    Vector3 position;
    int found;  // 0 for none.
  } cases[] = {{{11, 0, 0}, 7}, {{11.5f, 0, 0}, 7}, {{11.6f, 0, 0}, 8}, {{14, 0, 0}, 8}, {{14.1f, 0, 0}, 0}};
  // The reach includes its edge: 11.5 is 0.5 from both points and still gives 7, and 14 is exactly
  // 2 from the second. At 11.6 the first is out of reach, and at 14.1 both are.
  for (const auto& [position, found] : cases) {
    SCOPED_TRACE(fmt::format("{}", position));
    const WeaknessInfo* weakness = part.GetWeaknessInfo(position);
    EXPECT_EQ(weakness ? weakness->ColliderTypeID : 0, found);
  }
}

TEST_F(HitOrder, AHitOnAPartLandsOnOneOfItsSamplesAtRandom) {
  SceneObject& body = SceneObject::Create("Body");
  body.SetPosition({10, 0, 0});
  auto& part = body.AddComponent<PartDescription>();
  part.Positions = {{0, 1, 0}, {0, 2, 0}};
  std::set<std::array<float, 3>> seen;
  for (int i = 0; i < 40; ++i) {
    const Vector3 position = part.RandomPartPosition();
    seen.insert({position.x, position.y, position.z});
  }
  // Each sample is moved by the body's position, so both keep x = 10 and differ in height alone.
  EXPECT_THAT(seen, ElementsAre(std::array<float, 3>{10, 1, 0}, std::array<float, 3>{10, 2, 0}));
}

TEST_F(HitOrder, APartTakesTheShapeOfEachActionThatHasOne) {
  SceneObject& body = SceneObject::Create("Body");
  auto& box = body.AddComponent<BoxCollider>();
  auto& part = body.AddComponent<PartDescription>();
  const Bounds standing = Bounds::FromSize({0, 1, 0}, {1, 2, 1});
  const Bounds lying = Bounds::FromSize({0, 0.2f, 0}, {1, 0.4f, 2});
  part.ActionPartBoundsInfos = {{1, standing, standing}, {2, lying, Bounds()}, {1, lying, lying}};

  const struct {
    int action;
    Bounds box, accuracy;
  } cases[] = {{2, lying, Bounds()}, {1, standing, standing}, {3, standing, standing}};
  for (const auto& [action, shape, accuracy] : cases) {
    SCOPED_TRACE(action);
    part.SwitchAction(action);
    EXPECT_EQ(box.Center(), shape.center);
    EXPECT_EQ(box.Size(), shape.extents) << "the collider is sized by the stored extents";
    EXPECT_EQ(part.AccuracyBounds, accuracy);
  }
  EXPECT_TRUE(WasLogged("actionValue = 1 already exist"));
  // Three entries were given, but the repeated action 1 adds none of its own.
  EXPECT_EQ(part.ActionPartBoundsInfoMap.size(), 2u);
}

TEST_F(HitOrder, AnArrowCountsOnAPartOnlyWithinItsAccuracyRegion) {
  SceneObject& body = SceneObject::Create("Body");
  body.SetPosition({0, 1, 0});
  body.SetEulerAngles({0, 45, 0});
  body.SetLocalScale(Vector3(3));  // The region's extents are taken as they stand.
  auto& part = body.AddComponent<PartDescription>();
  EXPECT_TRUE(part.CheckAccuracyBounds({50, 50, 50}, kIdentity)) << "an empty region limits nothing";

  // The centre is scaled, 0.1 * 3 = 0.3, but the half length of 0.5 is not, so the region ends 0.8
  // m along the body's z.
  part.AccuracyBounds = {{0, 0, 0.1f}, {0.1f, 0.1f, 0.5f}};  // Centre at 0.3 m along the body's z.
  const Vector3 along = Normalized(Vector3(1, 0, 1));
  const struct {
    Vector3 position;
    bool inside;
  } cases[] = {{Vector3(0, 1, 0) + along * 0.3f, true},
               {Vector3(0, 1, 0) + along * 0.8f, true},
               {Vector3(0, 1, 0) + along * 0.85f, false},
               {Vector3(0.3f, 1, 0), false},
               {Vector3(0, 1.05f, 0), true},
               {Vector3(0, 1.2f, 0), false}};
  for (const auto& [position, inside] : cases) {
    SCOPED_TRACE(fmt::format("{}", position));
    // The rotation passed in is an odd one on purpose: the results expected follow from the
    // position alone.
    EXPECT_EQ(part.CheckAccuracyBounds(position, Euler(10, 20, 30)), inside);
  }
}

TEST_F(HitOrder, APartThatStandsStillTakesTheDefaultLayerWhenSwitchedOnOrOff) {
  for (const bool moves : {false, true}) {
    SceneObject& body = Slab(kZero, kOne, GameLayer::LAYER_ACTOR);
    auto& part = body.AddComponent<PartDescription>();
    // With MoveCollider set the object keeps its actor layer through both calls; otherwise it
    // takes the layer passed with each. The collider is switched on or off either way.
    part.MoveCollider = moves;
    part.EnablePartDescription(false, GameLayer::LAYER_ATTACK_DETECT);
    EXPECT_FALSE(body.GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_EQ(body.Layer(), moves ? GameLayer::LAYER_ACTOR : GameLayer::LAYER_ATTACK_DETECT);
    // A different layer from the first call, so that switching on is seen to set the layer too.
    part.EnablePartDescription(true, GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT);
    EXPECT_TRUE(body.GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_EQ(body.Layer(), moves ? GameLayer::LAYER_ACTOR : GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT);
  }
}

}  // namespace
}  // namespace qx
