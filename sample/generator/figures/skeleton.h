#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/graphics/model.h"
#include "sample/generator/generator.h"

namespace qx::sample {

// A figure stands on the origin and faces +z. At rest no bone is turned, so a positive pitch swings a hanging
// limb backwards and bows a spine forwards.
class Skeleton {
 public:
  static constexpr int kNoParent = -1;

  struct Bone {
    std::string name;
    int parent;
    Vector3 place;         // In the figure's space.
    bool animated = true;  // Clips leave the others to the game.
  };

  explicit Skeleton(std::vector<Bone> bones) : bones_(std::move(bones)) {}

  const Bone& operator[](int bone) const { return bones_[bone]; }
  int Count() const { return static_cast<int>(bones_.size()); }
  // The "/" path from a template's root.
  std::string PathOf(int bone) const;
  // One node a bone.
  void AddTo(Model& model) const;
  // Adds a skinned node for a mesh whose vertices name the skeleton's bones.
  void AddMesh(Model& model, const std::string& name, MeshData data) const;

 private:
  std::vector<Bone> bones_;
};

// One pose under construction. Pose parents first.
class Pose {
 public:
  explicit Pose(const Skeleton& skeleton);

  BonePose& operator[](int bone) { return bones_[bone]; }
  // Relative to its parent, in degrees.
  Pose& Turn(int bone, float pitch, float yaw = 0, float roll = 0);
  // The next three work in the figure's space.
  Pose& Place(int bone, const Vector3& place);
  Pose& Orient(int bone, const Quaternion& rotation);
  // Bends the hanging bones `upper` and `upper` + 1 so that `upper` + 2 lands on `target`. The joint sticks
  // out towards `joint`; for a knee that is the limb's front, and for an elbow its back.
  Pose& Reach(int upper, const Vector3& target, const Vector3& joint, bool is_knee);

  friend Pose Blend(Pose from, const Pose& to, float t);

 private:
  BonePose InFigure(int bone) const;

  const Skeleton* skeleton_;
  std::vector<BonePose> bones_;
};

// Eases from each pose to the next. `keys` has rising times from 0 to 1.
Pose Sequence(float t, std::initializer_list<std::pair<float, Pose>> keys);

// One turn of a sine for each unit of `t`.
inline float Wave(float t) { return std::sin(2 * kPi * t); }

// Where a foot is in a gait, along its way from -1 to 1 and in height from 0 to 1. It lands at phase 0 and
// stays down for the share `stance` of the cycle.
Vector2 Footfall(float phase, float stance);

struct Clip {
  std::string name;
  float seconds;
  bool loops;
  std::function<Pose(float t)> pose;  // From 0 to 1.
  std::vector<ClipEvent> events;
};

// Writes `folder`/Motions.glb, and a description of each clip into `folder`/Clips/.
void WriteClips(const Output& out, const std::string& folder, const Skeleton& skeleton,
                std::span<const Clip> clips);

}  // namespace qx::sample
