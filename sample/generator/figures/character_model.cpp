/*
 * Builds the figure as generated assets: one skeleton, five body parts at three levels of detail,
 * and a template that wires up the solvers. Bones() is the shared base, since the meshes, the bone
 * paths and the animation channels go by its bone numbers. At start-up kModels receives the output
 * and writes the bare bones, then the template, then one file for each part. A part function fills
 * a Build, mostly with lofted rings and small boxes, and BuildMesh runs it once for each girth to
 * get blend shapes.
 */
#include "sample/generator/figures/character.h"
#include "sample/generator/figures/loft.h"

// A skeleton and five parts. Each part brings its own copy of the bones and a mesh for each level of detail.
namespace qx::sample::character {

// The skeleton is built on the first call and kept. A bone's number is its place in the list, so
// the order here must agree with constants such as kPelvis and with the numbers in kSides.
const Skeleton& Bones() {
  static const Skeleton skeleton([] {
    const auto name = [](std::string_view bone) { return fmt::format("Lod0_Bip001_{}", bone); };
    // Places are measured in the whole figure, not from the parent. Pose subtracts the parent's
    // place later: the head at 1.52 under the neck at 1.45 gets a local height of 0.07. A last
    // value of false means that baked clips get no channels for that bone.
    std::vector<Skeleton::Bone> bones = {
        {"Lod0_Bip001", Skeleton::kNoParent, kZero, false},
        {name("Fake"), kRoot, {0, 1.6f, 0}},
        {name("Pelvis"), kRoot, {0, 0.95f, 0}},
        {name("Spine"), kPelvis, {0, 1.02f, 0}},
        {name("Spine1"), kSpine, {0, 1.15f, 0}},
        {name("Spine2"), kSpine1, {0, 1.28f, 0}},
        {name("Neck"), kSpine2, {0, 1.45f, 0}},
        {name("Head"), kNeck, {0, 1.52f, 0}},
        {name("Eyes"), kHead, {0, 1.655f, 0.115f}},
        {name("Face_EyeL"), kEyes, {-0.05f, 1.655f, 0.115f}, false},
        {name("Face_EyeR"), kEyes, {0.05f, 1.655f, 0.115f}, false},
        {name("Face_Brows"), kHead, {0, 1.695f, 0.12f}, false},
        {name("Face_Nose"), kHead, {0, 1.62f, 0.12f}, false},
        {name("Face_Jaw"), kHead, {0, 1.56f, 0.03f}, false},
    };
    // Each side adds seven bones in one run, so the numbers in Side must follow the order of
    // kSides as well as the order within the run.
    for (const Side& side : kSides) {
      const std::string letter = side.x < 0 ? "L" : "R";
      const float arm = 0.235f * side.x, leg = 0.1f * side.x;
      // Upper arm, forearm and hand must stay next to one another, and so must thigh, calf and
      // foot. LimbSolverFor and Pose::Reach find the lower two as upper + 1 and upper + 2.
      bones.insert(bones.end(), {{name(letter + "_UpperArm"), kSpine2, {arm, 1.39f, 0}},
                                 {name(letter + "_Forearm"), side.upper_arm, {arm, 1.12f, 0}},
                                 {name(letter + "_Hand"), side.forearm, {arm, 0.88f, 0}},
                                 {name("Prop" + letter), side.hand, {arm, 0.81f, 0}},
                                 {name(letter + "_Thigh"), kPelvis, {leg, 0.91f, 0}},
                                 {name(letter + "_Calf"), side.thigh, {leg, 0.5f, 0}},
                                 {name(letter + "_Foot"), side.calf, {leg, 0.1f, 0}}});
    }
    return bones;
  }());
  return skeleton;
}

namespace {

// Its alpha marks it as skin, which the shader multiplies by the avatar's skin colour.
constexpr Color kSkin{0.94f, 0.81f, 0.74f, 0};
constexpr Color kLips{0.66f, 0.35f, 0.3f}, kHair{0.3f, 0.18f, 0.1f};
constexpr Color kPupil{0.1f, 0.13f, 0.18f}, kJacket{0.14f, 0.47f, 0.52f}, kCuff{0.85f, 0.82f, 0.7f};
constexpr Color kScarf{0.85f, 0.25f, 0.17f}, kTrousers{0.52f, 0.46f, 0.32f}, kPack{0.72f, 0.5f, 0.24f};
constexpr Color kLeather{0.36f, 0.23f, 0.14f}, kSole{0.16f, 0.14f, 0.13f}, kBrass{0.9f, 0.74f, 0.3f};

// The sides of a limb at each level. The length of this array also sets how many levels kModels
// builds, while HasTrim and Head test level numbers of their own, so a new level has to be
// considered there too.
constexpr int kSidesByLevel[] = {8, 6, 4};
// Each entry becomes a blend shape of that name. The factors multiply ring radii, and girth 1 is
// the mesh that the shapes are measured from.
constexpr std::pair<const char*, float> kGirths[] = {{"Fat", 1.25f}, {"Thin", 0.85f}};

// What a part is built for. Every girth must give the same faces.
struct Build {
  // Levels 0 and 1 carry the small details; level 2 leaves them out. The test must not depend on
  // girth, or the blend shapes would no longer match the base mesh.
  bool HasTrim() const { return level < 2; }
  void Limb(std::initializer_list<Ring> rings) { Loft(shapes, kUp, kSidesByLevel[level], girth, rings); }

  int level;
  float girth;
  Shapes shapes;
};

// Takes no girth, so these vertices have zero offsets in both blend shapes. Nose, jaw, eyes and
// brows are bound to bones of their own, which lets them move apart from the head.
void Face(Shapes& shapes) {
  // Scaling leaves the zero alpha of kSkin at zero, so the darker nose still counts as skin.
  shapes.Bind(kNose).Paint(kSkin * 0.95f).Taper({0, 1.625f, 0.11f}, {0, 1.607f, 0.152f}, 0.026f, 0.014f, 4);
  shapes.Bind(kJaw).Paint(kLips).Box({0, 1.565f, 0.11f}, {0.055f, 0.011f, 0.02f});
  for (const Side& side : kSides) {
    shapes.Bind(side.eye).Paint(kWhite).Box({0.048f * side.x, 1.655f, 0.112f}, {0.044f, 0.032f, 0.024f});
    // Still bound to the eye by the line above. The pupil's front lies at 0.116 + 0.012 = 0.128
    // and the white's at 0.124, so the two don't share a plane and flicker.
    shapes.Paint(kPupil).Box({0.045f * side.x, 1.655f, 0.116f}, {0.022f, 0.03f, 0.024f});
    shapes.Bind(kBrows).Paint(kHair).Box({0.05f * side.x, 1.688f, 0.114f}, {0.054f, 0.012f, 0.026f});
    shapes.Bind(kHead).Paint(kSkin).Box({0.115f * side.x, 1.64f, 0}, {0.026f, 0.055f, 0.035f});
  }
}

void Head(Build& build) {
  // The neck goes through Limb and so takes the full girth, unlike the skull and the hair, which
  // pass a girth of 1 to Loft.
  build.Limb(
      {{{0, 1.42f, 0}, {0.05f, 0.05f}, kSkin, kNeck}, {{0, 1.55f, 0}, {0.048f, 0.048f}, kSkin, kHead}});
  // Only the cheeks follow the girth, so that the face and the hair stay in place.
  const float cheeks = Lerp(1, build.girth, 0.5f);
  // The head keeps eight sides at level 1, where the limbs drop to six.
  const int sides = build.level == 2 ? 4 : 8;
  // Cheeks take half of the change in girth: 1.25 gives 1.125 and 0.85 gives 0.925. It scales just
  // the sideways radius of the two lower rings, so the front of the face, where the features sit,
  // doesn't move.
  Loft(build.shapes, kUp, sides, 1,
       {{{0, 1.51f, 0.03f}, {0.055f * cheeks, 0.065f}, kSkin, kJaw},
        {{0, 1.565f, 0.01f}, {0.098f * cheeks, 0.104f}, kSkin, kHead, kJaw},
        {{0, 1.65f, 0.005f}, {0.108f, 0.112f}, kSkin, kHead},
        {{0, 1.73f, 0.005f}, {0.106f, 0.11f}, kSkin, kHead}});
  // The hair is a second closed shell around the skull. Its lowest ring reaches forward to -0.06 +
  // 0.055 = -0.005, which leaves the face bare, while the ring at 1.725 reaches 0.14 and overhangs
  // the forehead, which is at about 0.115.
  Loft(build.shapes, kUp, sides, 1,
       {{{0, 1.57f, -0.06f}, {0.075f, 0.055f}, kHair, kHead},
        {{0, 1.68f, -0.035f}, {0.12f, 0.098f}, kHair, kHead},
        {{0, 1.725f, 0.005f}, {0.124f, 0.135f}, kHair, kHead},
        {{0, 1.775f, 0.012f}, {0.11f, 0.128f}, kHair, kHead},
        {{0, 1.81f, 0.005f}, {0.06f, 0.075f}, kHair, kHead}});
  if (build.HasTrim()) Face(build.shapes);
}

void UpperBody(Build& build) {
  // Rings near a joint share their weight between two bones, so the trunk bends smoothly instead
  // of creasing at one ring.
  build.Limb({{{0, 0.99f, 0}, {0.162f, 0.115f}, kJacket, kPelvis, kSpine},
              {{0, 1.12f, 0}, {0.152f, 0.11f}, kJacket, kSpine1, kSpine},
              {{0, 1.28f, 0.005f}, {0.182f, 0.125f}, kJacket, kSpine2, kSpine1},
              {{0, 1.4f, 0}, {0.195f, 0.11f}, kJacket, kSpine2},
              {{0, 1.455f, 0}, {0.11f, 0.075f}, kJacket, kSpine2}});
  // The lower ring follows the chest and the upper one the neck, so the scarf stretches between
  // them when the head turns.
  build.Limb({{{0, 1.43f, 0.012f}, {0.098f, 0.095f}, kScarf, kSpine2},
              {{0, 1.5f, 0}, {0.072f, 0.072f}, kScarf, kNeck}});
  for (const Side& side : kSides) {
    const float x = 0.235f * side.x;
    // A ring's colour runs up to the next ring, so skin ends at 1.02 and the cuff at 1.07. The
    // rings at 1.02 and 1.025 are almost at one height but differ in radius, which makes the
    // cuff's lip. The elbow ring at 1.125 lies by the forearm bone at 1.12 and is shared by both
    // arm bones.
    build.Limb({{{x, 0.87f, 0}, {0.032f, 0.034f}, kSkin, side.forearm},
                {{x, 1.02f, 0}, {0.043f, 0.045f}, kCuff, side.forearm},
                {{x, 1.025f, 0}, {0.054f, 0.056f}, kCuff, side.forearm},
                {{x, 1.07f, 0}, {0.054f, 0.056f}, kJacket, side.forearm},
                {{x, 1.125f, 0}, {0.05f, 0.054f}, kJacket, side.upper_arm, side.forearm},
                {{x, 1.37f, 0}, {0.062f, 0.068f}, kJacket, side.upper_arm},
                {{x * 0.88f, 1.445f, 0}, {0.04f, 0.048f}, kJacket, side.upper_arm, kSpine2}});
  }

  Shapes& shapes = build.shapes;
  // The pack and its straps must follow the surface of the body. At girth 1.25 this is 0.15, so
  // the pack moves back by 0.03 but keeps its size.
  const float depth = 0.12f * build.girth;
  // The pack's front, at -0.17 + 0.07 = -0.1, lies inside the back, which reaches about -0.12, so
  // no gap shows. It is part of the silhouette and stays at level 2.
  shapes.Bind(kSpine2).Paint(kPack).Box({0, 1.24f, -depth - 0.05f}, {0.25f, 0.3f, 0.14f});
  if (!build.HasTrim()) return;
  // From here on the pieces keep the binding to kSpine2 made for the pack.
  shapes.Paint(kLeather).Box({0, 1.19f, -depth - 0.13f}, {0.17f, 0.13f, 0.04f});
  shapes.Paint(kCuff).Taper({-0.16f, 1.43f, -depth - 0.06f}, {0.16f, 1.43f, -depth - 0.06f}, 0.055f, 0.055f);
  // An end radius of 0 closes the scarf's hanging end to a point.
  shapes.Paint(kScarf).Taper({0, 1.45f, depth - 0.03f}, {0, 1.33f, depth + 0.02f}, 0.055f, 0, 4);
  // One box for each strap runs right through the chest. Its depth of 2 * depth + 0.01 leaves
  // 0.005 showing in front and behind at any girth.
  for (const Side& side : kSides)
    shapes.Paint(kLeather).Box({0.095f * side.x, 1.335f, 0}, {0.036f, 0.23f, 2 * depth + 0.01f});
}

void LowerBody(Build& build) {
  // The belt ends at 1.0 and the jacket of the separate upper body starts at 0.99. The overlap
  // hides the seam between the two meshes.
  build.Limb({{{0, 0.83f, 0}, {0.15f, 0.095f}, kTrousers, kPelvis},
              {{0, 0.95f, 0}, {0.172f, 0.116f}, kLeather, kPelvis},
              {{0, 1.0f, 0}, {0.168f, 0.12f}, kLeather, kPelvis}});
  for (const Side& side : kSides) {
    const float x = 0.1f * side.x;
    // The rings at 0.43 and 0.5 start darker bands, so the knee is dark from 0.43 up to 0.57. The
    // top ring lies inside the hips, which begin at 0.83, and shares its weight with the pelvis to
    // keep the leg joined when the thigh swings.
    build.Limb({{{x, 0.26f, 0}, {0.054f, 0.058f}, kTrousers, side.calf},
                {{x, 0.43f, 0}, {0.066f, 0.07f}, kTrousers * 0.85f, side.calf},
                {{x, 0.5f, 0.005f}, {0.068f, 0.076f}, kTrousers * 0.85f, side.thigh, side.calf},
                {{x, 0.57f, 0}, {0.071f, 0.078f}, kTrousers, side.thigh},
                {{x, 0.8f, 0}, {0.084f, 0.095f}, kTrousers, side.thigh},
                {{x * 0.9f, 0.93f, 0}, {0.078f, 0.098f}, kTrousers, side.thigh, kPelvis}});
  }
  // The belt's front is at about 0.118 at this height, so scaling that by the girth keeps the
  // buckle half sunk in the leather for thin and fat alike.
  if (build.HasTrim())
    build.shapes.Bind(kPelvis).Paint(kBrass).Box({0, 0.972f, 0.118f * build.girth}, {0.06f, 0.045f, 0.02f});
}

void Hands(Build& build) {
  for (const Side& side : kSides) {
    const float x = 0.235f * side.x;
    // The glove reaches up to 0.9, past the end of the arm at 0.87, and is wider than it there, so
    // the wrist stays covered although the arm is in another mesh.
    build.Limb({{{x, 0.755f, 0}, {0.024f, 0.036f}, kSkin, side.hand},
                {{x, 0.8f, 0}, {0.034f, 0.05f}, kLeather, side.hand},
                {{x, 0.9f, 0}, {0.036f, 0.04f}, kLeather, side.hand}});
    // The thumb doesn't depend on girth, but it is added for each girth at the same level, which
    // keeps the vertex counts equal.
    if (build.HasTrim())
      build.shapes.Bind(side.hand).Paint(kSkin).Taper({x, 0.85f, 0.03f}, {x * 0.94f, 0.8f, 0.07f}, 0.02f,
                                                      0.014f, 4);
  }
}

void Feet(Build& build) {
  for (const Side& side : kSides) {
    const float x = 0.1f * side.x;
    // The sole lies at height 0, the ground. The boot's top at 0.3 encloses the trouser leg, which
    // begins at 0.26 and is narrower. The ankle ring at 0.125 is shared by calf and foot.
    build.Limb({{{x, 0, 0.045f}, {0.06f, 0.135f}, kSole, side.foot},
                {{x, 0.03f, 0.045f}, {0.06f, 0.135f}, kLeather, side.foot},
                {{x, 0.08f, 0.04f}, {0.056f, 0.12f}, kLeather, side.foot},
                {{x, 0.125f, 0}, {0.052f, 0.062f}, kLeather, side.calf, side.foot},
                {{x, 0.25f, 0}, {0.062f, 0.066f}, kLeather * 1.3f, side.calf},
                {{x, 0.3f, 0}, {0.07f, 0.074f}, kLeather * 1.3f, side.calf}});
  }
}

// Runs the part three times, at girth 1 and at the two of kGirths. Vertices are matched by index,
// so a part may let the girth move points but never add, drop or reorder them.
MeshData BuildMesh(void (*part)(Build&), int level) {
  const auto with_girth = [&](float girth) {
    Build build{level, girth};
    part(build);
    return std::move(build.shapes.data);
  };
  MeshData mesh = with_girth(1);
  for (const auto& [name, girth] : kGirths) {
    BlendShape shape{name, with_girth(girth).positions};
    // Turns absolute positions into offsets from the base mesh. A flat at 0.182 from the centre
    // goes to 0.2275 when fat, an offset of 0.0455. at() throws if a girth gave fewer vertices
    // than the base.
    for (size_t i = 0; i < mesh.positions.size(); ++i) shape.positions.at(i) -= mesh.positions[i];
    mesh.blend_shapes.push_back(std::move(shape));
  }
  return mesh;
}

// Makes a child node that is the goal and also carries the solver for it. upper must be a thigh or
// an upper arm, since the next two bone numbers are taken as the rest of the limb.
Json LimbSolverFor(const char* goal, int upper) {
  return Json::Object{{"name", goal},
                      {"components", Json::Array{Json::Object{{"type", "LimbSolver"},
                                                              {"goal", goal},
                                                              {"upper", Bones().PathOf(upper)},
                                                              {"lower", Bones().PathOf(upper + 1)},
                                                              {"end", Bones().PathOf(upper + 2)}}}}};
}

// The bones with everything that animates them.
Json SkeletonTemplate() {
  // This path is used both to refer to the aim nodes and as the key under which they are added, so
  // the two can't drift apart.
  const std::string neck = Bones().PathOf(kNeck);
  Json::Array spine;
  for (const auto& [bone, weight] :
       {std::pair(kSpine, 0.5f), {kSpine1, 0.5f}, {kSpine2, 0.5f}, {kNeck, 0.9f}})
    spine.push_back(Json::Object{{"bone", Bones().PathOf(bone)}, {"weight", weight}});

  const Json aim = Json::Object{{"type", "AimSolver"}, {"bones", spine}, {"clampWeight", 0.6f}};
  // The foot and hand names must equal the goals given to LimbSolverFor at the end, and the aim
  // paths must equal the names in aim_nodes.
  const Json ik = Json::Object{
      {"type", "RoleIKManager"},
      {"m_rAimIK", "."},
      {"m_rLeftFootIK", "LeftFoot"},
      {"m_rRightFootIK", "RightFoot"},
      {"m_rLeftArmIK", "LeftHand"},
      {"m_rRightArmIK", "RightHand"},
      {"AimTransform", neck + "/Aim"},
      {"DefaultAimIKInfo", Json::Object{{"AimTransform", Bones().PathOf(kHead)}, {"IsBone", true}}},
      {"PoseAimIKInfo", Json::Array{Json::Object{{"AimTransform", neck + "/AimFromChest"},
                                                 {"SwitchDuration", 0.2f},
                                                 {"AnimationStateNameList", Json::Array{"Attack"}},
                                                 {"AnimationIDList", Json::Array{kAttackAction}}}}}};
  const Json manager = Json::Object{{"type", "AnimManagerNew"},
                                    {"AnimTreeResource", kFolder + "/Controller.asset.json"},
                                    {"AnimCollectionSet", kFolder + "/AnimationSet.asset.json"},
                                    {"m_rIKMgr", "."},
                                    {"RushRootTrans", Bones().PathOf(kRoot)},
                                    {"PoseHipActiveStateNameList", Json::Array{"Attack"}}};
  // Added under the neck through "changes", because Bones.glb holds just the skeleton's own bones.
  const Json::Array aim_nodes{
      Json::Object{{"name", "Aim"}},
      Json::Object{{"name", "AimFromChest"}, {"position", Json::Array{0, -0.15f, 0}}}};
  return Json::Object{
      {"name", "Character"},
      {"template", kFolder + "/Bones.glb"},
      {"components", Json::Array{Json::Object{{"type", "Animator"}}, aim, ik, manager}},
      {"changes", Json::Object{{neck, Json::Object{{"children", aim_nodes}}}}},
      {"children",
       Json::Array{LimbSolverFor("LeftFoot", kLeftThigh), LimbSolverFor("RightFoot", kRightThigh),
                   LimbSolverFor("LeftHand", kLeftUpperArm), LimbSolverFor("RightHand", kRightUpperArm)}}};
}

// Bones.glb is the file that the template names as its base, so both must keep the same path.
const Generator kModels([](const Output& out) {
  Model bones;
  Bones().AddTo(bones);
  out.Write(kFolder + "/Bones.glb", bones.Encode());
  out.WriteJson(kFolder + "/Skeleton.template.json", SkeletonTemplate());

  const std::pair<const char*, void (*)(Build&)> parts[] = {
      {"Head", Head}, {"UpperBody", UpperBody}, {"LowerBody", LowerBody}, {"Hands", Hands}, {"Feet", Feet}};
  for (const auto& [name, part] : parts) {
    Model model;
    Bones().AddTo(model);
    // Mesh names run from "Head_Lod0" to "Head_Lod2". The levels of one part share the single set
    // of bones that was added to the model first.
    for (int level = 0; level < std::ssize(kSidesByLevel); ++level)
      Bones().AddMesh(model, fmt::format("{}_Lod{}", name, level), BuildMesh(part, level));
    out.Write(fmt::format("{}/Meshes/{}.glb", kFolder, name), model.Encode());
  }
});

}  // namespace
}  // namespace qx::sample::character
