/*
 * Builds a boar as a skinned model in three levels of detail, with six animation clips, entirely
 * from numbers in the code. The Bone enum, the leg table and the skeleton share one numbering,
 * which the meshes use to bind their parts and the poses to move them. Each clip is a function
 * from a time between 0 and 1 to a Pose, mostly a Stance that is then altered. The generator at
 * the end writes the model first and then the clips for the same skeleton.
 */
#include "animation/anim_event_listener.h"
#include "sample/generator/figures/loft.h"
#include "sample/generator/figures/skeleton.h"

// The monster: a wild boar, a metre high at the shoulder. Its template and its controller are hand-written.
namespace qx::sample {
namespace {

const std::string kFolder = "Figures/Boar";

// Each leg is three bones in a row, from kFirstLeg on.
enum Bone { kRoot, kBody, kChest, kHead, kJaw, kTail, kTailTip, kFirstLeg };

struct Leg {
  const char* name;
  float x, z;
  float trot, gallop;  // When it lands in each gait.
};
// The order fixes the bone numbers. In the trot diagonal legs land together, FrontL with HindR and
// FrontR with HindL; in the gallop the front pair lands first and the hind pair half a cycle
// later.
constexpr Leg kLegs[] = {{"FrontL", -0.2f, 0.33f, 0, 0},
                         {"FrontR", 0.2f, 0.33f, 0.5f, 0.1f},
                         {"HindL", -0.18f, -0.42f, 0.5f, 0.5f},
                         {"HindR", 0.18f, -0.42f, 0, 0.6f}};
// Finds the index from the address, so the argument must be an element of kLegs itself, not a
// copy. FrontR is the second, so its upper bone is 7 + 3 = 10, its lower 11 and its hoof 12.
int BoneOf(const Leg& leg) { return kFirstLeg + 3 * static_cast<int>(&leg - kLegs); }

constexpr float kBodyHeight = 0.62f, kHoofHeight = 0.07f;
constexpr int kGruntSound = 11, kSquealSound = 12;
constexpr Color kHide{0.42f, 0.28f, 0.21f}, kMane{0.2f, 0.14f, 0.12f}, kMuzzle{0.54f, 0.39f, 0.3f};
constexpr Color kSnout{0.85f, 0.52f, 0.48f}, kIvory{0.97f, 0.93f, 0.8f}, kEye{0.95f, 0.25f, 0.1f};

// Built at the first call and shared from then on. The first seven entries must keep the order of
// the enum, and places are measured from the model's origin, not from the parent.
const Skeleton& Bones() {
  static const Skeleton skeleton([] {
    std::vector<Skeleton::Bone> bones = {{"Root", Skeleton::kNoParent, kZero, false},
                                         {"Body", kRoot, {0, kBodyHeight, -0.2f}},
                                         {"Chest", kBody, {0, 0.64f, 0.1f}},
                                         {"Head", kChest, {0, 0.68f, 0.48f}},
                                         {"Jaw", kHead, {0, 0.5f, 0.68f}},
                                         {"Tail", kBody, {0, 0.76f, -0.64f}, false},
                                         {"TailTip", kTail, {0, 0.55f, -0.8f}, false}};
    for (const Leg& leg : kLegs) {
      const std::string name = leg.name;
      // Front legs hang from the chest and hind legs from the body, so a turn of the chest carries
      // the front pair alone. Each bone comes after its parent.
      bones.insert(bones.end(), {{name + "_Upper", leg.z > 0 ? kChest : kBody, {leg.x, 0.56f, leg.z}},
                                 {name + "_Lower", BoneOf(leg), {leg.x, 0.3f, leg.z}},
                                 {name + "_Hoof", BoneOf(leg) + 1, {leg.x, kHoofHeight, leg.z}}});
    }
    return bones;
  }());
  return skeleton;
}

void AddTrim(Shapes& shapes) {
  // Draws the left side and then the right by mirroring x.
  for (const float x : {-1.0f, 1.0f}) {
    shapes.Bind(kHead).Paint(kEye).Ball({0.15f * x, 0.7f, 0.75f}, Vector3(0.032f), 5, 3);
    shapes.Paint(kMane).Taper({0.16f * x, 0.82f, 0.57f}, {0.29f * x, 1.02f, 0.55f}, 0.085f, 0, 4);
    shapes.Box({0.04f * x, 0.545f, 1.045f}, {0.03f, 0.045f, 0.01f});
    // The tusks belong to the jaw and move with it when the mouth opens. Each has two parts, the
    // second starting just below the end of the first to hide the joint.
    shapes.Bind(kJaw).Paint(kIvory).Taper({0.08f * x, 0.46f, 0.88f}, {0.17f * x, 0.54f, 0.96f}, 0.032f,
                                          0.028f, 4);
    shapes.Taper({0.17f * x, 0.53f, 0.96f}, {0.18f * x, 0.72f, 0.97f}, 0.03f, 0, 4);
  }
  // Pairs of z and height along the back, from the neck to the rump.
  const Vector2 bristles[] = {{0.5f, 0.9f},   {0.36f, 0.97f}, {0.2f, 0.99f},
                              {0.04f, 0.95f}, {-0.12f, 0.9f}, {-0.28f, 0.87f}};
  for (const Vector2& at : bristles)
    shapes.Bind(at.x > 0 ? kChest : kBody)
        .Paint(kMane)
        .Taper({0, at.y - 0.05f, at.x}, {0, at.y + 0.17f, at.x - 0.12f}, 0.11f, 0, 4);
  shapes.Bind(kTail).Paint(kHide).Taper(Bones()[kTail].place, Bones()[kTailTip].place, 0.03f, 0.016f, 4);
  shapes.Paint(kMane).Ball(Bones()[kTailTip].place, {0.035f, 0.06f, 0.04f}, 4, 3);
}

MeshData BuildMesh(int sides, bool has_trim) {
  Shapes shapes;
  // A ring that names two bones is shared by them, so the hide bends there instead of breaking:
  // the third ring joins body and chest.
  Loft(shapes, kForward, sides, 1,
       {{{0, 0.64f, -0.68f}, {0.12f, 0.13f}, kHide, kBody},
        {{0, 0.62f, -0.5f}, {0.25f, 0.24f}, kHide, kBody},
        {{0, 0.61f, -0.1f}, {0.29f, 0.29f}, kHide * 0.85f, kBody, kChest},
        {{0, 0.66f, 0.25f}, {0.31f, 0.34f}, kHide * 0.85f, kChest},
        {{0, 0.66f, 0.52f}, {0.25f, 0.27f}, kHide, kHead, kChest},
        {{0, 0.63f, 0.74f}, {0.17f, 0.17f}, kMuzzle, kHead},
        {{0, 0.55f, 0.98f}, {0.085f, 0.075f}, kSnout, kHead},
        {{0, 0.54f, 1.04f}, {0.095f, 0.085f}, kSnout, kHead}});
  Loft(shapes, kForward, 4, 1,
       {{{0, 0.47f, 0.62f}, {0.11f, 0.05f}, kMuzzle, kJaw},
        {{0, 0.45f, 0.96f}, {0.06f, 0.025f}, kMuzzle, kJaw}});
  for (const Leg& leg : kLegs) {
    const int upper = BoneOf(leg);
    // Legs are thin and get at most 6 sides, even where the body has 8. The rings go up from the
    // sole, and the one at 0.3 joins the upper and lower leg at the knee.
    Loft(shapes, kUp, std::min(sides, 6), 1,
         {{{leg.x, 0, leg.z + 0.015f}, {0.058f, 0.068f}, kMane, upper + 2},
          {{leg.x, 0.08f, leg.z}, {0.046f, 0.05f}, kHide * 0.7f, upper + 1, upper + 2},
          {{leg.x, 0.3f, leg.z}, {0.06f, 0.07f}, kHide, upper, upper + 1},
          {{leg.x, 0.52f, leg.z}, {0.11f, 0.15f}, kHide, upper},
          {{leg.x * 0.85f, 0.68f, leg.z}, {0.07f, 0.1f}, kHide, upper}});
  }
  if (has_trim) AddTrim(shapes);
  // The move is spelled out because returning a member of a local would otherwise copy it.
  return std::move(shapes.data);
}

void PlaceHoof(Pose& pose, const Leg& leg, float ahead, float lift) {
  // `ahead` and `lift` are offsets from the hoof's place at rest. Front and hind legs pass
  // opposite directions.
  pose.Reach(BoneOf(leg), {leg.x, kHoofHeight + lift, leg.z + ahead}, leg.z > 0 ? kForward : kBack,
             leg.z > 0);
  // The hoof tips as it rises, by 27 degrees at a lift of 0.09, and is flat on the ground at 0.
  pose.Orient(BoneOf(leg) + 2, Euler(300 * lift, 0, 0));
}

// With all four hooves planted.
Pose Stance(float ahead, float sink, float head_pitch, float jaw = 0, float head_yaw = 0) {
  Pose pose(Bones());
  pose.Place(kBody, {0, kBodyHeight - 0.02f - sink, ahead - 0.2f})
      .Turn(kHead, head_pitch, head_yaw)
      .Turn(kJaw, jaw);
  // The legs hang from the body, so the hooves are placed after it has moved. Otherwise they would
  // move along with it.
  for (const Leg& leg : kLegs) PlaceHoof(pose, leg, 0, 0);
  return pose;
}

// It sniffs the ground.
Pose Idle(float t) {
  // The factors of t are whole numbers, so that waves of period 1 end where they began and the
  // clip loops without a jump.
  return Stance(0, 0.008f * Wave(2 * t), 12 + 10 * Wave(t) + 1.5f * Wave(9 * t), 0, 10 * Wave(t + 0.3f));
}

Pose Trot(float t) {
  // The body bobs twice in a cycle, once for each diagonal pair of legs.
  Pose pose = Stance(0, 0.025f + 0.012f * Wave(2 * t), 5 + 3 * Wave(2 * t), 0, 4 * Wave(t));
  for (const Leg& leg : kLegs) {
    // Subtracting the landing time starts each leg's step when t reaches it: FrontR gets 0 at t =
    // 0.5.
    const Vector2 step = Footfall(t - leg.trot, 0.55f);
    PlaceHoof(pose, leg, 0.2f * step.x, 0.09f * step.y);
  }
  return pose;
}

Pose Gallop(float t) {
  Pose pose = Stance(0, 0.04f + 0.035f * Wave(2 * t), 12 - 6 * Wave(t), 8);
  // The chest turns back against part of the body's pitch. These turns move the legs, so the
  // hooves are placed again below.
  pose.Turn(kBody, 7 * Wave(t + 0.1f)).Turn(kChest, -4 * Wave(t + 0.1f));
  for (const Leg& leg : kLegs) {
    const Vector2 step = Footfall(t - leg.gallop, 0.35f);
    PlaceHoof(pose, leg, 0.27f * step.x, 0.17f * step.y);
  }
  return pose;
}

// It lowers its head, and throws its tusks up.
Pose Gore(float t) {
  // Gore, Flinch and Die start from this same stance, so one can follow another without a jump.
  // The head takes 0.35 of the clip to go down and 0.17 to swing up from 35 to -38 degrees.
  const Pose rest = Stance(0, 0, 10);
  return Sequence(
      t,
      {{0, rest}, {0.35f, Stance(-0.14f, 0.1f, 35)}, {0.52f, Stance(0.2f, 0.03f, -38, 25, 15)}, {1, rest}});
}

Pose Flinch(float t) {
  const Pose rest = Stance(0, 0, 10);
  // The recoil is reached after a quarter of the clip, and the other three quarters lead back to
  // rest.
  return Sequence(t, {{0, rest}, {0.25f, Stance(-0.12f, 0.07f, -22, 22, -25)}, {1, rest}});
}

Pose Die(float t) {
  Pose fallen(Bones());
  // Rolled by 88 degrees, almost flat on its side, with the body's centre lowered from 0.62 to
  // 0.3.
  fallen.Place(kBody, {0.1f, 0.3f, -0.2f}).Turn(kBody, 0, 0, -88).Turn(kHead, 10, 14).Turn(kJaw, 15);
  // The legs are turned at their joints here instead of reaching for the ground, which they no
  // longer stand on.
  for (const Leg& leg : kLegs)
    fallen.Turn(BoneOf(leg), leg.z > 0 ? -20 : 20, 0, leg.x < 0 ? 20 : 0).Turn(BoneOf(leg) + 1, 20);
  // The last two keys are the same pose, so the body lies still from 0.75 on.
  return Sequence(t,
                  {{0, Stance(0, 0, 10)}, {0.25f, Stance(0, 0.1f, -25, 25)}, {0.75f, fallen}, {1, fallen}});
}

const Generator kBoar([](const Output& out) {
  Model model;
  Bones().AddTo(model);
  // Detail falls from 8 sides to 6 and then 4. The coarsest mesh also loses the eyes, ears, tusks,
  // bristles and tail.
  Bones().AddMesh(model, "Boar_Lod0", BuildMesh(8, true));
  Bones().AddMesh(model, "Boar_Lod1", BuildMesh(6, true));
  Bones().AddMesh(model, "Boar_Lod2", BuildMesh(4, false));
  out.Write(kFolder + "/Body.glb", model.Encode());

  const auto sound = [](float time, int id) {
    return ClipEvent{time, std::string(kFullEventFunction), "OnAnimSound", id};
  };
  const ClipEvent lie_down{0, std::string(kPlainEventFunction), "OnLyingDown"};
  // The first three loop. The others play once and carry events: Die reports lying down at its
  // very start, not when the fall is over.
  const Clip clips[] = {{"Idle", 4, true, Idle},
                        {"Trot", 0.55f, true, Trot},
                        {"Gallop", 0.42f, true, Gallop},
                        {"Gore", 0.9f, false, Gore, {sound(0.3f, kGruntSound)}},
                        {"Flinch", 0.45f, false, Flinch, {sound(0, kSquealSound)}},
                        {"Die", 0.8f, false, Die, {lie_down, sound(0, kSquealSound)}}};
  WriteClips(out, kFolder, Bones(), clips);
});

}  // namespace
}  // namespace qx::sample
