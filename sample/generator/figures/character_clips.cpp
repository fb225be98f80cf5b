#include "animation/anim_event_listener.h"
#include "sample/generator/figures/character.h"

// Every motion as a function of its time. Feet, and hands that hold on to something, are placed and the limbs
// bend to suit.
namespace qx::sample::character {
namespace {

constexpr float kAnkleHeight = 0.1f, kCrouchedEyeHeight = 1.1f, kLowEyeHeight = 0.7f;
constexpr float kWaterLine = 1.2f;  // Above a swimmer's origin.

void PlaceFoot(Pose& pose, const Side& side, const Vector3& ankle, float pitch = 0,
               const Vector3& knee = kForward) {
  pose.Reach(side.thigh, ankle, knee + kRight * side.x * 0.15f, true)
      .Orient(side.foot, Euler(pitch, side.x * 6, 0));
}

// Degrees forwards, outwards, and of the elbow.
void HoldArm(Pose& pose, const Side& side, float forwards, float outwards, float elbow) {
  pose.Turn(side.upper_arm, -forwards, 0, outwards * side.x).Turn(side.forearm, -elbow);
}

// Shared out over the spine.
void Bow(Pose& pose, float pitch, float yaw = 0) {
  for (const int bone : {kSpine, kSpine1, kSpine2}) pose.Turn(bone, pitch / 3, yaw / 3);
}

Pose Stand(float t = 0) {
  Pose pose(Bones());
  const float breath = Wave(t);
  pose.Place(kPelvis, {0.008f * Wave(t + 0.25f), 0.944f + 0.004f * breath, 0});
  Bow(pose, 2 - 1.5f * breath);
  pose.Orient(kHead, Euler(0, 4 * Wave(t + 0.1f), 0));
  for (const Side& side : kSides) {
    PlaceFoot(pose, side, {0.135f * side.x, kAnkleHeight, -0.03f * side.x});
    HoldArm(pose, side, -2, 8 + breath, 16);
  }
  return pose;
}

Pose Crouch(float t = 0) {
  Pose pose(Bones());
  pose.Place(kCameraAnchor, kUp * kCrouchedEyeHeight);
  pose.Place(kPelvis, {0, 0.5f + 0.006f * Wave(t), -0.17f}).Turn(kPelvis, 18);
  Bow(pose, 20 - 2 * Wave(t));
  pose.Turn(kNeck, -15).Orient(kHead, kIdentity);
  for (const Side& side : kSides) {
    PlaceFoot(pose, side, {0.16f * side.x, kAnkleHeight, -0.08f * side.x});
    HoldArm(pose, side, 42, 14, 65);
  }
  return pose;
}

struct Gait {
  float stride;  // Metres from under the hips to a footfall.
  float stance;  // The share of the cycle for which a foot is down.
  float lift;
  float hip_height, bounce;  // A runner is lowest where a walker is highest.
  float lean, arm_swing, arm_raise, elbow;
  bool crouches = false;
};
// With their clips' lengths these suit the sample's speeds, so that the feet hardly slide.
constexpr Gait kWalk{0.42f, 0.42f, 0.17f, 0.9f, 0.02f, 9, 34, 4, 45};
constexpr Gait kRun{0.44f, 0.26f, 0.36f, 0.875f, -0.04f, 20, 50, 14, 88};
constexpr Gait kSneak{0.32f, 0.5f, 0.09f, 0.58f, 0.012f, 38, 12, 42, 62, true};

// `way` is on the ground: x to the right, y forwards.
Pose Stride(const Gait& gait, const Vector2& way, float t) {
  Pose pose(Bones());
  const float phase = t - kLeftFootfall, swing = Wave(phase + 0.25f) * way.y;
  const float height = gait.hip_height + gait.bounce * Wave(2 * phase - gait.stance + 0.25f);
  const float lean = gait.crouches ? gait.lean : gait.lean * way.y;
  if (gait.crouches) pose.Place(kCameraAnchor, kUp * kCrouchedEyeHeight);
  // Going sideways he opens his hips, so that his legs pass each other.
  const float opening = 50 * way.x;
  pose.Place(kPelvis, {0, height, gait.crouches ? -0.14f : 0}).Turn(kPelvis, lean / 2, opening + 7 * swing);
  Bow(pose, lean / 2, -opening - 16 * swing);
  pose.Orient(kNeck, Euler(lean / 2, 0, 0)).Orient(kHead, kIdentity);

  const Quaternion hips = Euler(0, opening, 0);
  for (const Side& side : kSides) {
    const Vector2 step = Footfall(side.x < 0 ? phase : phase + 0.5f, gait.stance);
    const Vector3 along =
        Vector3(way.x, 0, way.y) * gait.stride * (way.y > 0 ? step.x - 0.15f : step.x * 0.8f);
    const float heel = way.y > 0 ? Clamp01(-step.x) : 0;  // It peels off the ground as the foot falls behind.
    const float rise = gait.lift * step.y * (way.y > 0 ? 1 : 0.7f) + 0.07f * heel * heel;
    const Vector3 ankle = hips * kRight * 0.1f * side.x + along + kUp * (kAnkleHeight + rise);
    pose.Reach(side.thigh, ankle, hips * kForward, true);
    pose.Orient(side.foot, hips * Euler(32 * heel * heel + 110 * gait.lift * step.y, 0, 0));
    const float arm = swing * side.x;
    HoldArm(pose, side, gait.arm_raise + gait.arm_swing * arm - 4, 9, gait.elbow + 12 * arm);
  }
  return pose;
}

// Off the ground: stretched at 0, and tucked at 1.
Pose Airborne(float tuck, float split) {
  Pose pose(Bones());
  Bow(pose, 12 * tuck);
  pose.Orient(kHead, kIdentity);
  for (const Side& side : kSides) {
    const float lead = -side.x * (0.08f + 0.3f * split);
    PlaceFoot(pose, side, {0.12f * side.x, 0.11f + tuck * (0.26f - 0.05f * side.x), lead * tuck - 0.04f}, 35);
    HoldArm(pose, side, Lerp(95, 25, tuck) + 45 * split * side.x, Lerp(18, 48 - 25 * split, tuck), 50);
  }
  return pose;
}

Pose Jump(float split, float t) {
  return Sequence(t, {{0, Airborne(0, split)}, {0.45f, Airborne(1, split)}, {1, Airborne(0.55f, split)}});
}

Pose Land(float t) {
  Pose dip = Blend(Stand(), Crouch(), 0.5f);
  dip[kCameraAnchor] = Stand()[kCameraAnchor];
  return Sequence(t, {{0, Blend(Stand(), dip, 0.5f)}, {0.3f, dip}, {1, Stand()}});
}

Pose TreadWater(float t) {
  Pose pose(Bones());
  pose.Place(kPelvis, {0, kWaterLine - 0.42f + 0.025f * Wave(t), -0.1f})
      .Turn(kPelvis, 15)
      .Orient(kHead, kIdentity);
  for (const Side& side : kSides) {
    const float kick = t + 0.25f * side.x;
    PlaceFoot(pose, side, {0.2f * side.x, 0.16f + 0.1f * Wave(kick), -0.2f + 0.15f * Wave(kick + 0.25f)}, 50);
    const Vector3 hand(side.x * (0.48f + 0.16f * Wave(t)), kWaterLine - 0.1f, 0.3f - 0.1f * Wave(t));
    pose.Reach(side.upper_arm, hand, kBack + kDown, false);
  }
  return pose;
}

// A front crawl.
Pose Swim(float t) {
  Pose pose(Bones());
  pose.Place(kPelvis, {0, kWaterLine - 0.17f, -0.25f})
      .Orient(kPelvis, Euler(76, 0, 0) * Euler(0, 20 * Wave(t), 0));
  pose.Turn(kNeck, -25).Orient(kHead, Euler(20, 0, 0));
  for (const Side& side : kSides) {
    const float stroke = Repeat(t + (side.x < 0 ? 0.5f : 0), 1), kick = Wave(2 * t) * side.x;
    HoldArm(pose, side, 180 - 360 * stroke, 14 + 12 * std::abs(Wave(stroke)),
            10 + 40 * std::abs(Wave(stroke)));
    pose.Turn(side.thigh, 4 + 15 * kick)
        .Turn(side.calf, 18 + 14 * Wave(2 * t - 0.2f) * side.x)
        .Turn(side.foot, 55);
  }
  return pose;
}

// On a ladder just in front of him, hand over hand.
Pose Climb(float t) {
  Pose pose(Bones());
  pose.Place(kPelvis, {0.025f * Wave(t), 0.92f, -0.06f});
  Bow(pose, 8);
  pose.Orient(kHead, Euler(-20, 0, 0));
  for (const Side& side : kSides) {
    const float phase = t + 0.25f * side.x;
    const Vector2 foot = Footfall(phase, 0.55f), hand = Footfall(phase + 0.5f, 0.55f);
    PlaceFoot(pose, side, {0.13f * side.x, 0.36f + 0.22f * foot.x, 0.16f - 0.1f * foot.y});
    pose.Reach(side.upper_arm, {0.2f * side.x, 1.56f + 0.22f * hand.x, 0.3f - 0.08f * hand.y},
               kDown + kRight * side.x, false);
  }
  return pose;
}

// Badly hurt, on hands and knees. `effort` is 0 at rest.
Pose Crawl(float effort, float t) {
  Pose pose(Bones());
  pose.Place(kCameraAnchor, kUp * kLowEyeHeight);
  pose.Place(kPelvis, {0, 0.48f, -0.25f}).Turn(kPelvis, 78);
  Bow(pose, 8 + 3 * Wave(t));
  pose.Turn(kNeck, -15 - 20 * effort);
  for (const Side& side : kSides) {
    const float phase = t + 0.25f * side.x;
    const Vector2 knee = Footfall(phase, 0.6f) * effort, hand = Footfall(phase + 0.5f, 0.6f) * effort;
    PlaceFoot(pose, side, {0.13f * side.x, 0.1f + 0.04f * knee.y, -0.68f + 0.14f * knee.x}, 150,
              kDown + kForward);
    pose.Reach(side.upper_arm, {0.25f * side.x, 0.06f + 0.08f * hand.y, 0.24f + 0.14f * hand.x}, kBack,
               false);
    pose.Orient(side.hand, Euler(-80, 0, 0));
  }
  return pose;
}

// On his belly, propped on his elbows. `effort` is 0 at rest.
Pose Creep(float effort, float t) {
  Pose pose(Bones());
  pose.Place(kCameraAnchor, kUp * kLowEyeHeight);
  pose.Place(kPelvis, {0, 0.15f, -0.1f}).Turn(kPelvis, 86, 9 * effort * Wave(t));
  Bow(pose, -26 + Wave(t));
  pose.Turn(kNeck, -22).Orient(kHead, Euler(8, 0, 0));
  for (const Side& side : kSides) {
    const float push = effort * Wave(t + 0.25f * side.x);
    PlaceFoot(pose, side, {0.22f * side.x, 0.12f, -0.92f + 0.14f * (effort + push)}, 140,
              kRight * side.x + kDown * 0.2f);
    pose.Reach(side.upper_arm, {0.14f * side.x, 0.06f, 0.58f - 0.12f * push}, kDown + kRight * side.x, false);
  }
  return pose;
}

// With his legs out in front. At `recline` 1 he lies on his back.
Pose OnTheGround(float recline) {
  Pose pose(Bones());
  pose.Place(kCameraAnchor, kUp * kLowEyeHeight);
  pose.Place(kPelvis, {0, 0.15f, -0.2f}).Turn(kPelvis, Lerp(-25, -84, recline));
  Bow(pose, 35 * (1 - recline));
  pose.Turn(kNeck, -18 * recline).Turn(kHead, 0, 35 * recline);
  for (const Side& side : kSides) {
    PlaceFoot(pose, side, {0.2f * side.x, kAnkleHeight, Lerp(0.3f, 0.6f + 0.04f * side.x, recline)},
              -60 * recline, kUp);
    HoldArm(pose, side, Lerp(10, -22, recline), Lerp(20, 48 + 14 * side.x, recline), 20);
  }
  return pose;
}

Pose Lie() { return OnTheGround(1); }

Pose Fall(const Pose& from, float t) {
  Pose struck = Blend(from, Crouch(), 0.25f);
  Bow(struck, -30);
  for (const Side& side : kSides) HoldArm(struck, side, 60, 35, 40);
  return Sequence(t, {{0, from}, {0.16f, struck}, {0.45f, OnTheGround(0.2f)}, {0.7f, Lie()}, {1, Lie()}});
}

Pose Collapse(const Pose& from, float t) {
  return Sequence(t, {{0, from}, {0.3f, Crouch()}, {0.8f, Crawl(0, 0)}, {1, Crawl(0, 0)}});
}

Pose GetUp(float t) {
  return Sequence(t, {{0, Lie()}, {0.3f, OnTheGround(0)}, {0.6f, Crouch()}, {1, Stand()}});
}

// A downward blow with the right hand.
Pose Attack(float t) {
  const auto stage = [](float twist, float bow, float arm, float elbow, float sink) {
    Pose pose = Stand();
    pose.Place(kPelvis, {0, 0.944f - sink, sink}).Turn(kPelvis, 0, twist / 4);
    Bow(pose, bow, twist);
    pose.Orient(kHead, kIdentity);
    for (const Side& side : kSides) PlaceFoot(pose, side, {0.135f * side.x, kAnkleHeight, -0.03f * side.x});
    HoldArm(pose, kRightSide, arm, 16, elbow);
    HoldArm(pose, kLeftSide, 15 + twist, 15, 70);
    return pose;
  };
  return Sequence(t, {{0, Stand()},
                      {0.3f, stage(32, -10, 150, 85, 0)},
                      {0.47f, stage(-26, 24, 68, 12, 0.06f)},
                      {0.62f, stage(-30, 28, 42, 18, 0.07f)},
                      {1, Stand()}});
}

// With a tool at the ready.
Pose Carry(float) {
  Pose pose = Stand();
  HoldArm(pose, kRightSide, 15, 10, 75);
  return pose;
}

// The bow up at the shoulder in the left hand, towards the aim, and the right hand on the string: at `draw` 0
// it has just taken the string, and at 1 it holds it back at the jaw. He turns his chest a little away from
// the aim and his head back to it, and his legs are left to whatever carries him.
constexpr float kDrawTwist = 30;  // Degrees of the chest away from the aim.
// The bow hand is a little out to the left, so that the follow camera behind him sees the bow past his head.
const Vector3 kBowHand{-0.4f, 1.42f, 0.44f};
Pose DrawBow(float draw, float t) {
  Pose pose = Stand(t);
  Bow(pose, 3, kDrawTwist);
  pose.Turn(kNeck, 0, -kDrawTwist / 2).Orient(kHead, kIdentity);
  // The elbow of the bow arm turns out and down, so that the string passes clear of it.
  pose.Reach(kLeftUpperArm, kBowHand, kLeft + kDown, false);
  // Upright in the fist whatever the arm does, its top tipped a little out.
  pose.Orient(kLeftProp, Euler(0, 0, 6));
  // The drawing elbow rises behind the shoulder as the hand comes back.
  const Vector3 hand = Lerp(kBowHand + Vector3(0.14f, 0.01f, -0.3f), Vector3(0.1f, 1.5f, 0), draw);
  pose.Reach(kRightUpperArm, hand, kBack + kRight * Lerp(0.2f, 0.6f, draw) + kUp * 0.3f * draw, false);
  return pose;
}

// Letting go: the string hand flies back past the ear and the bow stays up until the arrow is away.
Pose Loose(float t) {
  Pose after = DrawBow(1, 0);
  after.Reach(kRightUpperArm, {0.17f, 1.52f, -0.1f}, kBack + kRight * 0.6f + kUp * 0.4f, false);
  return Sequence(t, {{0, DrawBow(1, 0)}, {0.2f, after}, {1, after}});
}

Pose Blink(float t) {
  Pose pose(Bones());
  pose[kEyes].scale.y = Lerp(0.1f, 1, std::abs(t - 0.5f) / 0.03f);
  return pose;
}

std::vector<Clip> MakeClips() {
  const auto event = [](float time, const char* text, int integer, float number = 0) {
    return ClipEvent{time, std::string(kFullEventFunction), text, integer, number};
  };
  const auto between = [](Pose from, Pose to) {
    return [=](float t) { return Sequence(t, {{0, from}, {1, to}}); };
  };
  std::vector<Clip> clips = {
      {"Idle", 3, true, Stand},
      {"Run", 0.56f, true, std::bind_front(Stride, kRun, Vector2(0, 1))},
      {"Sink", 0.4f, false, between(Stand(), Crouch())},
      {"Crouch", 3, true, Crouch},
      {"Rise", 0.4f, false, between(Crouch(), Stand())},
      {"JumpUp", 0.7f, false, std::bind_front(Jump, 0)},
      {"JumpForward", 0.7f, false, std::bind_front(Jump, 1)},
      {"Land", 0.35f, false, Land},
      {"TreadWater", 1.6f, true, TreadWater},
      {"Swim", 1.4f, true, Swim},
      {"Climb", 0.8f, true, Climb},
      {"Hang", 1, true, [](float) { return Climb(0.25f); }},
      {"Downed", 1.6f, true, std::bind_front(Crawl, 0)},
      {"Crawl", 1.2f, true, std::bind_front(Crawl, 1)},
      {"Prone", 3, true, std::bind_front(Creep, 0)},
      {"Creep", 1, true, std::bind_front(Creep, 1)},
      {"Dead", 1, true, [](float) { return Lie(); }},
      {"Collapse", 1, false, std::bind_front(Collapse, Stand())},
      {"CollapseCrouched", 1, false, std::bind_front(Collapse, Crouch())},
      {"GetUp", 1.6f, false, GetUp},
      {"Expire", 1, false, between(Crawl(0, 0), Lie())},
      {"Die", 1.3f, false, std::bind_front(Fall, Stand())},
      {"DieCrouched", 1.3f, false, std::bind_front(Fall, Crouch())},
      {"Attack",
       0.8f,
       false,
       Attack,
       {event(0.24f, "OnWeaponTail", 1), event(0.26f, "OnAnimSound", kSwingSound),
        event(0.28f, "WeaponAttackOnStart", 0, 0.25f), event(0.38f, "WeaponAttackOnUpdate", 0)}},
      {"Carry", 1, true, Carry},
      {"Nock", 3, true, std::bind_front(DrawBow, 0)},
      {"FullDraw", 3, true, std::bind_front(DrawBow, 1)},
      {"Loose", 0.45f, false, Loose},
      {"Blink", 3.7f, true, Blink},
  };
  const std::pair<std::string, Vector2> ways[] = {
      {"Forward", {0, 1}}, {"Back", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}};
  for (const auto& [name, way] : ways) {
    clips.push_back({"Walk" + name, 0.64f, true, std::bind_front(Stride, kWalk, way)});
    clips.push_back({"Sneak" + name, 0.68f, true, std::bind_front(Stride, kSneak, way)});
  }
  return clips;
}

const Generator kClips([](const Output& out) { WriteClips(out, kFolder, Bones(), Clips()); });

}  // namespace

const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips = MakeClips();
  return clips;
}

}  // namespace qx::sample::character
