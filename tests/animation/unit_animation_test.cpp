/*
 * Spawns character and boar units from fixture assets, steps them frame by frame and checks the
 * parameters, states, bone positions and script calls that result. The fixture creates one
 * character in advance, and a small struct reads back what its animation manager and bones hold.
 * Time moves through a shared run helper, which updates the animation controllers, steps the
 * engine and then lets the test sample that frame. Units live in a global manager that is reset
 * after each fixture test, so ids can be used again. Some tests skip the helper and call a
 * behaviour, a listener, the blend functions or a smoother directly.
 */
#include <numeric>

#include "animation/anim_controller.h"
#include "animation/anim_event_listener.h"
#include "animation/anim_manager_new.h"
#include "animation/anim_param_smoother_manager.h"
#include "animation/animation_event_behaviour.h"
#include "animation/char_anim_control.h"
#include "animation/ik/ik_operators.h"
#include "animation/ik/role_ik_manager.h"
#include "animation/state_machine/animator_simulater.h"
#include "animation/state_machine/blend_tree_method.h"
#include "avatar/bone_binder.h"
#include "avatar/model_info.h"
#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "core/game_layer.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/event_bus.h"
#include "engine/scene/scene.h"
#include "render/view/camera_helper.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "tests/support/engine_test.h"
#include "units/kinds/charactor.h"
#include "units/state/actor_property.h"
#include "units/unit_common_interface.h"
#include "units/unit_manager.h"
#include "units/visual/unit_maps.h"
#include "units/visual/unit_visual_base.h"
#include "units/visual/world_unit_visual.h"

namespace qx {
namespace {

using Param = AnimUtil;
using enum MoveStateType;

// A unit in the sample's skeleton, and what the tests read from it.
struct Figure {
  float Value(int32_t param) const { return manager->GetAnimParamValue(param); }
  std::string State(int layer = Param::Base_Lower) const {
    return manager->Simulater()->GetCurrentStateConst(layer)->ToString();
  }
  IAnimControlInterface& Control() const { return AnimController::ControlOf(*unit); }
  // Returns the first object under the model whose name ends with the given text, inactive ones
  // included. The name must exist, because the result is dereferenced without a check.
  SceneObject& Bone(std::string_view ending) const {
    SceneObject* found = nullptr;
    unit->MainObj()->Walk(Inactive::Include, [&](SceneObject& bone) {
      // The assignment overwrites found on every visit, so the walk has to stop at the first
      // match; returning false does that. If it went on, the next bone would reset the pointer to
      // null.
      return !(found = bone.Name().ends_with(ending) ? &bone : nullptr);
    });
    return *found;
  }
  // Gives the position in the model's own space, so y is a height above its root and z a distance
  // ahead of it, wherever the unit stands and whichever way it faces.
  Vector3 At(std::string_view bone) const {
    return unit->MainObj()->InverseTransformPoint(Bone(bone).Position());
  }

  // Not owned: the unit belongs to UnitManager, and the pointer must not be used once the unit has
  // been recycled.
  UnitBase* unit;
  // Stays empty for the boar, so Value and State are for characters only.
  Handle<AnimManagerNew> manager;
};

class UnitAnimation : public EngineTest {
 protected:
  UnitAnimation() {
    SyncCatalog::s_Initialized = true;
    // Added to the common skeleton before the first Spawn, because every character here is created
    // from that skeleton.
    skeleton_->GetOrAddComponent<BoneBinder>();
    hero_ = Spawn(1);
    // With every clip loaded, frames can be counted.
    for (const AnimationClipConst& clip : *hero_.manager->AnimCollectionSet->m_arUniqueAnimClips)
      QXAnimationPool::Instance().PrepareAnimClip(clip.m_iAnimHash);
    EXPECT_TRUE(StepUntil([] { return QXAnimationPool::Instance().Loader().IsIdle(); }, 0));
    Step();
  }
  // This body runs before the members are destroyed, so the manager is reset while skeleton_ still
  // exists.
  ~UnitAnimation() override { UnitManager::Instance().Reset(); }

  // Uses the id both as a number and as the unit's text key, which is why scripts can ask for unit
  // "1". The model is there after one zero-length update, so the manager can be read at once,
  // without stepping.
  Figure Spawn(uint64_t id, UnitTypeDefine type = UnitTypeDefine::RemoteCharacter) {
    UnitBase* unit =
        UnitManager::Instance().CreateUnit(std::to_string(id), id, type, kZero, kZero, 0, *skeleton_, {});
    unit->InitStateMap();
    unit->StartLoadVisual();
    unit->Update(0);
    // A gear of 60 is the base from which the first test goes up to 150 to see Pose_Speed become
    // 1.
    for (const ActPropDef gear : {ActPropDef::MoveGear, ActPropDef::ShiftGear})
      unit->GetActorProperty()->SetActorProperty(gear, 60);
    return {unit, unit->MainObj()->GetComponent<AnimManagerNew>()};
  }

  // Always takes id 2, so a test that calls it must not spawn another unit under that id.
  static Figure SpawnBoar() {
    CreateUnitModelInfoCollection models;
    models.Add("Figures/Boar/Animated", "", true);
    UnitBase* unit =
        UnitManager::Instance().CreateUnit("2", 2, UnitTypeDefine::WorldUnit, kZero, kZero, 0, &models);
    unit->InitStateMap();
    unit->StartLoadVisual();
    // Unlike the characters, the boar gets its model over some frames, and callers use MainObj
    // straight away, so this waits for it.
    EXPECT_TRUE(StepUntil([&] { return unit->MainObj() != nullptr; }));
    unit->Update(0);
    return {unit};
  }

  // Only the anim controllers run, so that the tests alone decide how the units move and aim.
  static void Run(
      float seconds, const std::function<void()>& each_frame = [] {}) {
    // A frame is 20 ms, so 0.46 seconds become 23 frames and 0.64 become 32. Rounding keeps a
    // product just below a whole number from losing a frame.
    for (int frame = 0; frame < RoundToInt(seconds * 50); ++frame) {
      for (const auto& unit : UnitManager::Instance().GetUnits()) {
        // Units without an AnimController are passed over here. A test that needs the rest of a
        // unit's update calls Update itself from each_frame.
        if (auto* animation = unit->GetController<AnimController>()) animation->Update(20);
      }
      // Unless a test handles aiming, the target is put back far ahead at a height of 1.5 in every
      // frame, so that aiming does not bend the poses being measured. It is looked up each time
      // because it may not exist.
      if (const Handle<SceneObject> target = Scenes::Find("AimTarget"); target && !aims)
        target->SetPosition({0, 1.5f, 100});
      Step();
      // Called after the step, so it samples the finished pose of this frame.
      each_frame();
    }
  }

  // How far a bone travels forwards and back in the next second.
  static float Swing(const Figure& figure, std::string_view bone, const Vector3& axis = kForward) {
    // Starting from the infinities makes the first sample set both ends. Each call uses up a
    // second of animation, so two calls in a row measure two different seconds.
    float low = kInfinity, high = -kInfinity;
    Run(1, [&] {
      low = std::min(low, Dot(figure.At(bone), axis)), high = std::max(high, Dot(figure.At(bone), axis));
    });
    return high - low;
  }

  // Scripts keep each sound's id in `heard`, and count the sounds of each unit in `by_unit`.
  static lua::State& ListenForSounds() {
    LuaKernel::InitKernel();
    lua::State& scripts = *LuaKernel::GetMainState();
    LuaKernel::DestroyProxy<LuaUnitEventProxy>();
    // Marking the module as loaded makes a later require return at once, so the handler defined
    // here is not replaced by the one from the module. Ids are joined without a separator, which
    // stays readable as long as tests use one-digit ids.
    scripts.Run(R"(
      package.loaded["Arena.UnitEventProxy"] = true
      heard, by_unit = "", {}
      function ArenaUnitOnPlayAnimationSound(unit, model, id)
        heard = heard .. id
        by_unit[tostring(unit)] = (by_unit[tostring(unit)] or 0) + 1
      end)");
    return scripts;
  }

  // While false, Run overwrites the aim target in every frame. A test that places the target, or
  // lets the camera do so, must set this before its first Run.
  static inline bool aims = false;
  std::unique_ptr<SceneObject> skeleton_ =
      Catalogue::Require<Template>("Figures/Character/Skeleton.template.json")->Root().CloneDormant();
  Figure hero_{};
};

TEST_F(UnitAnimation, StartingToWalkFiresOneTriggerAndCrossFadesFromIdle) {
  int triggers = 0;
  // Counts each time MoveTrig is reported. Just one is expected over the whole start, although
  // more than fifty frames pass before the check.
  hero_.manager->AnimationValueOnChangedEventHandler.Add(
      [&](int32_t id) { triggers += id == Param::MoveTrig; });
  EXPECT_LT(Swing(hero_, "L_Foot"), 0.01f);
  hero_.unit->SetState(Foward, true);
  Run(0.1f);
  // During a cross-fade the state being left remains the current one, so the name is still Stand
  // while the transition is already under way.
  EXPECT_EQ(hero_.State(), "Stand");
  EXPECT_NEAR(hero_.manager->Simulater()->Memory(0)->m_fTransitionTime, 0.4f, 1e-3f);
  EXPECT_GT(Swing(hero_, "L_Foot"), 0.6f);
  EXPECT_EQ(triggers, 1);

  hero_.unit->SetState(Foward, false), hero_.unit->SetState(ShiftRight, true);
  Run(0.5f);
  // The sideways swing is measured in one second and the forward swing in the next; the second
  // must be almost nothing, or the forward walk would still be blended in.
  EXPECT_GT(Swing(hero_, "L_Foot", kRight), 0.5f);
  EXPECT_LT(Swing(hero_, "L_Foot"), 0.1f);
  EXPECT_EQ(hero_.Value(Param::Pose_Forback), 1);

  hero_.unit->SetState(Foward, true), hero_.unit->SetState(ShiftRight, false);
  hero_.unit->GetActorProperty()->SetActorProperty(ActPropDef::MoveGear, 150);
  EXPECT_GT(Swing(hero_, "L_Foot", kUp), 0.3f);
  EXPECT_EQ(hero_.Value(Param::Pose_Speed), 1);
  hero_.unit->SetState(Foward, false);
  Run(0.5f);
  EXPECT_EQ(hero_.State(), "Stand");
}

// The pose value moves evenly: 20 frames bring it to 0.5, so the whole way takes 40. The next 21
// frames make 41 in all, one to spare, and the value must then be exactly 1.
TEST_F(UnitAnimation, CrouchingTakesItsTimeAndTheNextCharacterStartsUpright) {
  hero_.Control().ChangePose(PoseStateType::Crouch);
  Run(0.4f);
  EXPECT_NEAR(hero_.Value(Param::Pose_Display), 0.5f, 1e-3f);
  Run(0.42f);
  EXPECT_EQ(hero_.Value(Param::Pose_Display), 1);
  EXPECT_EQ(hero_.State(), "Crouch");
  EXPECT_LT(hero_.At("Head").y, 1.1f);

  hero_.unit->SetState(Back, true);
  Run(0.2f);
  // Recycled while crouched and walking backwards, so that any pose or direction carried over
  // would show in the next character within its first frames.
  UnitManager::Instance().RecycleUnit(hero_.unit);
  Run(0.1f);
  const Figure next = Spawn(2);
  Run(0.1f);
  EXPECT_EQ(next.Value(Param::Pose_Display), 0);
  EXPECT_EQ(next.Value(Param::DirY), 0);
  EXPECT_GT(next.At("Head").y, 1.45f);
}

// The steps form one chain, each starting from what the one before left behind. Leaving the water
// leads to Move rather than Stand because Foward is still set from the swimming step, and the same
// holds after the climb. Reordering or removing a row changes what later rows should expect.
TEST_F(UnitAnimation, JumpingSwimmingAndClimbingLeadToTheirStatesAndBack) {
  constexpr LadderOperatorType kMark{};
  IAnimControlInterface& control = hero_.Control();
  const std::pair<std::function<void()>, const char*> steps[] = {
      {[&] { control.Jump(); }, "Jump"},
      {[&] { control.LandOnGround({}); }, "Stand"},
      {[&] { hero_.unit->SetState(Swiming, true); }, "TreadWater"},
      {[&] { hero_.unit->SetState(Foward, true); }, "Swim"},
      {[&] { hero_.unit->SetState(Swiming, false); }, "Move"},
      {[&] { hero_.unit->SetState(Climb, true), control.StartClimb(kMark, false); }, "Hang"},
      {[&] { control.Climbing(ControlEvent::ClimbDown); }, "Climb"},
      {[&] { hero_.unit->SetState(Climb, false), control.EndClimb(kMark, true); }, "Move"},
      {[&] { control.ChangePose(PoseStateType::Prone); }, "Creep"},
      {[&] { hero_.unit->PreDeath(); }, "Crawl"}};
  for (const auto& [act, state] : steps) {
    act();
    Run(1.2f);
    EXPECT_EQ(hero_.State(), state);
    // In a lying pose the head is well ahead of the foot, in an upright one it is nearly above it.
    // The check runs for every state, so the upright ones must stay below the limit too.
    const bool is_stretched_out = hero_.At("Head").z - hero_.At("L_Foot").z > 0.75f;
    EXPECT_EQ(is_stretched_out, Contains("Swim Creep Crawl", state)) << state;
  }
}

TEST_F(UnitAnimation, AnAttachmentNeedsAControlAndWritesNothingWithoutAModifier) {
  AnimController& animation = *hero_.unit->GetController<AnimController>();
  // A null control is refused and reported, and the interface attached earlier stays in place.
  animation.AttachAnimInterface(nullptr, hero_.manager.Get(), nullptr, nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("_rAnimCtrlInterface is null")));
  EXPECT_EQ(animation.AnimControlInterface(), hero_.manager.Get());

  // A missing modifier is reported too, but here the attachment goes through: the final check gets
  // the empty control, whose Jump returns false.
  animation.AttachAnimInterface(&EmptyAnimControlInterface::Shared(), nullptr, nullptr, nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("_rAnimModifier is null")));
  // The smoother jumps straight to 1, yet the parameter must still read 0 after five frames, as
  // there is no modifier to write through.
  animation.AnimParamSmootherMgr()->GetParamSmoother(Param::Pose_Display, 0, 1).ImmidSet(1);
  Run(0.1f);
  EXPECT_EQ(hero_.Value(Param::Pose_Display), 0);
  EXPECT_FALSE(AnimController::ControlOf(*hero_.unit).Jump());
}

// Smoothers come and go while others are held, and even while one of them ends.
TEST_F(UnitAnimation, AHeldSmootherOutlivesThoseThatComeAndGoAroundIt) {
  AnimParamSmootherManager& smoothers = *hero_.unit->GetController<AnimController>()->AnimParamSmootherMgr();
  // This reference is held while twenty smoothers are added, one is removed and twenty more are
  // added. The manager must therefore keep a smoother at its address when its collection grows or
  // shrinks.
  Smoother& display = smoothers.GetParamSmoother(Param::Pose_Display, 0, 1);
  constexpr int32_t kOthers = 1000;
  for (int32_t id = kOthers; id < kOthers + 20; ++id) smoothers.GetParamSmoother(id, 0, 1, false);
  int ended = 0;
  // The end callback removes the very smoother that is calling it and adds others, all during the
  // manager's update, so that update has to cope with its collection changing under it.
  smoothers.GetParamSmoother(kOthers, 0, 1, false).StartToTargetValue(1, 0.05f, [&](float) {
    ++ended;
    smoothers.RemoveParamSmoother(kOthers);
    for (int32_t id = kOthers + 20; id < kOthers + 40; ++id) smoothers.GetParamSmoother(id, 0, 1, false);
  });
  display.StartToTargetValue(1, 0.2f);
  Run(0.5f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(display.CurValue, 1);
  EXPECT_EQ(hero_.Value(Param::Pose_Display), 1);
}

TEST_F(UnitAnimation, AnAttackPlaysOnTheUpperBodyWhileTheLegsWalkAndItsEventsFireOnce) {
  int tails = 0;
  EventBus::Of<const ClipEvent&>(*hero_.unit->MainObj(), "OnWeaponTail").Add([&](const ClipEvent&) {
    ++tails;
  });
  // The bystander starts walking in the same frame and does nothing else, so its left foot shows
  // where the hero's should be. Any difference means that the attack has reached the legs.
  const Figure bystander = Spawn(2);
  for (const Figure& figure : {hero_, bystander}) figure.unit->SetState(Foward, true);
  Run(1);
  UnitCommonInterface::PlayMixAnim(hero_.unit, Param::AttackTrig, Param::SkillID, 1001);
  float highest_hand = 0;
  Run(1, [&] {
    highest_hand = std::max(highest_hand, hero_.At("R_Hand").y);
    ASSERT_THAT(hero_.At("L_Foot"), IsNear(bystander.At("L_Foot")));
  });
  EXPECT_GT(highest_hand, 1.65f);
  EXPECT_EQ(tails, 1);
  // The attack lasts less than the second that was run, so the upper layer is back in its empty
  // state.
  EXPECT_EQ(hero_.State(Param::Mix_Upper), "empty");
  EXPECT_EQ(hero_.Value(NameHash("Swing")), 1);
}

TEST_F(UnitAnimation, DrawingTheBowRaisesItWhileTheLegsWalkAndLettingGoLowersIt) {
  const Figure bystander = Spawn(2);
  for (const Figure& figure : {hero_, bystander}) figure.unit->SetState(Foward, true);
  Run(1);
  const auto draw = [&](float amount) { UnitCommonInterface::SetAnimParamF(hero_.unit, "BowDraw", amount); };
  // A slight draw gives the pose from which the full draw is measured: the hand must then move by
  // more than 0.25 and come back by more than 0.1.
  draw(0.05f);
  Run(0.5f);
  const Vector3 nocked = hero_.At("R_Hand");
  draw(1);
  Run(1, [&] { ASSERT_THAT(hero_.At("L_Foot"), IsNear(bystander.At("L_Foot"))); });
  EXPECT_EQ(hero_.State(Param::Base_Upper), "Draw");
  // The bow stands up at the shoulder, out in front; the string hand has come back to the jaw, and the left
  // shoulder leads.
  const Vector3 bow = hero_.At("PropL"), hand = hero_.At("R_Hand");
  EXPECT_NEAR(bow.y, hero_.At("L_UpperArm").y, 0.1f);
  EXPECT_GT(bow.z, 0.4f);
  // A dot product above 0.95 between the two up directions allows a lean of about 18 degrees.
  EXPECT_GT(Dot(hero_.Bone("PropL").Up(), hero_.unit->MainObj()->Up()), 0.95f) << "upright";
  EXPECT_GT(Distance(hand, nocked), 0.25f);
  EXPECT_LT(hand.z, nocked.z - 0.1f);
  EXPECT_LT(Distance(hand, hero_.At("Head")), 0.15f);
  EXPECT_GT(hero_.At("L_UpperArm").z, hero_.At("R_UpperArm").z + 0.1f);

  draw(0);
  // Letting go passes through two states: Loose is seen after ten frames, and the bow is back in
  // Carry a second later.
  Run(0.2f);
  EXPECT_EQ(hero_.State(Param::Base_Upper), "Loose");
  Run(1);
  EXPECT_EQ(hero_.State(Param::Base_Upper), "Carry");
  EXPECT_LT(hero_.At("PropL").y, 1.1f) << "the bow hangs again";
}

TEST_F(UnitAnimation, DeathAndRevivalPlayTheirActionsOnTime) {
  const AimHandler& aim = *hero_.manager->m_rIKMgr->Aim();
  // Long enough for the aim, which takes a second to fade in, to be at full weight before the
  // death.
  Run(1.1f);
  hero_.unit->Die(false);
  Run(0.46f);
  EXPECT_EQ(hero_.Value(Param::SkillID), 1505);
  EXPECT_EQ(hero_.State(Param::Mix_Lower), "Die");
  EXPECT_EQ(hero_.Value(Param::Pose_Status), 0);
  // The status is still 0 after 23 frames and must be 4 after 27, so the change falls between 0.46
  // and 0.54 seconds after the death.
  Run(0.08f);
  EXPECT_EQ(hero_.Value(Param::Pose_Status), 4);
  Run(2);
  EXPECT_LT(hero_.At("Head").y, 0.35f);

  hero_.unit->Revive();
  Run(2.46f);
  EXPECT_EQ(hero_.Value(Param::SkillID), 1503);
  EXPECT_GT(hero_.At("Head").y, 1.45f);
  EXPECT_EQ(aim.Weight(), 0);
  // The weight is 0 at 2.46 seconds and full at 3.56. With a fade of one second, the aim must
  // begin to return between 2.46 and 2.56 seconds after the revival.
  Run(1.1f);
  EXPECT_EQ(aim.Weight(), 1);
}

TEST_F(UnitAnimation, ADelayedStepIsSkippedOnceItsUnitHasBeenReset) {
  bool called = false;
  hero_.Control().Die([&] { called = true; }, false);
  UnitManager::Instance().RecycleUnit(hero_.unit);
  Run(0.1f);
  EXPECT_FALSE(Scenes::Find("AimTarget"));
  // The new unit takes the id of the recycled one, so a step that was still waiting and went by id
  // alone would reach the wrong character.
  const Figure again = Spawn(1);
  Run(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(again.State(), "Stand");
}

TEST_F(UnitAnimation, TheAimFadesInOverASecondAndOperatorsSwitchIt) {
  aims = true;
  RoleIKManager& ik = *hero_.manager->m_rIKMgr;
  const Vector3 target(4, 8, 10);
  ik.SetAimIKTargetPos(target);
  // The angle in degrees between the direction in which the aim bone points and the line from it
  // to the target, both in world space.
  const auto miss = [&] {
    return Angle(ik.AimTransform->TransformDirection(ik.m_rAimIK->axis),
                 target - ik.AimTransform->Position());
  };
  Run(0.48f);
  // The run has 24 frames but the weight is already 25 fiftieths: the fade is one frame ahead of
  // the run's count.
  EXPECT_NEAR(ik.Aim()->Weight(), 0.5f, 1e-3f);
  EXPECT_GT(miss(), 10);
  Run(0.52f);
  EXPECT_LT(miss(), 1.5f);
  EXPECT_LT(Angle(hero_.Bone("Head").Forward(), target - hero_.Bone("Head").Position()), 6);

  // A target pitched by -60 degrees is beyond the limit. It is brought back to -45 degrees at the
  // same distance of 5 from the spine, so the limit turns the target without pulling it closer.
  ik.SetAimIKTargetPos(hero_.At("Spine") + Euler(-60, 0, 0) * kForward * 5.0f);
  ik.UpdateAimIKLimit();
  EXPECT_THAT(ik.Aim()->AimTarget()->Position() - hero_.At("Spine"),
              IsNear(Euler(-45, 0, 0) * kForward * 5.0f));

  IKOperatorBodyAsset operators;
  IKOperatorBody& flinch = operators.IKOperatorInfos.emplace_back();
  flinch.m_eOpMethod = IKOperatorBody::IKOpMethod::Aim, flinch.m_fSlerpTime = 0, flinch.m_fNeckWeigth = 0.25f;
  // One operator answers both to the opening and to the closing of a hit. The cast is needed
  // because combining the two flags gives a plain integer.
  flinch.m_eOpExeType = IKOperatorBase::IKOpExeType(IKOperatorBase::OnHitOpen | IKOperatorBase::OnHitClose);
  operators.ExecuteIKOperatorByID(false, &ik, nullptr, 0, IKOperatorBase::OnHitOpen);
  EXPECT_EQ(ik.m_rAimIK->bones[3].weight, 0.25f);
  // With a slerp time of 0 the closing takes effect inside the call, so the weight is 0 without
  // another frame.
  operators.ExecuteIKOperatorByID(true, &ik, nullptr, 0, IKOperatorBase::OnHitClose);
  EXPECT_EQ(ik.Aim()->Weight(), 0);
}

// Out of sight the solvers leave the bones alone, but a fade goes on, so that the aim is where it should be
// when the character comes back into view.
TEST_F(UnitAnimation, OutOfSightTheAimFadesInAllTheSameAndAimsOnceSeen) {
  aims = true;
  RoleIKManager& ik = *hero_.manager->m_rIKMgr;
  const Vector3 target(4, 8, 10);
  ik.SetAimIKTargetPos(target);
  // A model whose renderers are all off is out of sight; one without any has nothing to hide.
  MeshRenderer& renderer = hero_.unit->MainObj()->AddComponent<MeshRenderer>();
  renderer.SetEnabled(false);
  // Kept for an exact comparison: while the model is culled, not even a small correction may be
  // written to the head.
  const Quaternion head = hero_.Bone("Head").LocalRotation();
  Run(1);
  EXPECT_TRUE(ik.m_rAimIK->IsCulled());
  EXPECT_EQ(ik.Aim()->Weight(), 1);
  EXPECT_EQ(hero_.Bone("Head").LocalRotation(), head);

  renderer.DestroyNow();
  // Five frames are enough to be on target because the weight had already reached 1 out of sight;
  // a fade that started only now would still be near its beginning.
  Run(0.1f);
  EXPECT_FALSE(ik.m_rAimIK->IsCulled());
  EXPECT_LT(
      Angle(ik.AimTransform->TransformDirection(ik.m_rAimIK->axis), target - ik.AimTransform->Position()),
      1.5f);
}

TEST_F(UnitAnimation, TheLocalPlayerAimsWhereTheCameraLooks) {
  aims = true;
  SceneObject& eye = SceneObject::Create("Main Camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  // Set before the unit is spawned, so that the manager already knows unit 2 as the local player
  // when it is created. The tagged camera is made first as well.
  UnitManager::Instance().SetLocalPlayerGuid("2", 2);
  const Figure player = Spawn(2, UnitTypeDefine::LocalCharacter);
  player.unit->SetFacePitch(35'000);
  Run(2);
  const Vector3 point = CameraController::Instance().GetCameraProcessor<TPPCamera>()->GetCurrentLookatPos({});
  const SceneObject& head = player.Bone("Head");
  EXPECT_GT(head.Forward().y, 0.3f);
  EXPECT_LT(Angle(head.Forward(), point - head.Position()), 6);
}

TEST_F(UnitAnimation, CharactersThatShareAControllerEachHearTheirOwnFootsteps) {
  lua::State& scripts = ListenForSounds();
  const Figure other = Spawn(2);
  hero_.unit->SetState(Foward, true);
  // The 15-frame head start puts the two walks out of step, so event state kept per controller
  // instead of per character would give wrong counts.
  Run(0.3f);
  other.unit->SetState(Foward, true);
  Run(1);
  scripts.Run("by_unit = {}");
  // A walk cycle lasts 0.64 seconds, or 32 frames, and has two footsteps, so five cycles give ten
  // for each. The counts are cleared first to leave out the start of the walk.
  Run(5 * 0.64f);
  EXPECT_EQ(scripts.Run("return by_unit['1'] .. ' ' .. by_unit['2']").ToText(), "10 10");
}

// A pooled model may go to another unit while it walks.
TEST_F(UnitAnimation, FootstepsGoToTheUnitThatTheModelBelongsToNow) {
  lua::State& scripts = ListenForSounds();
  // This unit stands still, so every footstep counted for it must come from the hero's model.
  const Figure other = Spawn(2);
  hero_.unit->SetState(Foward, true);
  Run(1);
  scripts.Run("by_unit = {}");
  Run(2 * 0.64f);
  // Hands the animator over in the middle of the walk. The two cycles before it give four
  // footsteps to unit 1, the three after it six to unit 2.
  UnitAnimatorMap::RegistCollider(other.unit, hero_.manager->CurrentAnimator());
  Run(3 * 0.64f);
  EXPECT_EQ(scripts.Run("return by_unit['1'] .. ' ' .. by_unit['2']").ToText(), "4 6");
}

// So far off that his model is not drawn, a character's state machines still run in every frame: what they
// tell the scripts, such as his footsteps, comes when it would in sight.
TEST_F(UnitAnimation, OutOfSightHisMachinesRunInEveryFrame) {
  lua::State& scripts = ListenForSounds();
  // Moved after the hero was created and before the second character is. The two assertions make
  // sure that just the second one counts as out of sight.
  CameraHelper::CameraPosition = {0, 0, 500};
  const Figure far = Spawn(2);
  ASSERT_TRUE(far.unit->IsOutOfSight());
  ASSERT_FALSE(hero_.unit->IsOutOfSight());
  hero_.unit->SetState(Foward, true);
  far.unit->SetState(Foward, true);
  Run(1);
  scripts.Run("by_unit = {}");
  const auto time_of = [](const Figure& figure) {
    return figure.manager->Simulater()->GetCurrentStateNormalizeTime(Param::Base_Lower);
  };
  // Frames in which his walk stood still, lagged behind the one in sight, or left a footstep for later.
  int still = 0, behind = 0, unheard = 0;
  Run(5 * 0.64f, [&, last = time_of(far)]() mutable {
    still += std::exchange(last, time_of(far)) == last;
    behind += time_of(far) != time_of(hero_);
    // Compares the two counts in every frame, so a footstep that came even one frame late would be
    // noticed. Before the first sound both are nil and count as equal.
    unheard += scripts.Run("return by_unit['1'] ~= by_unit['2']").As<bool>();
  });
  EXPECT_EQ(scripts.Run("return by_unit['1'] .. ' ' .. by_unit['2']").ToText(), "10 10");
  EXPECT_EQ(far.State(), hero_.State());
  EXPECT_EQ(still, 0);
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(unheard, 0);
}

TEST_F(UnitAnimation, AStateFiresEachEffectOncePerPassAndWhatIsLeftWhenItEndsEarly) {
  lua::State& scripts = ListenForSounds();
  // This behaviour is not part of a controller. Its callbacks are called by hand with chosen
  // times, and the hero's animator leads it to the unit whose Jump state matters below.
  const Ref<AnimationEventBehaviour> behaviour = MakeAsset<AnimationEventBehaviour>();
  for (const auto& [time, id] : {std::pair(0.0f, 1), {0.8f, 2}, {1.2f, 3}, {0.3f, 4}}) {
    AnimationSoundBehaviourProcessor& sound = behaviour->SoundInfos.emplace_back();
    // Only sound 4 does without jump support. The times are deliberately out of order, to tell
    // list order from time order.
    sound.NormalizedTime = time, sound.SoundID = id, sound.SupportJump = id != 4;
  }
  Animator& animator = *hero_.manager->CurrentAnimator();
  const auto heard = [&](const std::function<void()>& stage) {
    scripts.Run("heard = ''");
    stage();
    return scripts.Run("return heard").ToText();
  };
  const auto at = [](float time, bool loops = false) {
    return StateInfo{.normalized_time = time, .loops = loops};
  };

  EXPECT_EQ(heard([&] { behaviour->OnStateEnter(animator, at(0), 0); }), "1");
  hero_.unit->SetState(Jump, true);
  // Sound 4 is due from 0.3 on but is held back while the unit jumps. It is not lost: the next
  // update after the jump plays it.
  EXPECT_EQ(heard([&] { behaviour->OnStateUpdate(animator, at(0.5f), 0); }), "");
  hero_.unit->SetState(Jump, false);
  EXPECT_EQ(heard([&] { behaviour->OnStateUpdate(animator, at(0.6f), 0); }), "4");
  // Leaving at 0.6 plays what the pass still owed, which is sound 2 at 0.8. Sound 3 lies at 1.2,
  // beyond the end of the pass, and is left out.
  EXPECT_EQ(heard([&] { behaviour->OnStateExit(animator, at(0.6f), 0); }), "2");

  // A loop re-arms them all; a state that does not loop runs on past 1 instead.
  behaviour->OnStateEnter(animator, at(0, true), 0);
  // Sounds due in the same update play in list order, so 2 comes before 4 although its time is
  // later.
  EXPECT_EQ(heard([&] { behaviour->OnStateUpdate(animator, at(0.9f, true), 0); }), "24");
  // A looping time of 1.1 is 0.1 into the second pass, so sound 1 plays again, and at 1.4 sound 4
  // follows. Sound 3 cannot come up, because no pass reaches 1.2.
  EXPECT_EQ(heard([&] { behaviour->OnStateUpdate(animator, at(1.1f, true), 0); }), "1");
  EXPECT_EQ(heard([&] { behaviour->OnStateUpdate(animator, at(1.4f, true), 0); }), "4");
  behaviour->OnStateEnter(animator, at(0.5f), 0);
  // Entering at 0.5 puts sounds 1 and 4 behind the state, so this update must not play them.
  // Without a loop the time runs on to 1.3, which passes both 0.8 and 1.2.
  EXPECT_EQ(heard([&] { behaviour->OnStateUpdate(animator, at(1.3f), 0); }), "23");
}

// Unlike a character, a whole-body model that no camera sees does not move on at all.
TEST_F(UnitAnimation, AMonsterThatNoCameraSeesStandsStillInItsStateUntilItIsSeen) {
  const Figure boar = SpawnBoar();
  Animator& animator = *boar.unit->MainObj()->GetComponent<Animator>();
  boar.unit->GetUnitVisual()->MainObj()->Find("Boar_Lod0")->SetActive(true);
  const auto time = [&] { return animator.CurrentState(0).normalized_time; };
  // A few frames to settle before the time is read, so that the exact comparison below starts from
  // a state at rest.
  Run(0.1f);
  const float before = time();
  Run(1);
  EXPECT_EQ(time(), before);
  EXPECT_TRUE(animator.IsCulled());
  animator.culling = Animator::Culling::AlwaysAnimate;
  Run(1);
  EXPECT_GT(time(), before);
}

TEST_F(UnitAnimation, AMonsterGallopsByItsSpeedAndStaysDownWhenItDies) {
  const Figure boar = SpawnBoar();
  Animator& animator = *boar.unit->MainObj()->GetComponent<Animator>();
  boar.unit->GetActorProperty()->SetActorProperty(ActPropDef::MaxMoveSpeedByAnim, 4000);
  boar.unit->GetActorProperty()->SetActorProperty(ActPropDef::CurMoveSpeed, 6000);
  boar.unit->GetUnitVisual()->MainObj()->Find("Boar_Lod0")->SetActive(true);
  // The hoof must not move at all, yet Gear is written in the same second: culling stops the pose
  // and not the parameters.
  EXPECT_EQ(Swing(boar, "FrontL_Hoof"), 0) << "no camera sees it";
  EXPECT_NEAR(animator.GetFloat("Gear"), 2, 1e-3f);
  animator.culling = Animator::Culling::AlwaysAnimate;
  EXPECT_GT(Swing(boar, "FrontL_Hoof"), 0.45f);

  UnitCommonInterface::PlayMixAnim(boar.unit, Param::BodyStateTrigHash, Param::BodyStateHash, 2);
  // Run alone updates just the AnimController. The weight of the lower layer is chosen in the
  // unit's own update, so that is called in each frame as well.
  Run(2, [&] { boar.unit->Update(20); });
  // The speed is still 6000, which would otherwise free the legs for the walk; the body state
  // keeps them for the action.
  EXPECT_EQ(animator.LayerWeight(Param::Mix_Lower), 1);
  EXPECT_LT(boar.At("Chest").y, 0.35f);
}

TEST_F(UnitAnimation, ScriptsReachTheParametersAndThePlainAnimatorsOfUnits) {
  const Figure boar = SpawnBoar();
  LuaKernel::InitKernel();
  lua::State& scripts = *LuaKernel::GetMainState();
  hero_.unit->SetState(Foward, true);
  // Covers setting by name and by hash, and a boolean, which ends up as 1 in the parameter. The
  // event callback adds up the integers it receives, so the total shows how many events arrived.
  scripts.Run(R"(
    local hero = UnitManager.Instance:GetUnit("1")
    local animation = hero:GetController(ControllerType.CT_Anim)
    animation.AnimModifier:SetAnimParam("pose_Logic", 2)
    animation.AnimModifier:SetAnimParam(AnimUtil.GetParamHash("Warning"), true)
    ahead = animation:GetAnimMoveDir().y
    local control = UnitManager.Instance:GetUnit("2"):GetUnitVisual():GetAnimControl()
    control:SetAnimParam("Action", 2.5)
    control:BeHit()
    control:RegisterEvent("Bump", function(event) bumps = (bumps or 0) + event.integer end)
    control.MoveSpeed = 3
    control:Stop())");
  EXPECT_EQ(hero_.Value(Param::Pose_Logic), 2);
  EXPECT_EQ(hero_.Value(Param::WarningHash), 1);
  EXPECT_EQ(scripts.Run("return ahead").As<float>(), 1);

  Animator& animator = *boar.unit->MainObj()->GetComponent<Animator>();
  EXPECT_EQ(animator.GetFloat("Action"), 2.5f);
  // No frame runs between the script and this check, so nothing has used up the trigger yet.
  EXPECT_TRUE(animator.GetBool("Bodystatetrig"));
  const auto bump = [&] {
    EventBus::Fire<const ClipEvent&>(*boar.unit->MainObj(), "Bump", ClipEvent{.integer = 4});
  };
  bump();
  scripts.Run("UnitManager.Instance:GetUnit('2'):GetUnitVisual():GetAnimControl():ClearEvents()");
  // The second event comes after ClearEvents, so the total stays 4 instead of becoming 8.
  bump();
  EXPECT_EQ(scripts.Run("return bumps").As<float>(), 4);
  EXPECT_EQ(scripts.Run("return UnitManager.Instance:GetUnit('2'):GetUnitVisual():GetAnimControl().MoveSpeed")
                .As<float>(),
            0);
}

TEST_F(UnitAnimation, AMonsterFreesItsLegsForTheWalkUnlessAnActionNeedsThem) {
  const Figure boar = SpawnBoar();
  Animator& animator = *boar.unit->MainObj()->GetComponent<Animator>();
  auto& visual = dynamic_cast<WholeBodyVisual&>(*boar.unit->GetUnitVisual());
  CharAnimControl& control = *visual.GetAnimControl();
  // Sets both inputs, runs a single unit update and reads the weight from the animator itself. A
  // weight of 1 gives the legs to the action layer, 0 leaves them to the walk.
  const auto weight = [&](float speed, float action) {
    boar.unit->GetActorProperty()->SetActorProperty(ActPropDef::CurMoveSpeed, speed);
    control.SetAnimParam(Param::ActionHash, action);
    boar.unit->Update(20);
    return animator.LayerWeight(Param::Mix_Lower);
  };
  const struct {
    // Each row expects the opposite of the row before, so a weight that merely stayed as it was
    // would fail.
    float speed, action, weight;
  } cases[] = {{0, 0, 1}, {3000, 0, 0}, {3000, 2, 1}, {3000, 0, 0}, {0, 0, 1}};
  for (const auto& [speed, action, expected] : cases) EXPECT_EQ(weight(speed, action), expected) << speed;

  // It writes the weight only when its own choice changes.
  animator.SetLayerWeight(Param::Mix_Lower, 0.5f);
  // These inputs repeat the last row, so the choice is still 1 and nothing is written: the
  // animator keeps the 0.5 set from outside, while the control reports its own 1.
  EXPECT_EQ(weight(0, 0), 0.5f);
  EXPECT_EQ(control.GetLayerWeight(Param::Mix_Lower), 1);
}

TEST_F(UnitAnimation, AMonsterKeepsItsLegsOutOfTheWalkInAStateThatAScriptLocks) {
  const Figure boar = SpawnBoar();
  Animator& animator = *boar.unit->MainObj()->GetComponent<Animator>();
  CharAnimControl& control = *dynamic_cast<WholeBodyVisual&>(*boar.unit->GetUnitVisual()).GetAnimControl();
  const auto weight_on_the_move = [&] {
    boar.unit->GetActorProperty()->SetActorProperty(ActPropDef::CurMoveSpeed, 3000);
    boar.unit->Update(20);
    return animator.LayerWeight(Param::Mix_Lower);
  };
  EXPECT_EQ(weight_on_the_move(), 0);
  // Locks whatever state the lower layer is in now. The speed is the same in both calls, so the
  // lock alone turns the weight from 0 to 1.
  control.AddLockMixLowerWeightState(animator.CurrentState(Param::Mix_Lower).name_hash);
  EXPECT_EQ(weight_on_the_move(), 1);
}

TEST_F(UnitAnimation, AMonstersClipEventsReachItOnlyWhileItsListenerIsBound) {
  const Figure boar = SpawnBoar();
  lua::State& scripts = ListenForSounds();
  AnimEventListener& listener = *boar.unit->MainObj()->GetComponent<AnimEventListener>();
  // Clip events arrive through one common function, with the name of the real event in the text.
  // The integer is the sound id that the scripts hear.
  const auto fire = [&](std::string text) {
    listener.OnClipEvent(
        {.function = std::string(kFullEventFunction), .text = std::move(text), .integer = 7});
  };
  for (const char* text : {"OnAnimSound", "OnAnimSound", "OnWeaponTail", "WeaponAttackOnStart", "Unheard"})
    fire(text);
  Step();
  fire("OnAnimSound");
  // OnAnimSound was fired three times but is heard twice: a repeat within the same frame is
  // dropped, and the one after the step counts again.
  EXPECT_EQ(scripts.Run("return heard").ToText(), "77");

  int replaced = 0;
  // A handler added under an existing name takes its place instead of joining it, so the next
  // sound raises replaced and does not reach the scripts. After Uninit neither of them hears
  // anything.
  listener.AddAnimEventHandler("OnAnimSound",
                               AnimEventListener::FullHandler([&](const ClipEvent&) { ++replaced; }));
  fire("OnAnimSound");
  listener.Uninit();
  fire("OnAnimSound");
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(scripts.Run("return heard").ToText(), "77");
}

TEST_F(UnitAnimation, AMonsterKilledOnASlopeLiesFlatWithinThirtyFrames) {
  SceneObject& slope = SceneObject::Create("Slope");
  slope.SetLayer(GameLayer::LAYER_TREEAIN);
  // The box is one unit thick and is moved half of that along its own downward axis, so its upper
  // face passes through the origin, where the boar stands.
  slope.SetLocalPose(Euler(0, 0, 20) * kDown * 0.5f, Euler(0, 0, 20), {20, 1, 20});
  slope.AddComponent<BoxCollider>();
  const Figure boar = SpawnBoar();
  // Without this the unseen boar would not be animated at all.
  boar.unit->MainObj()->GetComponent<Animator>()->culling = Animator::Culling::AlwaysAnimate;
  boar.unit->Die(false);
  UnitCommonInterface::PlayMixAnim(boar.unit, Param::BodyStateTrigHash, Param::BodyStateHash, 2);
  // Steps the engine directly because the time allowed is counted in frames. The boar starts
  // upright, 20 degrees off the slope, and has to come within 2.
  Step(30);
  EXPECT_LT(Angle(boar.unit->MainObj()->Up(), slope.Up()), 2);
}

TEST_F(UnitAnimation, EachFreeformBlendOfTheFigureGivesAChildAllOfItsOwnPlace) {
  int nodes = 0;
  for (const StateConst& state :
       hero_.manager->AnimTreeResource->ControllerConstant->m_arStateMachines[0].m_arStates) {
    for (const BlendTreeConst& tree : state.m_arBlendTrees) {
      for (const BlendTreeNodeConst& node : tree.m_arNodes) {
        const Blend2DDataConst& data = node.m_rBlend2DDataConst;
        const bool cartesian = node.m_iBlendType == BlendType::FreeformCartesian2D;
        // Other blend types are skipped, and the total checked at the end keeps the test from
        // passing when it has found nothing to check.
        if (!cartesian && node.m_iBlendType != BlendType::FreeformDirectionnal2D) continue;
        ++nodes;
        std::vector<float> weights(data.ChildCount());
        // The directional method needs working space with one entry per child; the Cartesian one
        // does without it.
        std::vector<Vector2> scratch(data.ChildCount());
        for (int child = 0; child < data.ChildCount(); ++child) {
          // At a child's own position its weight must be 1 and all the others 0, or its clip could
          // never play unmixed.
          const Vector2 at = data.m_avChildPositions[child];
          cartesian ? BlendTreeMethod::GetWeightsFreeformCartesian(data, at, weights)
                    : BlendTreeMethod::GetWeightsFreeformDirectional(data, at, scratch, weights);
          for (int other = 0; other < data.ChildCount(); ++other)
            EXPECT_NEAR(weights[other], other == child ? 1 : 0, 1e-4f) << state.ToString() << " " << child;
        }
        // Half way to a child, that child and the one at the centre share the weight.
        cartesian ? BlendTreeMethod::GetWeightsFreeformCartesian(data, {0, 0.5f}, weights)
                  : BlendTreeMethod::GetWeightsFreeformDirectional(data, {0, 0.5f}, scratch, weights);
        // The sum shows that the weights are normalised. The largest one near 0.5 shows an even
        // share, since a method that picked the nearest child would give 1.
        EXPECT_NEAR(std::reduce(weights.begin(), weights.end()), 1, 1e-5f);
        EXPECT_NEAR(std::ranges::max(weights), 0.5f, 0.1f) << state.ToString();
      }
    }
  }
  // Has to be adjusted when a freeform blend is added to or removed from the first state machine
  // of the controller.
  EXPECT_EQ(nodes, 2);
}

TEST_F(EngineTest, ASmootherTakesTimeInProportionToItsDistance) {
  const struct {
    Smoother smoother;
    float from, to;
    int frames;
  } cases[] = {
      {{0, 1}, 0, 1, 4}, {{0, 1}, 0.5f, 1, 2}, {{-1, 1}, -1, 1, 2}, {{0, 1}, 1, 7, 0}, {{}, 0, 500, 1}};
  // Sets a frame time of 0.125 seconds. A smoothing time of 0.5 then makes four frames for the
  // full way from 0 to 1, and two from 0.5 to 1. A target of 7 counts as the end of the range,
  // where the smoother already is, so it takes none.
  Step(1, 0.125);
  // Copies each case on purpose: the table is const and the smoother changes while it runs.
  for (auto [smoother, from, to, frames] : cases) {
    smoother.ImmidSet(from);
    int calls = 0, updates = 0;
    smoother.StartToTargetValue(to, 0.5f, [&](float) { ++calls; });
    while (smoother.Update()) ++updates;
    EXPECT_EQ(updates, frames) << from << " to " << to;
    // The callback comes once when there was a way to go, and not at all when the value was
    // already at its target.
    EXPECT_EQ(calls, frames > 0);
  }
}

}  // namespace
}  // namespace qx
