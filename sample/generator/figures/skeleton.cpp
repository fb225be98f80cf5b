/*
 * Holds the skeleton and pose arithmetic behind the figures and bakes their clips. A Pose stores
 * each bone relative to its parent, and InFigure walks up the parents to get its place in the
 * whole figure. Place, Orient and Reach go through InFigure, so parents must be posed before their
 * children. WriteClips samples pose functions into one shared model file and writes a small
 * description for each clip.
 */
#include "sample/generator/figures/skeleton.h"

#include "engine/math/matrix.h"
#include "engine/reflection/stored_fields.h"

namespace qx::sample {
namespace {

constexpr float kFramesPerSecond = 30;

Model::Animation Bake(const Skeleton& skeleton, const Clip& clip) {
  using Target = Model::Channel::Target;
  // A clip of 0.6 seconds gives 18 steps and 19 frames, with both ends included. The clip must be
  // long enough for at least one step, as the next loop divides by this.
  const int last = RoundToInt(clip.seconds * kFramesPerSecond);
  std::vector<float> times;
  std::vector<Pose> frames;
  for (int frame = 0; frame <= last; ++frame) {
    const float t = static_cast<float>(frame) / static_cast<float>(last);
    // Times are spread over the exact length, so the last key falls on clip.seconds even when the
    // frame count was rounded.
    times.push_back(t * clip.seconds);
    frames.push_back(clip.pose(t));
  }

  Model::Animation animation{clip.name};
  Pose rest(skeleton);
  for (int bone = 0; bone < skeleton.Count(); ++bone) {
    if (!skeleton[bone].animated) continue;
    const auto add = [&](Target target, auto value_of) {
      std::vector<Vector4> values;
      for (Pose& frame : frames) values.push_back(value_of(frame[bone]));
      // A position or scale that equals the rest pose in each frame is left out.
      const bool rests = std::ranges::count(values, value_of(rest[bone])) == std::ssize(values);
      // One channel is enough to put the whole bone under the clip's control.
      if (!rests || target == Target::Rotation) animation.channels.push_back({bone, target, times, values});
    };
    add(Target::Position, [](const BonePose& p) { return Vector4(p.position, 0); });
    add(Target::Scale, [](const BonePose& p) { return Vector4(p.scale, 0); });
    add(Target::Rotation,
        [](const BonePose& p) { return Vector4(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w); });
  }
  return animation;
}

}  // namespace

// Joins the names from the root down, as in "Root/Lid".
std::string Skeleton::PathOf(int bone) const {
  const Bone& last = bones_[bone];
  return last.parent == kNoParent ? last.name : PathOf(last.parent) + "/" + last.name;
}

// Must come first on an empty model: bone numbers then equal node numbers, which the animation
// channels and the meshes' bone lists rely on.
void Skeleton::AddTo(Model& model) const {
  Pose rest(*this);
  for (int bone = 0; bone < Count(); ++bone)
    model.nodes.push_back({bones_[bone].name, bones_[bone].parent, rest[bone].position});
}

void Skeleton::AddMesh(Model& model, const std::string& name, MeshData data) const {
  // Only the bones that it uses, after the root, which its bounds follow.
  std::vector<int> used{0};
  // Rewrites figure-wide bone numbers as slots in `used`. If the vertices use bones 6 and 7, the
  // list is 0, 6, 7 and bone 7 becomes slot 2. Unused weight entries hold 0 and stay 0, the root's
  // slot.
  for (BoneWeights& vertex : data.bone_weights) {
    for (uint16_t& bone : vertex.bones) {
      if (!std::ranges::count(used, bone)) used.push_back(bone);
      bone = static_cast<uint16_t>(std::ranges::find(used, bone) - used.begin());
    }
  }
  // Bones have no rotation at rest, so moving back by the bone's place is the whole inverse.
  for (const int bone : used) data.bind_poses.push_back(Compose(-bones_[bone].place, kIdentity, kOne));

  const Ref<Mesh> mesh = MakeAsset<Mesh>(std::move(data));
  mesh->SetName(name);
  // Cloned so that naming it doesn't rename the shared default.
  const Ref<Material> material = Material::Default()->Clone();
  material->SetName(name);
  model.nodes.push_back({.name = name, .mesh = mesh, .materials = {material}, .bones = used});
}

Pose::Pose(const Skeleton& skeleton) : skeleton_(&skeleton) {
  for (int i = 0; i < skeleton.Count(); ++i) {
    const Skeleton::Bone& bone = skeleton[i];
    bones_.push_back(
        {bone.place - (bone.parent == Skeleton::kNoParent ? kZero : skeleton[bone.parent].place)});
  }
}

// Combines positions and rotations up to the root. Scale is not taken into account.
BonePose Pose::InFigure(int bone) const {
  if (bone == Skeleton::kNoParent) return {};
  const BonePose parent = InFigure((*skeleton_)[bone].parent);
  return {parent.position + parent.rotation * bones_[bone].position, parent.rotation * bones_[bone].rotation};
}

// Sets the rotation relative to the parent and replaces any earlier one; turns don't add up.
Pose& Pose::Turn(int bone, float pitch, float yaw, float roll) {
  bones_[bone].rotation = Euler(pitch, yaw, roll);
  return *this;
}

// Converts a place in the figure to the parent's space as it stands now. Moving the parent
// afterwards carries the bone along.
Pose& Pose::Place(int bone, const Vector3& place) {
  const BonePose parent = InFigure((*skeleton_)[bone].parent);
  bones_[bone].position = Inverse(parent.rotation) * (place - parent.position);
  return *this;
}

Pose& Pose::Orient(int bone, const Quaternion& rotation) {
  bones_[bone].rotation = Inverse(InFigure((*skeleton_)[bone].parent).rotation) * rotation;
  return *this;
}

// Bends a limb of two bones so that its end meets the target. `joint` is the direction in which
// the knee or elbow should point, and the two lower bones must follow `upper` in number.
Pose& Pose::Reach(int upper, const Vector3& target, const Vector3& joint, bool is_knee) {
  const Vector3 root = InFigure(upper).position, along = Normalized(target - root);
  const float near = Length(bones_[upper + 1].position), far = Length(bones_[upper + 2].position);
  // A target out of range is cut to just under full length, so the limb never goes quite straight
  // and the bend keeps its direction.
  const float reach = std::min(Distance(root, target), (near + far) * 0.999f);
  // The law of cosines gives how far along the line the joint lies. With both bones 0.4 long and a
  // reach of 0.4, it is 0.2 along and about 0.346 out.
  const float ahead = (reach * reach + near * near - far * far) / (2 * reach);
  const Vector3 out = Normalized(ProjectOnPlane(joint, along));
  // The maximum guards the root when the target is too close for the two lengths to form a
  // triangle.
  const Vector3 middle = along * ahead + out * std::sqrt(std::max(near * near - ahead * ahead, 0.0f));

  // Both bones turn about one hinge.
  const Vector3 hinge = Cross(-along, is_knee ? out : -out);
  // Limb bones hang along their negative y axis at rest, so up is set against the wanted
  // direction.
  const auto hang = [&](const Vector3& down) { return LookRotation(Cross(hinge, -down), -down); };
  // The upper bone goes first, because Orient for the lower one reads its parent's new rotation.
  return Orient(upper, hang(middle)).Orient(upper + 1, hang(along * reach - middle));
}

// `from` is a copy and becomes the result. Bones are paired by number, so both poses must belong
// to the same skeleton.
Pose Blend(Pose from, const Pose& to, float t) {
  for (size_t i = 0; BonePose & bone : from.bones_) {
    const BonePose& other = to.bones_[i++];
    bone = {Lerp(bone.position, other.position, t), Slerp(bone.rotation, other.rotation, t),
            Lerp(bone.scale, other.scale, t)};
  }
  return from;
}

// Needs at least two keys in rising order of time. Each stretch eases in and out by itself: with
// keys at 0, 0.5 and 1, a t of 0.75 is halfway between the last two.
Pose Sequence(float t, std::initializer_list<std::pair<float, Pose>> keys) {
  auto next = keys.begin() + 1;
  while (next + 1 != keys.end() && next->first < t) ++next;
  const auto& [start, pose] = next[-1];
  return Blend(pose, next->second, SmoothStep(0, 1, InverseLerp(start, next->first, t)));
}

// Gives a foot's position along the stride and its lift. On the ground it slides evenly from 1 to
// -1: with a stance of 0.6, phase 0.3 gives 0. In the air it eases back to 1, and the power of
// 0.75 puts the highest point at about 0.4 of the swing instead of half.
Vector2 Footfall(float phase, float stance) {
  phase = Repeat(phase, 1);
  if (phase < stance) return {1 - 2 * phase / stance, 0};
  const float swing = InverseLerp(stance, 1, phase);
  return {SmoothStep(-1, 1, swing), std::sin(kPi * std::pow(swing, 0.75f))};
}

void WriteClips(const Output& out, const std::string& folder, const Skeleton& skeleton,
                std::span<const Clip> clips) {
  Model model;
  skeleton.AddTo(model);
  for (const Clip& clip : clips) {
    model.animations.push_back(Bake(skeleton, clip));
    Json::Array events;
    for (const ClipEvent& event : clip.events) events.push_back(SaveFields(event));
    // The part after # picks the animation by name from the shared file, so clip names must be
    // unique within a folder.
    out.WriteJson(fmt::format("{}/Clips/{}.clip.json", folder, clip.name),
                  Json::Object{{"source", fmt::format("{}/Motions.glb#{}", folder, clip.name)},
                               {"loops", clip.loops},
                               {"events", events}});
  }
  out.Write(folder + "/Motions.glb", model.Encode());
}

}  // namespace qx::sample
