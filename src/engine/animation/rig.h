#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/shared_table.h"
#include "engine/base/handle.h"

namespace qx {

class SceneObject;

// The bones below one object, as clips reach them. A bone gets a slot when a clip first names it, and only
// bones with a slot are ever written: faces, attachments and other decoration are left alone.
class Rig {
 public:
  static constexpr int kNoSlot = -1;

  // Reads the hierarchy anew. The present poses become the rest pose, once the driven bones are back in
  // theirs.
  void Bind(SceneObject& root);
  // Changes whenever slots found earlier stop being valid.
  int Binding() const { return binding_; }
  // All the bones that clips could reach.
  size_t BoneCount() const { return bones_.size(); }

  // The slot of the first bone with this name hash, or kNoSlot.
  int SlotOf(int32_t name);
  // By slot. Models of one kind read the same copy.
  std::span<const BonePose> RestPose();
  // The same in groups of four slots, slot 4 * g + l in lane l of group g; lanes past the last slot rest.
  std::span<const PoseLanes> RestLanes();
  bool IsInMask(int slot, const BoneMask& mask) const;

  void Apply(std::span<const BonePose> pose);
  // The first `bones` slots of a pose in groups of four, slot 4 * g + l in lane l of group g.
  void Apply(std::span<const PoseLanes> pose, size_t bones);
  // The same a few groups at a time, for whoever makes the pose a few groups at a time: Start, then each
  // group of the first `bones` slots once, in order from group `first` on, and then Finish, before anything
  // reads a pose again.
  void StartApplying(size_t bones) { Reach(bones), applying_ = bones; }
  void ApplyGroups(size_t first, std::span<const PoseLanes> groups);
  void FinishApplying() { MarkMoved(); }

 private:
  // Finds the first `bones` slots' objects again if the tree has changed shape.
  void Reach(size_t bones);
  template <class PoseOfSlot>
  void Write(size_t bones, PoseOfSlot pose_of);
  void MarkMoved();

  struct Bone {
    Handle<SceneObject> object;
    BonePose rest;
    int slot = kNoSlot;
  };

  // What posing reads comes first.
  int binding_ = 0;
  bool has_strays_ = false;
  SceneObject* root_ = nullptr;  // The object whose animator holds the rig, and so outlives it.
  uint64_t reached_shape_ = 0;
  size_t applying_ = 0;  // The slots being written a group at a time.

  // The same bones as `driven_`, null for those that have gone, as of a shape version of the scene. Nothing
  // is taken away from the root's tree without its version rising past that, so until it does they need not
  // be asked again whether they live. A bone that has been moved out of the tree could go with no sign here,
  // so while there is one, every bone is asked each time.
  std::vector<SceneObject*> reached_;
  std::vector<SceneObject*> moved_;           // Of the bones being written, those whose pose changed.
  SharedTable<BonePose> shared_rest_;         // Of `rest_`.
  SharedTable<PoseLanes> shared_rest_lanes_;  // Of `rest_lanes_`.

  std::vector<BonePose> rest_;
  std::vector<PoseLanes> rest_lanes_;
  std::vector<Handle<SceneObject>> driven_;
  std::unordered_map<int32_t, Bone> bones_;
};

}  // namespace qx
