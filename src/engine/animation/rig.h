#pragma once

#include "engine/animation/animation_clip.h"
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
  // By slot.
  std::span<const BonePose> RestPose() const { return rest_; }
  bool IsInMask(int slot, const BoneMask& mask) const;

  void Apply(std::span<const BonePose> pose) const;

 private:
  struct Bone {
    Handle<SceneObject> object;
    BonePose rest;
    int slot = kNoSlot;
  };

  std::unordered_map<int32_t, Bone> bones_;
  std::vector<Handle<SceneObject>> driven_;
  std::vector<BonePose> rest_;
  int binding_ = 0;
};

}  // namespace qx
