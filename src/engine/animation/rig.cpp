#include "engine/animation/rig.h"

#include <bit>

#include "engine/base/ordered_map.h"
#include "engine/base/text.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr size_t kFetchAhead = 4;
// What writing a bone's pose touches of it, its local matrix included.
constexpr size_t kBoneReach = 192;

}  // namespace

void Rig::Bind(SceneObject& root) {
  Apply(rest_);
  bones_.clear();
  driven_.clear();
  reached_.clear();
  rest_.clear();
  shared_rest_.Reset();
  shared_rest_lanes_.Reset();
  ++binding_;
  root_ = &root;
  root.Walk(Inactive::Include, [&](SceneObject& object) {
    const Bone bone{object, {object.LocalPosition(), object.LocalRotation(), object.LocalScale()}};
    // The root stands where the game put it.
    if (&object != &root) bones_.try_emplace(NameHash(object.Name()), bone);
    return true;
  });
  // A clip that first plays much later finds the room for its bones.
  driven_.reserve(bones_.size());
  reached_.reserve(bones_.size());
  moved_.reserve(bones_.size());
  rest_.reserve(bones_.size());
  shared_rest_.Reserve(bones_.size());
  rest_lanes_.reserve((bones_.size() + 3) / 4);
  shared_rest_lanes_.Reserve((bones_.size() + 3) / 4);
}

int Rig::SlotOf(int32_t name) {
  Bone* bone = FindValue(bones_, name);
  if (!bone) return kNoSlot;
  if (bone->slot == kNoSlot) {
    bone->slot = static_cast<int>(driven_.size());
    driven_.push_back(bone->object);
    rest_.push_back(bone->rest);
    shared_rest_.Reset();
    shared_rest_lanes_.Reset();
  }
  return bone->slot;
}

std::span<const BonePose> Rig::RestPose() {
  if (!shared_rest_.IsCurrent()) shared_rest_.Share(rest_);
  return shared_rest_.View();
}

std::span<const PoseLanes> Rig::RestLanes() {
  if (!shared_rest_lanes_.IsCurrent()) {
    rest_lanes_.resize((rest_.size() + 3) / 4);
    for (size_t slot = 0; slot < rest_lanes_.size() * 4; ++slot) {
      SetLane(rest_lanes_[slot / 4], static_cast<int>(slot % 4),
              slot < rest_.size() ? PoseOfBone(rest_[slot]) : kRestingLane);
    }
    shared_rest_lanes_.Share(rest_lanes_);
  }
  return shared_rest_lanes_.View();
}

bool Rig::IsInMask(int slot, const BoneMask& mask) const {
  for (Handle<SceneObject> bone = driven_[slot]; bone; bone = bone->Parent()) {
    if (std::ranges::count(mask.exclude, bone->Name())) return false;
    if (std::ranges::count(mask.include, bone->Name())) return true;
  }
  return false;
}

void Rig::Apply(std::span<const BonePose> pose) {
  Write(pose.size(), [&](size_t slot) -> const BonePose& { return pose[slot]; });
}

void Rig::Apply(std::span<const PoseLanes> pose, size_t bones) {
  StartApplying(bones);
  ApplyGroups(0, pose.first((bones + 3) / 4));
  FinishApplying();
}

void Rig::ApplyGroups(size_t first_group, std::span<const PoseLanes> groups) {
  const size_t bones = applying_;
  for (size_t group = first_group; group < first_group + groups.size(); ++group) {
    const size_t first = group * 4;
    SceneObject* objects[4] = {};
    const size_t count = std::min<size_t>(4, bones - first);
    if (has_strays_) {
      for (size_t lane = 0; lane < count; ++lane) objects[lane] = driven_[first + lane].Get();
    } else {
      std::copy_n(&reached_[first], count, objects);
      // The bones lie all over the heap: the next four are fetched while these are written.
      for (size_t slot = first + 4; slot < std::min(first + 8, bones); ++slot)
        Prefetch(reached_[slot], kBoneReach);
    }
    const unsigned written = SceneObject::WriteLocalPoses(objects, groups[group - first_group]);
    for (unsigned left = written; left; left &= left - 1) moved_.push_back(objects[std::countr_zero(left)]);
  }
}

void Rig::Reach(size_t bones) {
  // While nothing has changed shape anywhere, the root's tree has not either.
  const uint64_t now = SceneObject::ShapeVersion();
  if ((reached_shape_ != now && root_ && root_->TreeShapeVersion() > reached_shape_) ||
      reached_.size() != bones) {
    reached_.clear();
    has_strays_ = false;
    for (const Handle<SceneObject>& bone : driven_) {
      SceneObject* object = reached_.emplace_back(bone.Get());
      if (object && !object->IsWithin(*root_)) has_strays_ = true;
    }
  }
  reached_shape_ = now;
}

template <class PoseOfSlot>
void Rig::Write(size_t bones, PoseOfSlot pose_of) {
  Reach(bones);
  for (size_t slot = 0; slot < bones; ++slot) {
    // The bones lie all over the heap.
    if (slot + kFetchAhead < bones && !has_strays_) Prefetch(reached_[slot + kFetchAhead], kBoneReach);
    if (SceneObject* bone = has_strays_ ? driven_[slot].Get() : reached_[slot]) {
      const BonePose& pose = pose_of(slot);
      if (bone->WriteLocalPose(pose.position, pose.rotation, pose.scale)) moved_.push_back(bone);
    }
  }
  MarkMoved();
}

void Rig::MarkMoved() {
  // Marked only once all are written: the first mark walks the whole tree below it, which then lies in the
  // cache.
  for (SceneObject* bone : moved_) bone->MarkLocalPoseWritten();
  moved_.clear();
}

}  // namespace qx
