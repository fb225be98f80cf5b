/*
 * Builds the figure's animator controller and its animation set, and writes both as JSON. Small
 * helpers turn clip names into motions, a function for each state machine links states with
 * transitions, and Controller stacks the machines into layers with their bone masks. Motions name
 * a clip by its position in Clips(), and AnimationSet numbers the clips in that same order, so the
 * two assets belong together and have to be written from the same list. Game code steers it all
 * through parameters: the shared ones of AnimUtil and the two named here.
 */
#include "animation/anim_util.h"
#include "animation/state_machine/animator_controller.h"
#include "engine/reflection/stored_fields.h"
#include "sample/generator/figures/character.h"
#include "sample/generator/figures/controller_builder.h"

namespace qx::sample::character {
namespace {

using Param = AnimUtil;

// How far the blow has come, for whoever wants to follow it.
constexpr std::string_view kSwingParam = "Swing";
// How far the bow is drawn, from 0 to 1, while it is; 0 lets go.
constexpr std::string_view kDrawParam = "BowDraw";
const int32_t kDraw = NameHash(kDrawParam);
// Ends in a slash because clip names are appended to it as they are.
const std::string kClipFolder = kFolder + "/Clips/";

// The leaf holds the clip's index in Clips(): "Idle" gives 0, "Run" 1, "Sink" 2. A name that isn't
// in the list stops the generator instead of leaving a wrong index in the asset.
Motion Play(std::string_view name) {
  const auto found = std::ranges::find(Clips(), name, &Clip::name);
  if (found == Clips().end()) throw Error("the character has no clip {}", name);
  return Leaf(static_cast<int>(found - Clips().begin()));
}

// `gait` is the first half of a clip's name, so "Walk" needs "WalkForward", "WalkRight",
// "WalkBack" and "WalkLeft" in Clips(). The clip at rest sits in the centre, where both directions
// are 0.
Motion FourWays(BlendType type, const std::string& gait, std::string_view rest) {
  return Blend2D(type, Param::DirX, Param::DirY,
                 {{{0, 0}, Play(rest)},
                  {{0, 1}, Play(gait + "Forward")},
                  {{1, 0}, Play(gait + "Right")},
                  {{0, -1}, Play(gait + "Back")},
                  {{-1, 0}, Play(gait + "Left")}});
}

// Two nested choices: Pose_Display goes from upright at 0 to crouched at 1, and within upright
// Pose_Speed goes from walking at 0 to running at 1. There is only a forward run, so the direction
// counts for less the nearer the speed comes to 1.
Motion Locomotion() {
  const Motion upright =
      Blend1D(Param::Pose_Speed,
              {{0, FourWays(BlendType::FreeformDirectionnal2D, "Walk", "Idle")}, {1, Play("Run")}});
  return Blend1D(Param::Pose_Display,
                 {{0, upright}, {1, FourWays(BlendType::SimpleDirectionnal2D, "Sneak", "Crouch")}});
}

// There is a stroke for going ahead only. Standing still and going back both tread water.
Motion Swimming() {
  return Blend2D(BlendType::FreeformCartesian2D, Param::DirX, Param::DirY,
                 {{{0, 1}, Play("Swim")}, {{0, 0}, Play("TreadWater")}, {{0, -1}, Play("TreadWater")}});
}

// Moving about, with the whole body.
StateMachineConst BaseMachine() {
  MachineBuilder m("Base_Lower");
  const int stand = m.State("Stand", Play("Idle"), true), sink = m.State("Sink", Play("Sink"));
  const int crouch = m.State("Crouch", Play("Crouch"), true), rise = m.State("Rise", Play("Rise"));
  const int move = m.State("Move", Locomotion(), true);
  const int jump =
      m.State("Jump", Blend1D(Param::Pose_JumpType, {{0, Play("JumpUp")}, {1, Play("JumpForward")}}));
  const int land = m.State("Land", Play("Land"));
  const int tread = m.State("TreadWater", Play("TreadWater"), true), swim = m.State("Swim", Swimming(), true);
  const int hang = m.State("Hang", Play("Hang"), true), climb = m.State("Climb", Play("Climb"), true);
  const int downed = m.State("Downed", Play("Downed"), true), crawl = m.State("Crawl", Play("Crawl"), true);
  const int prone = m.State("Prone", Play("Prone"), true), creep = m.State("Creep", Play("Creep"), true);
  const int dead = m.State("Dead", Play("Dead"), true);
  m[climb].m_iSpeedParamID = Param::Pose_ClimbDir;
  // In the order in which the transitions below go round: stand, sink, crouch, rise and back to
  // stand.
  m.machine.m_arFourStateGroups = {{{stand, sink, crouch, rise}}};

  // Whenever the body's status leaves that of a state, the selectors find the right one.
  const ConditioncConst moves = If(Param::IsMove), rests = IfNot(Param::IsMove);
  const ConditioncConst low = Equals(Param::Pose_Logic, 1), upright = Equals(Param::Pose_Logic, 0);
  const ConditioncConst flat = Equals(Param::Pose_Logic, 2);
  // Half a step of margin keeps the comparison clear of the whole values: for a status of 2 it
  // asks for more than 2.5, and its counterpart in keep_to for less than 1.5.
  const auto beyond = [](float status) { return Above(Param::Pose_Status, status + 0.5f); };
  // Lying flat comes before moving, so someone who is prone and moving enters Prone first, and the
  // pair further down takes him on to Creep. The last branch has no condition and catches the
  // rest.
  const int on_ground = m.Selector({{prone, {flat}}, {move, {moves}}, {crouch, {low}}, {stand, {}}});
  // From the highest status down, because a dead body passes the lower tests as well. What is left
  // is on the ground and goes on to the selector above.
  const int by_status = m.Selector({{dead, {beyond(PoseStatus::kPredeath)}},
                                    {downed, {beyond(PoseStatus::kClimbing)}},
                                    {hang, {beyond(PoseStatus::kSwimming)}},
                                    {tread, {beyond(PoseStatus::kOnGround)}},
                                    {on_ground, {}}});
  // Gives the states of one status their way out when the status rises or falls. The lowest status
  // has nothing beneath it and gets no second transition. A new state on the ground has to be
  // added to the list below, or it won't react to water, ladders or death.
  const auto keep_to = [&](float status, std::initializer_list<int> states) {
    m.Leave(states, {To(by_status, 0.25f, {beyond(status)})});
    if (status > 0) m.Leave(states, {To(by_status, 0.25f, {Below(Param::Pose_Status, status - 0.5f)})});
  };
  keep_to(PoseStatus::kOnGround, {stand, sink, crouch, rise, move, jump, land, prone, creep});
  keep_to(PoseStatus::kSwimming, {tread, swim});
  keep_to(PoseStatus::kClimbing, {hang, climb});
  keep_to(PoseStatus::kPredeath, {downed, crawl});
  keep_to(PoseStatus::kDead, {dead});

  // Land is among them, so he can jump again before the landing has played out. Prone and creep
  // are not: he has to get up first.
  m.Leave({stand, sink, crouch, rise, move, land},
          {To(jump, 0.08f, {If(Param::JumpTrig), If(Param::IsJump)})});
  m.Leave({stand, sink, crouch, rise, move, land}, {To(prone, 0.4f, {flat})});
  m.Leave({prone, creep}, {To(on_ground, 0.4f, {Below(Param::Pose_Logic, 2)})});
  // The flag ends the jump, not the clip, so the time in the air can be of any length.
  m.Leave({jump}, {To(land, 0.06f, {IfNot(Param::IsJump)})});
  m.Leave({stand, sink, crouch, rise, land},
          {To(move, 0.2f, {If(Param::MoveTrig), moves}), To(move, 0.2f, {moves})});
  // With IsMove off the selector passes over Move and picks Prone, Crouch or Stand.
  m.Leave({move}, {To(on_ground, 0.2f, {rests})});
  m.Leave({land}, {AtEnd(on_ground, 0.1f, 1)});
  // Rise leads here too, so that ducking again halfway up needn't pass through Stand.
  m.Leave({stand, rise}, {To(sink, 0.05f, {low})});
  m.Leave({crouch, sink}, {To(rise, 0.05f, {upright})});
  // The group holds these two back until the motion has ended.
  m.Leave({sink}, {To(crouch, 0.05f, {low})});
  m.Leave({rise}, {To(stand, 0.05f, {upright})});
  // A change of status enters these pairs by their still half, and IsMove then switches between
  // the two.
  for (const auto& [still, going] :
       {std::pair(tread, swim), {hang, climb}, {downed, crawl}, {prone, creep}}) {
    m.Leave({still}, {To(going, 0.3f, {moves})});
    m.Leave({going}, {To(still, 0.3f, {rests})});
  }
  return m.machine;
}

struct Action {
  int skill_id;
  const char* clip;
};
constexpr Action kDownfalls[] = {{1501, "Collapse"}, {1502, "CollapseCrouched"},
                                 {1503, "GetUp"},    {1504, "Expire"},
                                 {1505, "Die"},      {1506, "DieCrouched"}};

// Plays what "Skill_ID" names on "AttackTrig", and otherwise lets the layers below show. Any other id is a
// blow.
StateMachineConst ActionMachine(const std::string& layer) {
  MachineBuilder m(layer);
  const int empty = m.State("empty");
  std::vector<std::pair<int, Conditions>> branches;
  // Each action falls back to the empty state shortly before its clip ends, and is noted as a
  // branch for the selector.
  const auto add = [&](const char* clip, const Conditions& conditions) {
    const int state = m.State(clip, Play(clip));
    m.Leave({state}, {AtEnd(empty, 0.15f, 0.9f)});
    branches.emplace_back(state, conditions);
    return state;
  };
  for (const auto& [skill_id, clip] : kDownfalls) add(clip, {Equals(Param::SkillID, skill_id)});
  // Has to be added last: without a condition it would catch the ids of the downfalls too. An id
  // of 1503 picks "GetUp", while 1001 matches none of them and ends up here.
  add("Attack", {});
  m.machine.m_arAnyStateTransitions = {To(m.Selector(branches), 0.1f, {If(Param::AttackTrig)})};
  // Lets a second trigger start the blow afresh while the first is still playing.
  m.machine.m_arAnyStateTransitions[0].m_bCanTransitionToSelf = true;
  return m.machine;
}

// What the hands hold, over the whole body's motion. Drawing the bow raises it and turns the chest, and
// letting go plays out the shot before the arms come down again.
StateMachineConst HoldingMachine() {
  MachineBuilder m("Base_Upper");
  // Pose_Item is the weight of the carrying arm.
  const int carry = m.State("Carry", BlendDirect({{Param::Pose_Item, Play("Carry")}}), true);
  const int draw = m.State("Draw", Blend1D(kDraw, {{0, Play("Nock")}, {1, Play("FullDraw")}}), true);
  const int loose = m.State("Loose", Play("Loose"));
  // Also from Loose, so that the next arrow can be drawn before the last shot has played out.
  m.Leave({carry, loose}, {To(draw, 0.25f, {Above(kDraw, 0)})});
  // The limit lies just above 0 so that 0 itself passes.
  m.Leave({draw}, {To(loose, 0.05f, {Below(kDraw, 0.001f)})});
  m.Leave({loose}, {AtEnd(carry, 0.3f, 1)});
  return m.machine;
}

StateMachineConst OneStateMachine(const std::string& layer, const std::string& state, const Motion& motion) {
  MachineBuilder m(layer);
  m.State(state, motion, true);
  return m.machine;
}

std::vector<ParamDefault> Parameters() {
#define QX_DEFAULT(field, name, type) {Param::field, name, ParameterType::type},
  // The macro's entries each end in a comma, which is why this file's own two can follow directly.
  return {QX_ANIM_PARAMS(QX_DEFAULT){NameHash(kSwingParam), std::string(kSwingParam)},
          {kDraw, std::string(kDrawParam)}};
#undef QX_DEFAULT
}

// Masks hold the names of bones, not their indices.
Json Mask(std::initializer_list<int> include, std::initializer_list<int> exclude = {}) {
  BoneMask mask;
  for (const int bone : include) mask.include.push_back(Bones()[bone].name);
  for (const int bone : exclude) mask.exclude.push_back(Bones()[bone].name);
  return SaveFields(mask);
}

// What the states of the base layer sound like, and what they leave on the ground.
Json Effects(std::string_view state) {
  const auto sound = [](float time, int id) {
    return Json::Object{{"NormalizedTime", time}, {"SoundID", id}, {"SupportSwimming", id == kStrokeSound}};
  };
  const auto print = [](float time, int part, int bone) {
    return Json::Object{{"NormalizedTime", time}, {"SupportAlive", true},
                        {"SupportJump", false},   {"BodyPartType", part},
                        {"HeightOffset", 0.02f},  {"AttachObjName", Bones()[bone].name}};
  };
  // Shares of the cycle, 0.25 and 0.75, from the same constant that Stride places the feet by. In
  // the run of 0.56 s the left foot is heard at 0.14 s and the right at 0.42 s.
  constexpr float kLeft = kLeftFootfall, kRight = kLeftFootfall + 0.5f;
  Json effects = Json::Object{{"type", "AnimationEventBehaviour"}};
  // These are the names given to the states in BaseMachine. After a renaming there the state would
  // silently lose its effects.
  if (state == "Move") {
    effects.Set("SoundInfos", Json::Array{sound(kLeft, kFootstepSound), sound(kRight, kFootstepSound)});
    effects.Set("FootprintInfos", Json::Array{print(kLeft, kLeftFootPart, kLeftFoot),
                                              print(kRight, kRightFootPart, kRightFoot)});
  } else if (state == "Swim") {
    // Swim sets its arms half a cycle apart: the right one starts its stroke at 0 and the left one
    // at 0.5.
    effects.Set("SoundInfos", Json::Array{sound(0, kStrokeSound), sound(0.5f, kStrokeSound)});
  } else if (state == "Land") {
    effects.Set("SoundInfos", Json::Array{sound(0, kLandingSound)});
  } else {
    return Json::Array();
  }
  return Json::Array{effects};
}

Json Controller() {
  ControllerConst controller;
  controller.DefaultParams = Parameters();
  // The position is what ties things together: machine, layer and mask of the same index belong to
  // each other, so an insertion here needs one in `masks` too. BaseMachine must stay first, since
  // the effects are added to machine 0.
  controller.m_arStateMachines = {
      BaseMachine(),
      HoldingMachine(),
      ActionMachine("Mix_Upper"),
      ActionMachine("Mix_Lower"),
      OneStateMachine("Base_Eye", "Blink", Play("Blink")),
      ActionMachine("Mix_ArmR"),
  };
  for (int index = 0; index < AnimUtil::MaxLayerCount; ++index) {
    LayerConst& layer = controller.m_arLayers.emplace_back();
    layer.m_uiStateMachineIndex = index;
    layer.m_fDefaultWeight = 1;
  }
  controller.Validate();

  // Saving leaves behaviours out, since they are assets; they are written in place here.
  Json::Array machines, states;
  for (const StateMachineConst& machine : controller.m_arStateMachines)
    machines.push_back(SaveFields(machine));
  // The base layer's states are saved a second time, now with their effects, and replace the plain
  // ones in machine 0. That has to happen before `machines` is put into the controller's JSON.
  for (const StateConst& state : controller.m_arStateMachines[0].m_arStates)
    states.emplace_back(SaveFields(state)).Set("m_arStateMachineBehaviours", Effects(state.m_sDesc));
  machines[0].Set("m_arStates", states);
  Json constant = SaveFields(controller);
  constant.Set("m_arStateMachines", machines);

  // The hands' layer has the whole upper body, since a drawn bow needs both arms and the chest.
  const Json::Array masks{nullptr,       Mask({kSpine}),        Mask({kSpine}), Mask({kRoot}, {kSpine}),
                          Mask({kEyes}), Mask({kRightUpperArm})};
  return Json::Object{
      {"type", "QXAnimatorControllerResource"}, {"ControllerConstant", constant}, {"LayerMasks", masks}};
}

Json AnimationSet() {
  QXAnimationSet set;
  set.m_asPaths = {kClipFolder};
  set.m_arUniqueAnimClips.emplace();
  for (const Clip& clip : Clips()) {
    // The count serves as the next id, so ids run from 0 in the order of Clips(), like the indices
    // from Play, and the count ends up as the number of clips.
    set.m_asAnimIDs.push_back(static_cast<uint16_t>(set.m_iAllDifferentAnimtionClipCount++));
    set.m_arUniqueAnimClips->push_back({clip.name, 0});
  }
  // While the attack plays, "Swing" climbs from 0 at 0.24 to 1 at 0.48, and is 0.5 at 0.36. The
  // curve is found by the hash of the clip's path, without an extension.
  set.m_lrAnimationCurves = {
      {NameHash(kClipFolder + "Attack"), {{NameHash(kSwingParam), Curve::Linear(0.24f, 0, 0.48f, 1)}}}};

  // These must be there in the first frame that needs them. The rest is loaded as the states come near.
  Json::Array clips;
  // Each is listed twice, by its plain path in the set and by its file name in the JSON.
  for (const char* name : {"Idle", "Attack", "Dead"}) {
    set.m_lsDefaultClipPaths.push_back(kClipFolder + name);
    clips.push_back(kClipFolder + name + ".clip.json");
  }
  Json json = SaveFields(set);
  json.Set("type", "QXAnimationSet");
  json.Set("m_lrDefaultClips", clips);
  return json;
}

const Generator kController([](const Output& out) {
  out.WriteJson(kFolder + "/Controller.asset.json", Controller());
  out.WriteJson(kFolder + "/AnimationSet.asset.json", AnimationSet());
});

}  // namespace
}  // namespace qx::sample::character
