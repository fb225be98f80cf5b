/*
 * Drives melee weapon detectors against bodies, scenery and building pieces, and compares the
 * reports with short texts such as "hit:1". A detector sweeps its box from the place of its last
 * update to its present one, so a window has to be opened at the old place, the weapon moved, and
 * then the detector updated. The cast number and the hit limit come from what is bound to the
 * player, so they are bound before the window opens. Later tests cover consent between players and
 * a complete attack started through the animation and the scripts.
 */
#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "building/piece_behaviour.h"
#include "interaction/combat/hit_rules.h"
#include "render/instances/asset_instance_info.h"
#include "tests/interaction/combat_test.h"

namespace qx {
namespace {

class Melee : public CombatTest {
 protected:
  // Reading Hits() also clears it: the tests read "hit:1" and then, with nothing new struck, an
  // empty text. Each expectation therefore covers just what happened since the last reading.
  Melee() { ListenToHits(); }

  // The local player, with a weapon bound under index 0 and a swing of at most `hits` hits.
  MeleeWeaponDetector& Armed(const Vector3& weapon_at, int hits = 1, int cast = 1) {
    // The player stands 20 m behind the origin, which keeps his own body out of the boxes swept
    // around it.
    LocalCharactor& player = Character<LocalCharactor>(1, {0, 0, -20});
    MeleeWeaponDetector& detector = Weapon(weapon_at);
    player.BindMeleeWeaponDetector(0, &detector);
    // The cast decides whether a target struck before may be struck again, and `hits` is the count
    // at which the window is full.
    player.BindMeleeWeaponDetectorInfo(5, cast, hits, 0.5f);
    return detector;
  }
  // Opens a window at the weapon's place, and swings it to `to`.
  static void Swing(MeleeWeaponDetector& detector, const Vector3& to) {
    // Opening the window fixes the start of the sweep, so the weapon must not be moved before this
    // call or the distance is lost.
    detector.StartDetect(1);
    detector.Object().SetPosition(to);
    detector.UpdateDetect();
  }
};

TEST_F(Melee, ASwingSweepsTheBoxFromWhereItWasAndHitsEachTargetOnceACast) {
  WorldUnit& boar = Thing(2, kBoar, {0, 0, 3});
  Step();
  const Vector3 body = Body(boar).Object().GetComponent<Collider>()->WorldBounds().center;
  // Through its rump, away from the head.
  const Vector3 left = body + Vector3(-2, 0, -0.4f), right = body + Vector3(2, 0, -0.4f);

  // Three hits are allowed so that the silence of the second sweep can only come from the rule of
  // one hit a cast: the counter then stands at 1 of 3.
  MeleeWeaponDetector& detector = Armed(left, 3);
  EXPECT_TRUE(detector.DetectCollider->IsTrigger()) << "the local player's weapon sets off triggers";
  int called_back = 0;
  detector.RegistHitCallback([&](Handle<SceneObject>, Vector3, Vector3) { ++called_back; });
  detector.StartDetect(1);
  EXPECT_EQ(Hits(), "") << "the first step sweeps no distance";

  detector.Object().SetPosition(right);
  detector.UpdateDetect();
  EXPECT_EQ(Hits(), "hit:1") << "the boar once, on its body";
  EXPECT_EQ(detector.HittedCounter, 1);
  EXPECT_EQ(called_back, 1);
  // The end of this sweep is the start of the next one, which is why the way back to the left
  // crosses the boar again.
  EXPECT_EQ(detector.LastBoxCenterPosition, right);

  detector.Object().SetPosition(left);
  detector.UpdateDetect();
  EXPECT_EQ(Hits(), "") << "not again in the same cast";

  // Cast 2 makes the boar a fresh target, and the limit of 1 means that this single hit fills the
  // window. That is the case in which the callback is left out, so called_back stays at 1.
  UnitManager::Instance().GetLocalPlayer()->BindMeleeWeaponDetectorInfo(5, 2, 1, 0.5f);
  Swing(detector, right);
  EXPECT_EQ(Hits(), "hit:1") << "a new cast";
  EXPECT_EQ(called_back, 1) << "a hit that fills the window is not called back";
  detector.Object().SetPosition(left);
  detector.UpdateDetect();
  EXPECT_EQ(detector.HittedCounter, 1) << "the window is full";

  // Cast 3 would allow the boar to be hit again and the path crosses it, so the limit of 0 alone
  // explains why nothing is reported.
  UnitManager::Instance().GetLocalPlayer()->BindMeleeWeaponDetectorInfo(5, 3, 0, 0.5f);
  Swing(detector, right);
  EXPECT_EQ(Hits(), "") << "a swing of no hits sweeps nothing";
}

// Runs one swing per row through a slab at the origin. Triggers are passed over on the object
// layer but reported on the tree layer, things to pick up are passed over, breakable ones report
// their instance id, and pieces need the player's consent. A collider on the piece layer without a
// PieceBehaviour is reported as plain scenery.
TEST_F(Melee, WhatTheBoxMeetsIsReportedByItsKindAndOnlyCountedIfItIsNeitherWaterNorGround) {
  using L = GameLayer;
  enum Extra { kNone, kTrigger, kStill, kPickable, kBreakable, kPiece };
  const struct {
    int layer;
    Extra extra;
    bool pvp;
    // The number after the colon is 77 for the breakable instance and 9 for the piece, the ids
    // given below. For scenery it goes with the layer, such as 12 for objects and 11 for trees. An
    // empty text means that the slab was passed over.
    const char* heard;
    int counted;
  } cases[] = {
      {L::LAYER_OBJECT, kNone, false, "hitScene:12", 1},
      {L::LAYER_OBJECT, kTrigger, false, "", 0},
      {L::LAYER_TREE, kTrigger, false, "hitScene:11", 1},
      {L::LAYER_WATER, kNone, false, "hitScene:4", 0},
      {L::LAYER_TREEAIN, kNone, false, "hitScene:9", 0},
      {L::LAYER_OBJECT, kStill, false, "hitScene:12", 1},
      {L::LAYER_OBJECT, kPickable, false, "", 0},
      {L::LAYER_TREE, kBreakable, false, "hitAssetInstance:77", 1},
      {L::LAYER_PIECE, kPiece, false, "", 0},
      {L::LAYER_PIECE, kPiece, true, "hitPiece:9", 1},
      {L::LAYER_PIECE, kNone, false, "hitScene:23", 1},
  };
  MeleeWeaponDetector& detector = Armed({-2, 0, 0});
  LocalCharactor& player = *UnitManager::Instance().GetLocalPlayer();
  // The number is raised before each swing, so the rows use casts 11, 12 and so on, and no row can
  // be silenced by a hit of an earlier one.
  int cast = 10;
  for (const auto& [layer, extra, pvp, heard, counted] : cases) {
    SCOPED_TRACE(fmt::format("layer {}, extra {}", layer, static_cast<int>(extra)));
    SceneObject& slab = Slab(kZero, {0.2f, 2, 2}, layer);
    if (extra == kTrigger) slab.GetComponent<BoxCollider>()->SetTrigger(true);
    if (extra == kStill || extra == kPickable || extra == kBreakable) {
      auto& instance = slab.AddComponent<AssetInstanceInfo>();
      instance.Id = 77;
      instance.Action = extra == kStill      ? ActionType::Action_None
                        : extra == kPickable ? ActionType::Action_Pick
                                             : ActionType::Action_Broken;
    }
    if (extra == kPiece) slab.AddComponent<PieceBehaviour>().PieceID = 9;
    player.UpdatePVPFlag(pvp);
    int called_back = 0;
    detector.RegistHitCallback([&](Handle<SceneObject>, Vector3, Vector3) { ++called_back; });
    // The reset clears what the previous row left behind but keeps the callback registered just
    // above: the water row still expects its one call.
    detector.ResetDetector();
    detector.Object().SetPosition({-2, 0, 0});
    Step();

    player.BindMeleeWeaponDetectorInfo(5, ++cast, 1, 0.5f);
    Swing(detector, {2, 0, 0});
    EXPECT_EQ(Hits(), heard);
    EXPECT_EQ(detector.HittedCounter, counted);
    // With a limit of 1, a counted hit fills the window and gives no call. Water is reported
    // without being counted, so the window stays open and the callback runs once.
    EXPECT_EQ(called_back, *heard && !counted ? 1 : 0) << "what ends the window is not called back";
    // The next row puts its slab in the same place, so this one has to be gone at once.
    slab.DestroyNow();
  }
}

// Pieces are told apart by owner as well as by number. Both slabs carry number 9 and lie on one
// path, at x = -0.5 and 0.5, and the limit of 3 leaves room for both.
TEST_F(Melee, ASwingAcrossTwoBasesHitsPiecesOfTheSameNumberThatBelongToDifferentPlayers) {
  MeleeWeaponDetector& detector = Armed({-2, 0, 0}, 3);
  UnitManager::Instance().GetLocalPlayer()->UpdatePVPFlag(true);
  for (const auto& [x, owner] : {std::pair{-0.5f, "11"}, {0.5f, "12"}}) {
    PieceBehaviour& piece =
        Slab({x, 0, 0}, {0.2f, 2, 2}, GameLayer::LAYER_PIECE).AddComponent<PieceBehaviour>();
    piece.PieceID = 9;
    piece.PlayerRoleID = owner;
  }
  Step();
  Swing(detector, {2, 0, 0});
  EXPECT_EQ(Hits(), "hitPiece:9 hitPiece:9");
  EXPECT_EQ(detector.HittedCounter, 2);
}

TEST_F(Melee, AWindowCoversTheFrameInWhichItRunsOutAndClosesWhenTheDetectorIsDisabled) {
  MeleeWeaponDetector& detector = Armed(kZero);
  // Even a window of no length is open until the next frame has run.
  detector.StartDetect(0);
  EXPECT_TRUE(detector.DetectorIsEnabled);
  Step();
  EXPECT_FALSE(detector.DetectorIsEnabled);

  // Frames last 0.02 s, so 0.04 s have passed after two steps and the window is open; the third
  // step reaches 0.06 s and closes it.
  detector.StartDetect(0.05f);
  Step(2);
  EXPECT_TRUE(detector.DetectorIsEnabled);
  Step();
  EXPECT_FALSE(detector.DetectorIsEnabled);

  // A time that is not a number is refused with an error, and the window stays closed.
  detector.StartDetect(NAN);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("MeleeWeaponDetector StartDetect")));
  EXPECT_FALSE(detector.DetectorIsEnabled);

  detector.StartDetect(1);
  // The counter is set by hand to show that disabling clears it along with the window.
  detector.HittedCounter = 1;
  detector.SetEnabled(false);
  EXPECT_FALSE(detector.DetectorIsEnabled);
  EXPECT_EQ(detector.HittedCounter, 0);
}

// A weapon bound to another character can be looked up as usual, but its collider is switched off,
// and the calls that take state times open no window.
TEST_F(Melee, OnlyTheLocalPlayersWeaponsKeepTheirBoxOn) {
  Charactor& other = Character(3);
  MeleeWeaponDetector& detector = Weapon(kZero);
  other.BindMeleeWeaponDetector(0, &detector);
  EXPECT_FALSE(detector.DetectCollider->IsEnabled());
  EXPECT_EQ(other.GetMeleeWeaponDetector(0), &detector);
  detector.InitDetector(1, 0, 1);
  detector.DetectorUpdate(0.5f, 0, 1, 1);
  EXPECT_FALSE(detector.DetectorIsEnabled) << "the times of states do nothing";
}

TEST_F(Melee, PlayersFightEachOtherOnlyWithTheLocalPlayersConsent) {
  LocalCharactor& local = Create<LocalCharactor>(1, Model(kSkeleton));
  Charactor& other = Create<Charactor>(2, Model(kSkeleton));
  WorldUnit& boar = Create<WorldUnit>(3, Model(kBoar));
  WorldUnit& bag = Create<WorldUnit>(4, Model(kBoar));
  // The bag has the boar's model and the same unit type; the component is what makes the local
  // player's attack on it depend on consent.
  ASSERT_TRUE(bag.AddUnitComponent(WorldUnitComponentType::SleepBag));
  const struct {
    UnitBase *attacker, *target;
    // Consent counts where the local player and another player meet, in both directions, and where
    // the local player strikes a sleeping bag. Another player's attack on the bag and fights with
    // the boar are allowed either way.
    bool without, with;  // The local player's consent.
  } cases[] = {{&local, &other, false, true}, {&other, &local, false, true}, {&local, &bag, false, true},
               {&local, &boar, true, true},   {&other, &bag, true, true},    {&boar, &local, true, true}};
  for (const auto& [attacker, target, without, with] : cases) {
    SCOPED_TRACE(fmt::format("{} on {}", attacker->Guid(), target->Guid()));
    local.UpdatePVPFlag(false);
    EXPECT_EQ(hit_rules::PvpAllows(*attacker, *target), without);
    local.UpdatePVPFlag(true);
    EXPECT_EQ(hit_rules::PvpAllows(*attacker, *target), with);
  }
  local.UpdatePVPFlag(false);
  EXPECT_FALSE(hit_rules::MayHitPieces(local));
  // The local player's flag is off here, and it restrains his own blows on pieces but not those of
  // the other player.
  EXPECT_TRUE(hit_rules::MayHitPieces(other));
}

TEST_F(Melee, TheSamplesPlayerStrikesABoarInFrontOfHimWithHisClub) {
  LocalCharactor& player = Character<LocalCharactor>(1);
  // Arm returns the function that undoes it. It is kept in a global so that the later script call
  // can reach it.
  Script("disarm = require('Unit.Combat').Arm(UnitManager.Instance:GetLocalPlayer())");
  Step();
  const Handle<MeleeWeaponDetector> club = player.GetMeleeWeaponDetector(0);
  ASSERT_TRUE(club);
  EXPECT_EQ(club->Object().Parent()->Name(), "Lod0_Bip001_PropR");

  Thing(2, kBoar, {0, 0, 1.1f});
  Step();
  for (const int swing : {1, 2}) {
    SCOPED_TRACE(swing);
    dynamic_cast<AnimManagerNew*>(player.GetController<AnimController>()->AnimModifier())->Attack();
    // Sixty frames are 1.2 s, within which the attack has to open its window, strike once and
    // report.
    Step(60);
    EXPECT_EQ(Hits(), "hit:1") << "each swing is a cast of its own";
    EXPECT_EQ(club->CastIndex, swing);
    EXPECT_TRUE(WasLogged(fmt::format("Struck 2 on part 1")));
  }
  Script("disarm()");
  EXPECT_FALSE(player.GetMeleeWeaponDetector(0));
}

}  // namespace
}  // namespace qx
