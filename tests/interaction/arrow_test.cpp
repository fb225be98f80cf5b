/*
 * Fires arrows at walls, building pieces, breakable objects and a boar, and checks both the
 * arrow's state and the hit events that the scripts hear. An arrow goes from Firing to Recycling
 * when it sticks, and to Stop when it breaks, lands, runs out of time or is let go. Most tests
 * build their targets first, step a frame, shoot without gravity and then let a second pass. The
 * remaining tests cover refused shots, the handover of an arrow to the scripts by key, and the
 * trail that outlives its arrow.
 */
#include "building/piece_behaviour.h"
#include "engine/graphics/ribbons.h"
#include "render/instances/asset_instance_info.h"
#include "tests/interaction/combat_test.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

class Arrows : public CombatTest {
 protected:
  // The shooter stands 20 m behind the point that the arrows start from, out of their way.
  Arrows() {
    ListenToHits();
    shooter = &Character<LocalCharactor>(1, {0, 0, -20});
  }

  // Straight ahead along z from (0, 1, 0), at 20 m/s and without gravity, each shot a cast of its own.
  BowArrowBase& Shoot(float broken_percent = -1, uint64_t unique_id = 0, float max_life = 30) {
    BowArrowBase& arrow = Arrow();
    // A broken_percent of -1 keeps the arrow whole, and a unique_id of 0 means that no script is
    // to take it over.
    arrow.Fire(shooter, 5, 6, ++cast, 20, {0, 1, 0}, {0, 1, 10}, 0, 10, max_life, 0.5f, 0.5f, broken_percent,
               unique_id);
    return arrow;
  }
  // Gives the arrow's state once it has flown for a second.
  static BowArrowState Fly(BowArrowBase& arrow) {
    // At 50 frames a second, 20 m/s covers 0.4 m a frame, so a wall 5 m off is reached after about
    // 13 frames and the rest are spent in the state that follows.
    Step(50);
    return arrow.ArrowState;
  }

  LocalCharactor* shooter = nullptr;
  int cast = 0;
};

TEST_F(Arrows, AnArrowSticksInWhatItHitsWithItsTipAtTheHitAndFallsWhenThatGoes) {
  SceneObject& wall = Slab({0, 1, 5}, {2, 2, 0.2f}, GameLayer::LAYER_OBJECT);
  Slab({0, -1, 0}, {20, 1, 20});
  Step();
  BowArrowBase& arrow = Shoot();
  EXPECT_EQ(arrow.ArrowState, BowArrowState::Firing);
  EXPECT_THAT(arrow.Object().Forward(), IsNear(kForward));

  EXPECT_EQ(Fly(arrow), BowArrowState::Recycling);
  EXPECT_EQ(Hits(), "hitScene:12");
  EXPECT_EQ(arrow.Object().Parent(), &wall);
  // The wall's near face is at 5 - 0.1 = 4.9, and the arrow's origin lies half a metre behind its
  // tip, which gives 4.4.
  EXPECT_THAT(arrow.Object().Position(), IsNear(Vector3(0, 1, 4.4f)));
  EXPECT_TRUE(arrow.EnabledHoldHittedPoint);

  // The arrow was fired with a gravity of 0, so it needs a value to fall by before the wall lets
  // it go.
  arrow.G = 9.8f;
  // Switching the collider off is enough to release the arrow; the wall object itself stays.
  wall.GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  EXPECT_TRUE(arrow.IsEnableGravity);
  Step(10);
  EXPECT_LT(arrow.Object().Position().y, 0.9f) << "falling";
  EXPECT_TRUE(StepUntil([&] { return arrow.ArrowState == BowArrowState::Stop; }));
  EXPECT_FALSE(arrow.Object().IsActiveInHierarchy()) << "parked in the cache";
  // Tells the two ways to Stop apart: had the timer ended it, the timer would have reached the
  // duration.
  EXPECT_LT(arrow.RecycleTimer, arrow.RecycleDuration) << "it landed before its time was up";
  EXPECT_EQ(Hits(), "");
}

TEST_F(Arrows, WhatAnArrowHitsDecidesWhetherItSticksOrBreaks) {
  using L = GameLayer;
  // What is added to the wall decides which ids are heard. A piece reports its PieceID when hit
  // but its PieceDataID when the arrow breaks on it, and an asset instance likewise its Id and
  // then its ItemId.
  enum Extra { kNone, kPiece, kBreakable, kTriggerInFront };
  const struct {
    int layer;
    Extra extra;
    bool pvp;
    float broken_percent;
    const char* heard;
    BowArrowState state;
  } cases[] = {
      {L::LAYER_OBJECT, kNone, false, -1, "hitScene:12", BowArrowState::Recycling},
      {L::LAYER_OBJECT, kNone, false, 1, "hitScene:12 arrowBrokeOnScene:12", BowArrowState::Stop},
      {L::LAYER_WATER, kNone, false, -1, "hitScene:4", BowArrowState::Stop},
      {L::LAYER_OBJECT, kTriggerInFront, false, -1, "hitScene:12", BowArrowState::Recycling},
      {L::LAYER_PIECE, kPiece, false, -1, "arrowBrokeOnPiece:40", BowArrowState::Stop},
      {L::LAYER_PIECE, kPiece, true, -1, "hitPiece:9", BowArrowState::Recycling},
      {L::LAYER_PIECE, kPiece, true, 0.5f, "hitPiece:9 arrowBrokeOnPiece:40", BowArrowState::Stop},
      {L::LAYER_TREE, kBreakable, false, -1, "hitAssetInstance:77", BowArrowState::Recycling},
      {L::LAYER_TREE, kBreakable, false, 1, "hitAssetInstance:77 arrowBrokeOnAssetInstance:3",
       BowArrowState::Stop},
  };
  // Hits() gives only what was heard since it was last asked, so each case sees its own events.
  for (const auto& [layer, extra, pvp, broken_percent, heard, state] : cases) {
    SCOPED_TRACE(
        fmt::format("layer {}, extra {}, broken at {}", layer, static_cast<int>(extra), broken_percent));
    SceneObject& wall = Slab({0, 1, 5}, {2, 2, 0.2f}, layer);
    Handle<SceneObject> screen;
    if (extra == kTriggerInFront) {
      screen = &Slab({0, 1, 3}, {2, 2, 0.2f}, L::LAYER_OBJECT);
      screen->GetComponent<BoxCollider>()->SetTrigger(true);
    }
    if (extra == kPiece) {
      auto& piece = wall.AddComponent<PieceBehaviour>();
      piece.PieceID = 9;
      piece.PieceDataID = 40;
    }
    if (extra == kBreakable) {
      auto& instance = wall.AddComponent<AssetInstanceInfo>();
      instance.Id = 77;
      instance.ItemId = 3;
      instance.Action = ActionType::Action_Broken;
    }
    // Set in every case, also to false, because all cases share one shooter.
    shooter->UpdatePVPFlag(pvp);
    Step();
    BowArrowBase& arrow = Shoot(broken_percent);
    EXPECT_EQ(Fly(arrow), state);
    EXPECT_EQ(Hits(), heard);
    // The arrow and the obstacles go before the next case, or its arrow would meet the old wall as
    // well.
    arrow.DestroyArrow();
    wall.DestroyNow();
    if (screen) screen->DestroyNow();
  }
}

TEST_F(Arrows, AnArrowInABodyStaysUntilTheBodyLetsItGo) {
  WorldUnit& boar = Thing(2, kBoar, {0, 0, 5});
  Step();
  const Vector3 body = Body(boar).Object().GetComponent<Collider>()->WorldBounds().center;
  BowArrowBase& arrow = Arrow();
  // Starts 4 m before the collider's centre, so the flight takes at most 0.2 s.
  arrow.Fire(shooter, 5, 6, 7, 20, body - Vector3(0, 0, 4), body, 0, 10, 30, 0.5f, 0.5f, -1, 0);

  EXPECT_EQ(Fly(arrow), BowArrowState::Recycling);
  EXPECT_EQ(Hits(), "hit:1");
  EXPECT_FALSE(arrow.EnabledHoldHittedPoint) << "it never falls";
  EXPECT_TRUE(arrow.Object().IsWithin(*boar.MainObj()));
  // After one second the timer has run for the part after the impact only. Counted from the shot
  // it would have reached about 1.
  EXPECT_LT(arrow.RecycleTimer, 1) << "its time starts when it sticks";

  // Reviving the boar releases the arrow within the call; no frame is stepped before the checks.
  boar.GetUnitVisual()->Revive();
  EXPECT_EQ(arrow.ArrowState, BowArrowState::Stop);
  EXPECT_FALSE(arrow.Object().IsWithin(*boar.MainObj()));
}

TEST_F(Arrows, AnArrowThroughTheMarginOfABodyPartFliesOnToWhatLiesBehind) {
  WorldUnit& boar = Thing(2, kBoar, {0, 0, 5});
  Step();
  PartDescription& part = Body(boar);
  // The arrow still meets the part's collider, but the point lies outside these narrower bounds,
  // so the hit does not count and the arrow flies on.
  part.AccuracyBounds = {{0, 5, 0}, {0.1f, 0.1f, 0.1f}};  // Far above where the arrow passes.
  const Vector3 body = part.Object().GetComponent<Collider>()->WorldBounds().center;
  // The slab's near face is 6.9 m from the start, about 0.35 s of flight, well within the second
  // that Fly waits.
  Slab(body + Vector3(3, 0, 0), {0.2f, 4, 4}, GameLayer::LAYER_OBJECT);
  Step();
  BowArrowBase& arrow = Arrow();  // From the side, clear of the head.
  arrow.Fire(shooter, 5, 6, 7, 20, body - Vector3(4, 0, 0), body, 0, 10, 30, 0.5f, 0.5f, -1, 0);
  EXPECT_EQ(Fly(arrow), BowArrowState::Recycling);
  EXPECT_EQ(Hits(), "hitScene:12");
}

TEST_F(Arrows, AnArrowThatHitsNothingOrLosesItsShooterIsRecycledWithoutAWord) {
  // A life of 0.1 s is five frames of 0.02 s: still flying after four, stopped after six.
  BowArrowBase& lost = Shoot(-1, 0, 0.1f);
  Step(4);
  EXPECT_EQ(lost.ArrowState, BowArrowState::Firing);
  Step(2);
  EXPECT_EQ(lost.ArrowState, BowArrowState::Stop);

  BowArrowBase& orphan = Arrow();
  // Without a shooter the arrow leaves Firing in its first frame. The 0.1 stands where other shots
  // pass 10 and keeps the time in Recycling to a few frames.
  orphan.Fire(nullptr, 5, 6, 7, 20, {0, 1, 0}, {0, 1, 10}, 0, 0.1f, 30, 0.5f, 0.5f, -1, 0);
  Step();
  EXPECT_EQ(orphan.ArrowState, BowArrowState::Recycling);
  Step(5);
  EXPECT_EQ(orphan.ArrowState, BowArrowState::Stop);
  EXPECT_EQ(Hits(), "");

  BowArrowBase& wild = Arrow();
  // A life that is not a number and a target at infinity are each refused with one logged error,
  // and the arrow stays stopped.
  wild.Fire(shooter, 5, 6, 7, 20, {0, 1, 0}, {0, 1, 10}, 0, 10, NAN, 0.5f, 0.5f, -1, 0);
  wild.Fire(shooter, 5, 6, 7, 20, {0, 1, 0}, Vector3(INFINITY), 0, 10, 30, 0.5f, 0.5f, -1, 0);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("BowArrowBase Fire"), HasSubstr("BowArrowBase Fire")));
  EXPECT_EQ(wild.ArrowState, BowArrowState::Stop) << "it never flies";
}

TEST_F(Arrows, AnArrowWithAUniqueIdWaitsForTheScriptsToTakeItsPlace) {
  const uint64_t key = DelayBindObjectMapping::GetKey();
  EXPECT_NE(key, 0u);
  // Both arrows carry the same key. The first keeps it, and the second flies on without a claim to
  // it.
  BowArrowBase& first = Shoot(-1, key);
  BowArrowBase& second = Shoot(-1, key);
  EXPECT_TRUE(DelayBindObjectMapping::Contains(key));
  // A key that is still waiting must not be handed out again.
  for (int i = 0; i < 50; ++i) EXPECT_NE(DelayBindObjectMapping::GetKey(), key);

  // Prebind yields the arrow's asset name, stops the arrow that held the key and frees the key, so
  // it works once for each key.
  EXPECT_EQ(DelayBindObjectMapping::Prebind(key), kArrow) << "the first one, which it keeps";
  EXPECT_EQ(first.ArrowState, BowArrowState::Stop);
  EXPECT_EQ(second.ArrowState, BowArrowState::Firing);
  EXPECT_FALSE(DelayBindObjectMapping::Contains(key));
  EXPECT_EQ(DelayBindObjectMapping::Prebind(key), "");

  BowArrowBase& third = Shoot(-1, key + 1);
  // Clearing forgets the keys but leaves the arrows in flight.
  DelayBindObjectMapping::Clear();
  EXPECT_FALSE(DelayBindObjectMapping::Contains(key + 1));
  EXPECT_EQ(third.ArrowState, BowArrowState::Firing);
}

TEST_F(Arrows, ATrailFadesWhereTheArrowStopped) {
  BowArrowBase& arrow = Shoot();
  arrow.AttachTrail("Swish");
  arrow.AttachTrail("");
  // The trail arrives some frames after it is asked for, and the next line dereferences it.
  ASSERT_TRUE(StepUntil([&] { return bool(arrow.CurrentTrailRenderer); }));
  // Held separately, because the arrow drops its own reference when it is destroyed.
  const Handle<SceneObject> trail = &arrow.CurrentTrailRenderer->Object();
  EXPECT_EQ(trail->Parent(), &arrow.Object());

  arrow.DestroyArrow();
  EXPECT_FALSE(arrow.CurrentTrailRenderer);
  EXPECT_FALSE(trail->Parent());
  EXPECT_TRUE(trail->IsActiveInHierarchy()) << "fading";
  // Twenty frames are 0.4 s, just past the life of the last point.
  Step(20);  // Its points last 0.3 s.
  EXPECT_FALSE(trail->IsActiveInHierarchy());
}

}  // namespace
}  // namespace qx
