/*
 * Drives units through the shared fixture and checks what their visuals do to the scene: layers,
 * colliders, levels of detail, collisions, attachments. A test typically creates a unit, loads its
 * model, changes the unit, the model or the camera, then steps frames, because much of the work is
 * done only in a step. Results are mostly read back from the model, and handles tell whether an
 * object has been destroyed. The camera position is static state, so the tests of detail set it
 * before they step.
 */
#include "animation/char_anim_control.h"
#include "avatar/body_part_identify.h"
#include "engine/animation/animator.h"
#include "engine/assets/template.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "movement/ground/lying_accord_terrain.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "tests/units/units_test.h"
#include "units/kinds/item_component.h"
#include "units/kinds/monster_component.h"
#include "units/state/actor_property.h"
#include "units/visual/unit_maps.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using Visuals = UnitsTest;

// The cast is unchecked and the visual is dereferenced at once, so the unit must already have one,
// and it must be a WorldUnitVisual.
WorldUnitVisual& VisualOf(WorldUnit& unit) { return static_cast<WorldUnitVisual&>(*unit.GetUnitVisual()); }

// Looks up the owner of the collider on the model itself, and gives null when no unit is
// registered for it.
UnitBase* UnitOf(Handle<SceneObject> model) {
  return UnitColliderMap::Instance().GetUnitByCollder(model->GetComponent<Collider>());
}

TEST_F(Visuals, TheSampleScriptsPutEachKindOnItsLayer) {
  // The id goes through text to become a plain number, so that heard[1] to heard[3] find the
  // layers that the callbacks file under it.
  Script(R"(
    local Units, origin = require('Unit.Units'), Vector3.New(0, 0, 0)
    heard = {}
    for _, unit in ipairs{Units.CreateLocalPlayer{roleId = 'me', objectId = 1, position = origin},
                          Units.CreatePlayer{roleId = 'you', objectId = 2, position = origin},
                          Units.CreateMonster{objectId = 3, kind = 1001, position = origin}} do
      unit:AsyncGetUnitVisual(function(visual) heard[tonumber(tostring(unit:GetDigGuid()))] = visual.MainObj.layer end)
    end)");
  ASSERT_TRUE(StepUntil(
      [] { return Script("return heard[1] and heard[2] and heard[3]").GetType() != lua::Type::Nil; }));
  // In order of id: 18 for the local player, 16 for the other player, 15 for the monster, whose
  // body part has the layer 19 instead.
  EXPECT_EQ(Heard(), "18 16 15");
  EXPECT_NEAR(Units().GetUnit("you")->GetUnitVisual()->GetUnitVisualSize().y, 1.8f, 0.1f);
  UnitBase& boar = *Units().GetUnitByDig(3);
  EXPECT_EQ(boar.MainObj()->Find("Root/Body/BodyPart")->Layer(), 19);
  EXPECT_FALSE(boar.CanStayOnTheAbove());
  EXPECT_EQ(boar.InteractiveGetMonitorType(), 1);
}

TEST_F(Visuals, EarlyCallsApplyInOrderOnceTheModelIsThere) {
  Charactor& unit = Create<Charactor>(1, CharacterModels());
  std::string log;
  unit.SetVisualOnInitEventHandler([&] { log += "loaded "; });
  unit.AsyncGetUnitVisual([&](UnitVisualBase*) { log += unit.IsDead() ? "dead " : "alive "; });
  unit.UpdatePosition({1, 2, 3});
  unit.Die(true);
  unit.AsyncGetUnitVisual([&](UnitVisualBase*) { log += unit.IsDead() ? "dead " : "alive "; });
  Step(5);
  EXPECT_EQ(log, "");

  Load(unit);
  Step();
  // Die was called before the load, yet the first callback still sees the unit alive. So the death
  // waits in line with the callbacks and takes effect between them, after the load handler has
  // run.
  EXPECT_EQ(log, "loaded alive dead ");
  EXPECT_THAT(unit.MainObj()->Position(), IsNear(Vector3(1, 2, 3)));
  EXPECT_FALSE(unit.GetUnitVisual()->CharacterController()->IsEnabled());
  EXPECT_THAT(unit.GetUnitVisual()->GetAttachObjectParent("Lod0_Bip001_PropR")->LocalScale(),
              IsNear(Vector3(0.01f)));
}

// A turn to where the model faces already is left out, so one that somebody else turned must be turned back.
TEST_F(Visuals, TurningAUnitTurnsItsModelBackFromWhereverItWasTurned) {
  Charactor& unit = Character(1);
  UnitVisualBase& visual = *unit.GetUnitVisual();
  SceneObject& model = *unit.MainObj();
  visual.SetVisualDir(kRight);
  EXPECT_THAT(model.Forward(), IsNear(kRight));
  // Turns the model without telling the visual. The next call repeats the last direction, so
  // comparing it with the last request instead of the model's real facing would leave the model at
  // 30 degrees.
  model.SetRotation(Euler(0, 30, 0));
  visual.SetVisualDir(kRight);
  EXPECT_THAT(model.Forward(), IsNear(kRight));

  SceneObject& pedestal = SceneObject::Create("Pedestal");
  pedestal.SetRotation(Euler(0, 45, 0));
  model.SetParent(pedestal);
  // The direction is meant in world space: under a parent turned by 45 degrees, the model needs a
  // local turn of -45 to face forward.
  visual.SetVisualDir(kForward);
  EXPECT_THAT(model.Forward(), IsNear(kForward));
  EXPECT_THAT(model.LocalRotation() * kForward, IsNear(Euler(0, -45, 0) * kForward));
}

// A visual whose late step had nothing to do is left out until it is given a bone to watch or to hide.
TEST_F(Visuals, ABoneThatIsWatchedLaterIsMeasuredInEveryFrame) {
  constexpr const char* kBone = "Lod0_Bip001_PropR";
  Charactor& unit = Character(1);
  Step(3);
  unit.AddBoneMotionDirectionMonitor(kBone);
  SceneObject& model = *unit.MainObj();
  model.SetPosition(model.Position() + kRight);
  Step();
  EXPECT_THAT(unit.GetUnitVisual()->GetBoneMotionForce(kBone), IsNear(kRight, 0.2f));
  Step();
  EXPECT_THAT(unit.GetUnitVisual()->GetBoneMotionForce(kBone), IsNear(kZero, 0.2f));
}

// The registry passes by units whose late step had nothing to do, and must still find the others when units
// around them leave.
TEST_F(Visuals, AWatchedBoneIsMeasuredWhileUnitsBeforeItComeAndGo) {
  constexpr const char* kBone = "Lod0_Bip001_PropR";
  Thing(1, kLogs);
  Thing(2, kLogs);
  Charactor& unit = Character(3);
  unit.AddBoneMotionDirectionMonitor(kBone);
  Thing(4, kLogs);
  SceneObject& model = *unit.MainObj();
  // Units 1 and 2 were made before the watched one and 4 after it, so neighbours leave on both
  // sides. The three steps come first so that earlier movement has passed and only the move by
  // kRight is measured.
  for (const uint64_t leaving : {1, 4, 2}) {
    Step(3);
    Units().RecycleUnit(Units().GetUnitByDig(leaving));
    model.SetPosition(model.Position() + kRight);
    Step();
    EXPECT_THAT(unit.GetUnitVisual()->GetBoneMotionForce(kBone), IsNear(kRight, 0.2f)) << leaving;
  }
}

// Only a visual with an animation control has anything to do in its own step, and it is told when it gets
// one.
TEST_F(Visuals, AnAnimatedMonsterSetsItsLegsByItsSpeedInEachStep) {
  WorldUnit& boar = Thing(1, "Figures/Boar/Animated");
  ActorProperty& properties = *boar.GetActorProperty();
  properties.SetActorProperty(ActPropDef::MoveGear, 150);
  properties.SetActorProperty(ActPropDef::CurMoveSpeed, 6000);
  Step();
  const CharAnimControl& control = *VisualOf(boar).GetAnimControl();
  Animator& animator = *boar.MainObj()->GetComponent<Animator>();
  EXPECT_EQ(control.MoveSpeed, 3);
  EXPECT_EQ(animator.LayerWeight(AnimUtil::Mix_Lower), 0);
  properties.SetActorProperty(ActPropDef::CurMoveSpeed, 0);
  Step();
  EXPECT_EQ(animator.LayerWeight(AnimUtil::Mix_Lower), 1);
}

// A body that is not lying down asks nothing of its owner in its step.
TEST_F(Visuals, ABodyLiesAlongTheSlopeOnceForEachDeath) {
  SceneObject& slope = Slab({0, -0.5f, 0}, {30, 1, 30});
  slope.SetRotation(Euler(20, 0, 0));
  WorldUnit& boar = Thing(1, kBoar);
  SceneObject& model = *boar.MainObj();
  const Handle<LyingAccordTerrain> body = model.GetComponent<LyingAccordTerrain>();
  // Gives the body 40 steps to settle and returns the angle left between it and the slope: near 0
  // when it lies flat, unchanged from upright when it did not react.
  const auto lie_down = [&] {
    boar.OnLyingDown();
    Step(40);
    return Angle(model.Up(), slope.Up());
  };
  Step();
  const float upright = Angle(model.Up(), slope.Up());
  boar.SetState(BodyStateType::Death, true);
  EXPECT_LT(lie_down(), 1);
  EXPECT_FALSE(body->Valid);

  model.SetRotation(kIdentity);
  EXPECT_NEAR(lie_down(), upright, 0.1f) << "once for each death";
  // Clearing the state ends this death, and a step passes while the boar is alive, so setting the
  // state again counts as a new death.
  boar.SetState(BodyStateType::Death, false);
  Step();
  boar.SetState(BodyStateType::Death, true);
  EXPECT_LT(lie_down(), 1);
}

TEST_F(Visuals, ScriptsHearOfEachLevelOfDetail) {
  Listen("lodChanged", 2);
  const Handle<SceneObject> model = Thing(1, kBoar).MainObj();
  // The camera visits five places, four here and one at 101 below, but four levels are heard: a
  // step that leaves the level unchanged reports nothing.
  for (const float distance : {0.0f, 25.0f, 26.0f, 51.0f}) {
    CameraHelper::CameraPosition = {0, 0, distance};
    Step();
  }
  EXPECT_TRUE(model->Find("Boar_Lod2")->IsActiveSelf());
  EXPECT_FALSE(model->Find("Boar_Lod0")->IsActiveSelf());
  CameraHelper::CameraPosition = {0, 0, 101};
  Step();
  EXPECT_EQ(Heard(), "0 1 2 5");
}

TEST_F(Visuals, CharactersAndOtherUnitsChangeTheirLevelOfDetailAtTheirOwnDistances) {
  // The limits are squared distances, so characters change at 1, 2 and 3 and monsters at 4, 5 and
  // 6. At 2.5 the square is 6.25: between the character's 4 and 9, which gives LOD2, and below the
  // boar's 16, which gives LOD0. At 4.5 it is 20.25, past the character's last limit but still in
  // the boar's LOD1.
  GameGlobalSetting::CharactorLODDistance2 = {1, 4, 9};
  GameGlobalSetting::MonsterLODDistance2 = {16, 25, 36};
  const UnitVisualBase& character = *Character(1).GetUnitVisual();
  const UnitVisualBase& boar = *Thing(2, kBoar).GetUnitVisual();
  const struct {
    float distance;
    EViewLOD character, boar;
  } cases[] = {{0.5f, EViewLOD::LOD0, EViewLOD::LOD0},
               {2.5f, EViewLOD::LOD2, EViewLOD::LOD0},
               {4.5f, EViewLOD::InVisible, EViewLOD::LOD1},
               {5.5f, EViewLOD::InVisible, EViewLOD::LOD2}};
  for (const auto& [distance, character_lod, boar_lod] : cases) {
    CameraHelper::CameraPosition = {0, 0, distance};
    Step();
    EXPECT_EQ(character.ViewLOD(), character_lod) << distance;
    EXPECT_EQ(boar.ViewLOD(), boar_lod) << distance;
  }
}

// The level of detail follows the model whatever moves it, even if something else reads its pose first or
// another visual watches it.
TEST_F(Visuals, TheLevelOfDetailFollowsTheModelWhateverMovesIt) {
  CameraHelper::CameraPosition = kZero;
  const WorldUnit& boar = Thing(1, kBoar);
  const UnitVisualBase& visual = *boar.GetUnitVisual();
  SceneObject& model = *boar.MainObj();
  SceneObject& pedestal = SceneObject::Create("Pedestal");
  const auto lod_after = [&](const std::function<void()>& move) {
    move();
    Step();
    return visual.ViewLOD();
  };
  EXPECT_EQ(lod_after([] {}), EViewLOD::LOD0);
  EXPECT_EQ(lod_after([&] { model.SetPosition({0, 0, 30}); }), EViewLOD::LOD1);
  EXPECT_EQ(lod_after([] {}), EViewLOD::LOD1);
  // Reading the position straight after the move must not use up the news of it before the visual
  // has seen it.
  EXPECT_EQ(lod_after([&] { model.SetPosition({0, 0, 60}), (void)model.Position(); }), EViewLOD::LOD2);
  // The model keeps 60 as its local z, so it stands at -50 + 60 = 10. Turning the pedestal around
  // puts it at -50 - 60 = -110, past the last limit, and a local z of 20 then puts it at -70.
  EXPECT_EQ(lod_after([&] { model.SetParent(pedestal), pedestal.SetPosition({0, 0, -50}); }), EViewLOD::LOD0);
  EXPECT_EQ(lod_after([&] { pedestal.SetEulerAngles({0, 180, 0}); }), EViewLOD::InVisible);
  EXPECT_EQ(lod_after([&] { model.SetLocalPosition({0, 0, 20}); }), EViewLOD::LOD2);
  // Leaving the parent must keep the world position of -70; the local 20 taken as a world position
  // would give a nearer level.
  EXPECT_EQ(lod_after([&] { model.SetParent(nullptr); }), EViewLOD::LOD2);
  UnitVisualBase& other = *Thing(2, kBoar).GetUnitVisual();
  const auto watched_by_other = [&] { model.GetComponent<UnitVisualMapping>()->WatchPoseFor(other); };
  EXPECT_EQ(lod_after([&] { watched_by_other(), model.SetPosition({0, 0, 30}); }), EViewLOD::LOD1);
  EXPECT_EQ(lod_after([&] { model.GetComponent<UnitVisualMapping>()->DestroyNow(); }), EViewLOD::LOD1);
  EXPECT_EQ(lod_after([&] { model.SetPosition({0, 0, 1}); }), EViewLOD::LOD0);
  EXPECT_EQ(lod_after([&] { model.SetPosition({0, 0, 40}); }), EViewLOD::LOD1);
}

// The visual keeps its model's world position between steps, which must be the model's own to the bit
// whenever it is asked, whatever has moved the model since and whoever has read its pose.
TEST_F(Visuals, TheVisualPositionIsTheModelsWhateverMovesIt) {
  const WorldUnit& boar = Thing(1, kBoar);
  const UnitVisualBase& visual = *boar.GetUnitVisual();
  SceneObject& model = *boar.MainObj();
  SceneObject& pedestal = SceneObject::Create("Pedestal");
  // The moves run in order and build on each other; the last one comes after the mapping has been
  // destroyed and must still be noticed.
  const std::function<void()> moves[] = {
      [] {},
      [&] {
        model.SetPosition({1.1f, 2, 3});
      },
      [&] {
        model.SetPosition({1.1f, 2, 4}), (void)model.Position();
      },
      [&] {
        model.SetParent(pedestal), pedestal.SetPosition({0, 0, -5});
      },
      [&] {
        pedestal.SetEulerAngles({0, 90, 0});
      },
      [&] {
        model.SetLocalPosition({4, 0, 0.3f});
      },
      [&] { model.SetParent(nullptr); },
      [&] { model.GetComponent<UnitVisualMapping>()->DestroyNow(); },
      [&] {
        model.SetPosition({7, 0, 7});
      },
  };
  for (const auto& move : moves) {
    Step();
    move();
    EXPECT_EQ(visual.GetVisualPos(true), model.Position()) << &move - moves;
    Step();
    // Taken into a variable first, so that the visual answers before the model's own position is
    // read; the arguments of a comparison may be evaluated in either order.
    const Vector3 kept = visual.GetVisualPos(true);
    EXPECT_EQ(kept, model.Position()) << &move - moves;
  }
}

// A collision that has ended is forgotten at the next step, even if it began again meanwhile; the others
// stay.
TEST_F(Visuals, EndedCollisionsAreDroppedAtTheNextStep) {
  Charactor& unit = Character(1);
  UnitVisualBase& visual = *unit.GetUnitVisual();
  unit.MainObj()->AddComponent<RigidBody>();
  visual.InitCharacter();
  SceneObject &wall = SceneObject::Create("Wall"), &rock = SceneObject::Create("Rock");
  const auto touch = [](SceneObject& object) { return Collision{{}, object, {ContactPoint{}}}; };
  const auto names = [&] {
    std::string text;
    for (const CollisionInfo& record : visual.GetCollisionInfos()) text += record.m_rSceneObj->Name() + " ";
    return text;
  };
  visual.OnCollideEnter(touch(wall));
  visual.OnCollideEnter(touch(rock));
  Step();
  EXPECT_EQ(names(), "Wall Rock ");

  visual.OnCollideExit({{}, wall, {}});
  EXPECT_EQ(names(), "Wall Rock ");
  Step();
  EXPECT_EQ(names(), "Rock ");

  // A stay that follows the exit in the same frame neither saves the record nor makes a new one,
  // whereas the enter for the wall below does.
  visual.OnCollideExit({{}, rock, {}});
  visual.OnCollideStay(touch(rock));
  Step();
  EXPECT_EQ(names(), "");
  visual.OnCollideEnter(touch(wall));
  Step();
  EXPECT_EQ(names(), "Wall ");
}

TEST_F(Visuals, CapsulesAndClonesGoWithTheirUnit) {
  Charactor& missing = Load(Create<Charactor>(1, CharacterModels("Nowhere"), {5, 0, 0}));
  TakeErrors();
  const Handle<SceneObject> capsule = missing.MainObj();
  EXPECT_EQ(capsule->Name(), "Charactor_DefaultCapsule_1_0");
  EXPECT_EQ(capsule->Position(), Vector3(5, 0, 0));
  EXPECT_FALSE(missing.GetUnitVisual()->IsValid());
  EXPECT_NEAR(missing.GetUnitVisual()->CharacterController()->Height(), 2, 0.01f);
  const auto parts_left = Scenes::FindComponents<BodyPartIdentify>(Inactive::Include);
  EXPECT_EQ(parts_left.size(), 5u);
  for (const auto& part : parts_left)
    EXPECT_FALSE(part->IsRunning()) << "a part without a skeleton is parked";

  const auto skeleton = ResourceManager::LoadResourceSync<Template>(kSkeleton);
  const auto head = ResourceManager::LoadResourceSync<Template>(Part("Head"));
  const Handle<SceneObject> parts[] = {head->Root()};
  UnitBase* cloned =
      Units().CreateUnit("2", 2, UnitTypeDefine::RemoteCharacter, kZero, kZero, 0, skeleton->Root(), parts);
  EXPECT_TRUE(cloned->GetUnitVisual()->IsValid());
  const Handle<SceneObject> clone = cloned->MainObj(), cloned_head = clone->Children().back();

  // After the reset and one step, the fallback capsule, the clone and its head must all be gone; a
  // single survivor makes the expression true.
  Units().Reset();
  Step();
  EXPECT_FALSE(capsule || clone || cloned_head);
}

TEST_F(Visuals, APlacedObjectKeepsItsPlaceAndGetsItsLayerBack) {
  SceneObject& placed = Slab({7, 0, 0}, kOne, GameLayer::LAYER_OBJECT);
  UnitBase& unit = *Units().CreateUnitByClientObject("1", 1, UnitTypeDefine::WorldUnit, kZero, kZero, 0, 0);
  unit.InitStateMap();
  unit.TemplateObjAppear(placed);
  SceneObject& group = Slab(kZero, kOne);
  group.SetParent(placed);
  unit.GetUnitVisual()->OnTemplateLoad(group);
  EXPECT_EQ(UnitOf(group), &unit);
  unit.GetUnitVisual()->OnTemplateUnLoad(group);
  EXPECT_EQ(UnitOf(group), nullptr);
  EXPECT_EQ(placed.Layer(), GameLayer::LAYER_ACTOR);

  // The object was only borrowed: it goes back active and in place with its old layer, and its
  // mapping component remains but names no unit.
  unit.TemplateObjDisappear();
  EXPECT_EQ(placed.Layer(), GameLayer::LAYER_OBJECT);
  EXPECT_EQ(placed.Position(), Vector3(7, 0, 0));
  EXPECT_TRUE(placed.IsActiveSelf());
  EXPECT_EQ(placed.GetComponent<UnitVisualMapping>()->Unit(), nullptr);
}

TEST_F(Visuals, CollidersBelongToAHiddenUnitAndToTheLastToRegister) {
  WorldUnit& hidden = Create<WorldUnit>(1, Model(kLogs));
  hidden.SetHideState(0, true);
  const Handle<SceneObject> model = Load(hidden).MainObj();
  EXPECT_FALSE(model->IsActiveSelf());
  EXPECT_EQ(UnitOf(model), &hidden);
  VisualOf(hidden).UpdateColliderActive(true, true);
  EXPECT_TRUE(hidden.IsContainCollider());

  WorldUnit& other = Create<WorldUnit>(2, {});
  // The second registration takes the collider over. Recycling the first owner must then remove
  // only entries that are still its own, or the collider would lose its new owner.
  UnitColliderMap::Instance().RegistCollider(&other, model->GetComponent<Collider>());
  Units().RecycleUnit(&hidden);
  EXPECT_EQ(UnitOf(model), &other);
}

TEST_F(Visuals, ThePlayerFallsWhenWhatHeStandsOnVanishes) {
  // One thick and centred at -3.5, this floor has its top at -3, where the player must land once
  // the logs are gone.
  Slab({0, -3.5f, 0}, {9, 1, 9});
  WorldUnit& logs = Thing(1, kLogs);
  LocalCharactor& player = Character<LocalCharactor>(2, {0, 0.2f, 0});
  player.AddController(ControllerType::CT_SyncCommonMove);
  Step(50);
  EXPECT_NEAR(player.Position().y, 0.2f, 0.1f);
  VisualOf(logs).UpdateColliderActive(true, true);
  Units().RecycleUnit(&logs);
  Step(100);
  EXPECT_NEAR(player.Position().y, -3, 0.1f);
}

TEST_F(Visuals, ADroppedStackFallsTiltsAndTurnsSolid) {
  SceneObject& slope = Slab(kZero, {20, 0.01f, 20});
  slope.SetEulerAngles({0, 0, 20});
  SyncTransformsExecutor::StartSyncTransforms();
  WorldUnit& item = Create<WorldUnit>(1, Model(kLogs));
  static_cast<ItemUnitComponent*>(item.AddUnitComponent(WorldUnitComponentType::Item))->SetItemStackCount(5);
  const Handle<SceneObject> model = Load(item).MainObj();
  EXPECT_TRUE(model->Find("Few")->IsActiveSelf());
  EXPECT_FALSE(model->Find("One")->IsActiveSelf() || model->Find("Pile")->IsActiveSelf());

  // With steps of 0.1 the speed starts at 0 and grows by 10 x 0.1 = 1 after each move. The drops
  // are therefore 0, 0.1, 0.2, 0.3 and 0.4, which gives the heights in the loop. The collider
  // stays a trigger in the air and turns solid at 0.
  item.EnabledAutoGround(1, 0, 10);
  for (const float height : {1.0f, 0.9f, 0.7f, 0.4f, 0.0f}) {
    Step(1, 0.1);
    item.SettleOnGround();
    EXPECT_NEAR(model->Position().y, height, 0.01f);
    EXPECT_EQ(model->GetComponent<Collider>()->IsTrigger(), height > 0);
  }
  EXPECT_THAT(model->Up(), IsNear(slope.Up()));
}

TEST_F(Visuals, AttachmentsAreRescuedAndSeveredPartsFallAndGo) {
  WorldUnit& boar = Thing(1, kBoar);
  SceneObject& spear = SceneObject::Create("Spear");
  boar.AttachObject(spear, "Chest");
  EXPECT_EQ(spear.Parent()->Name(), "Chest");

  const Handle<SceneObject> tusk = Slab(kZero, Vector3(0.1f));
  tusk->AddComponent<MonsterBodyPartBroken>().BrokenBodyPart(&boar, tusk, "Head", 1, 100);
  const float height = tusk->Position().y;
  // Neither object may go with its owner: the spear is detached from the chest, and the tusk falls
  // on by itself until it is removed, between 25 and 55 steps later.
  Units().RecycleUnit(&boar);
  EXPECT_FALSE(spear.Parent());
  Step(25);
  EXPECT_LT(tusk->Position().y, height - 0.5f);
  Step(30);
  EXPECT_FALSE(tusk);
}

TEST_F(Visuals, UnitsKeepTheirPlacesWhenTheWorldCentreMoves) {
  // Models are placed relative to the world centre, while GetVisualPos(false) gives the place in
  // the whole world: beside is (3002, 5, 4001), and its model stands at (2, 5, 1).
  const Vector3 centre{3000, 0, 4000}, beside = centre + Vector3(2, 5, 1),
                                       boar_place = centre + Vector3(-3, 5, 4);
  SubSceneManager::ActivedMapName = "Island";
  SubSceneManager::PrepearInitSubScenes(centre, kForward, {});
  Charactor& other = Character(1, beside);
  WorldUnit& boar = Thing(2, kBoar, boar_place);
  EXPECT_THAT(other.MainObj()->Position(), IsNear(Vector3(2, 5, 1)));

  // Far enough that the tiles around the new place must load first, as a transfer does.
  const Vector3 far_away = centre + Vector3(1400, 0, -900);
  SubSceneManager::PrepearInitSubScenes(far_away, kForward, {});
  // The first pass checks before any step, so the places must be right as soon as the centre has
  // moved, and the later passes check that stepping does not disturb them. The model's x is now 2
  // - 1400 = -1398 and its z 1 + 900 = 901.
  for (int frame = 0; frame < 3; ++frame, Step()) {
    EXPECT_THAT(other.GetUnitVisual()->GetVisualPos(false), IsNear(beside, 1e-3f));
    EXPECT_THAT(other.MainObj()->Position(), IsNear(beside - far_away, 1e-3f));
    EXPECT_THAT(boar.GetUnitVisual()->GetVisualPos(false), IsNear(boar_place, 1e-3f));
  }
  SubSceneManager::ReleaseAllSubScenes();
}

}  // namespace
}  // namespace qx
