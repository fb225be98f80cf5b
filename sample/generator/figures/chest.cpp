/*
 * Generates the chest's model and its four clips. The mesh is bound to two bones, a fixed root and
 * a lid, and each clip is made of poses that differ just in the lid's pitch.
 */
#include "sample/generator/figures/skeleton.h"
#include "sample/generator/shapes.h"

// A chest whose lid turns up about a hinge along its back. Its template and its controller are hand-written.
namespace qx::sample {
namespace {

const std::string kFolder = "Items/Chest";

enum Bone { kRoot, kLid };

constexpr Color kPlanks{0.52f, 0.34f, 0.19f}, kIron{0.28f, 0.28f, 0.3f};
constexpr float kOpenPitch = -105;  // Degrees; the lid's front goes up.

// The lid's bone sits at the top back edge of the body, at height 0.5 and depth -0.3, so turning
// it swings the lid about the hinge.
const Skeleton& Bones() {
  static const Skeleton skeleton(
      {{"Root", Skeleton::kNoParent, kZero, false}, {"Lid", kRoot, {0, 0.5f, -0.3f}}});
  return skeleton;
}

MeshData BuildMesh() {
  Shapes shapes;
  shapes.Roughen(0, 0.05f).Bind(kRoot).Paint(kPlanks).Box({0, 0.25f, 0}, {0.9f, 0.5f, 0.6f});
  shapes.Paint(kIron).Box({0, 0.2f, 0}, {0.93f, 0.06f, 0.63f}).Box({0, 0.44f, 0.305f}, {0.1f, 0.1f, 0.02f});
  // Placed in the figure's space like the body, from 0.5 to 0.64 high. The bind pose makes it
  // relative to the hinge.
  shapes.Bind(kLid).Paint(kPlanks).Box({0, 0.57f, 0}, {0.92f, 0.14f, 0.62f});
  shapes.Paint(kIron).Box({0, 0.57f, 0}, {0.95f, 0.05f, 0.65f});
  return std::move(shapes.data);
}

Pose Lid(float pitch) { return Pose(Bones()).Turn(kLid, pitch); }

const Generator kChest([](const Output& out) {
  Model model;
  Bones().AddTo(model);
  Bones().AddMesh(model, "Chest", BuildMesh());
  out.Write(kFolder + "/Body.glb", model.Encode());

  // Opening ends in the pose that Open holds, and Closing in that of Shut, so neither change
  // jumps.
  const Clip clips[] = {{"Shut", 1, true, [](float) { return Lid(0); }},
                        {"Opening", 0.6f, false,
                         [](float t) {
                           return Sequence(t, {{0, Lid(0)}, {1, Lid(kOpenPitch)}});
                         }},
                        {"Open", 1, true, [](float) { return Lid(kOpenPitch); }},
                        {"Closing", 0.45f, false, [](float t) {
                           return Sequence(t, {{0, Lid(kOpenPitch)}, {1, Lid(0)}});
                         }}};
  WriteClips(out, kFolder, Bones(), clips);
});

}  // namespace
}  // namespace qx::sample
