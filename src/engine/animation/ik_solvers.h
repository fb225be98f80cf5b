#pragma once

#include <optional>

#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/declaration.h"
#include "engine/scene/scene_object.h"

namespace qx {

// Bends animated bones towards a target. While it is enabled it solves late in every frame; disable it to
// call Solve at a moment of your own. A solver that lacks a bone or its target does nothing.
class IkSolver : public Component {
 public:
  // Does nothing while the animator of its bones is culled.
  virtual void Solve() = 0;
  void LateUpdate() override { Solve(); }
  bool IsCulled() { return posing_.IsCulled(Object()); }

  Handle<SceneObject> target;
  float position_weight = 1;  // 0 leaves the animation alone.

 private:
  PosingAnimator posing_;
};

// Turns a chain of bones until an axis of something that they carry points at the target.
class AimSolver : public IkSolver {
 public:
  struct Bone {
    Handle<SceneObject> object;
    float weight = 1;  // How readily it turns.
  };

  void Solve() override;

  std::vector<Bone> bones;  // From the hips outwards.
  Handle<SceneObject> aimed;
  Vector3 axis = kForward;  // In the space of `aimed`, as is the pole axis.
  // Rolls about the aim until the pole axis faces the pole target.
  Handle<SceneObject> pole_target;
  Vector3 pole_axis = kUp;
  float pole_weight = 0;
  // The share of a half turn that is out of reach: 0 follows a target right behind, 1 does not turn at all.
  float clamp_weight = 0.1f;
  int iterations = 4;  // More cost time; with 1 the aim misses by the bones' offsets.

 private:
  // False if the bone was left as it is.
  bool Turn(SceneObject& bone, const Vector3& goal, float weight) const;
};

// Places the end of two bones, an arm or a leg, on the target.
class LimbSolver : public IkSolver {
 public:
  enum class Goal { LeftFoot, RightFoot, LeftHand, RightHand };

  void Solve() override;
  std::string_view GoalName() const;

  Goal goal = Goal::LeftFoot;
  Handle<SceneObject> upper, lower, end;
  float rotation_weight = 1;           // Turns the end as the target is turned.
  float maintain_rotation_weight = 0;  // Keeps the end turned as it was animated.
  // The joint bends towards this, by this weight, and otherwise as animated.
  Handle<SceneObject> bend_goal;
  float bend_weight = 1;
};

// Turns spine, head and eyes towards the target, or towards `target_position` while there is no target
// object. Each looks along its own z axis. Without a head, the eyes turn alone.
class LookAtSolver : public IkSolver {
 public:
  void OnStart() override;
  void Solve() override;
  // Puts the bone back in the local pose that it had when the solver first met it.
  void FixTransform(SceneObject& bone);

  std::vector<Handle<SceneObject>> spine, eyes;
  Handle<SceneObject> head;
  std::optional<Vector3> target_position;
  float body_weight = 0.3f, head_weight = 0.7f, eyes_weight = 1;
  float clamp_weight = 0.5f;  // As for the aim solver; the head and the eyes have their own.
  float head_clamp_weight = 0.5f, eyes_clamp_weight = 0.5f;
  // Each solve starts from the bones' first poses, for bones that nothing else poses again every frame.
  bool fix_transforms = false;

 private:
  struct Rest {
    Handle<SceneObject> bone;
    Vector3 position;
    Quaternion rotation;
  };
  const Rest& RestOf(SceneObject& bone);

  std::vector<Rest> rests_;
};

}  // namespace qx
