#pragma once

#include "engine/animation/pose_lanes.h"
#include "engine/assets/asset.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"

namespace qx {

class AnimationClip;

// A bone's place relative to its parent.
struct BonePose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = kOne;
};

inline PoseOf<float> PoseOfBone(const BonePose& pose) {
  return {{pose.position.x, pose.position.y, pose.position.z},
          {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w},
          {pose.scale.x, pose.scale.y, pose.scale.z}};
}
inline BonePose BoneOfPose(const PoseOf<float>& pose) {
  return {{pose.position.x, pose.position.y, pose.position.z},
          {pose.rotation.w, pose.rotation.x, pose.rotation.y, pose.rotation.z},
          {pose.scale.x, pose.scale.y, pose.scale.z}};
}

// A moment of a clip at which the animated object's components are told something.
struct ClipEvent {
  float time = 0;  // Seconds into the clip.
  std::string function;
  std::string text;
  int integer = 0;
  float number = 0;
  const AnimationClip* clip = nullptr;  // Its owner.
};

// For components beside an Animator. Events arrive once all poses of the frame are in place.
class ClipEventReceiver {
 public:
  virtual ~ClipEventReceiver() = default;
  virtual void OnClipEvent(const ClipEvent& event) = 0;
};

// Drives the float parameter of that name while its clip plays in a plain animator.
struct ClipCurve {
  std::string parameter;
  Curve curve;
};

// The motion of some bones, which it knows by name. Keys are evenly spaced and stored frame by frame, so
// sampling reads two runs of memory and searches for nothing. For sampling, each frame's tracks also lie in
// groups of four, side by side in each part of their poses, so that four are sampled at once.
class AnimationClip : public Asset {
 public:
  // The two frames around a moment, and how far between them it lies.
  struct FramePair {
    size_t before, after;
    float blend;
  };

  // `keys` holds one pose for each of `bones`, for each of one or more frames from time 0 to `length`.
  void SetKeys(std::span<const std::string> bones, std::vector<BonePose> keys, float length);
  void CopyKeys(const AnimationClip& from);
  void SetEvents(std::vector<ClipEvent> events);

  float Length() const { return length_; }
  // The name hash of each track's bone.
  std::span<const int32_t> Bones() const { return bones_; }
  std::span<const BonePose> Keys() const { return keys_; }
  // In order of time.
  std::span<const ClipEvent> Events() const { return events_; }

  // Any time as a time within the clip: wrapped if it loops, and clamped otherwise.
  float LocalTime(float seconds) const;
  FramePair FramesAt(float seconds) const;
  // A track's pose between the two frames. Its rotation is a little short, which blending's final
  // normalisation makes up for.
  BonePose Between(const FramePair& frames, size_t track) const;
  // The same for tracks 4 * group to 4 * group + 3, in lanes 0 to 3. Lanes past the last track rest.
  size_t GroupCount() const { return (bones_.size() + 3) / 4; }
  PoseLanes SampleGroup(const FramePair& frames, size_t group) const {
    return SamplePose(FrameGroups(frames.before)[group], FrameGroups(frames.after)[group],
                      Broadcast(frames.blend));
  }
  // The keys of one frame, GroupCount() groups of four tracks.
  const PoseLanes* FrameGroups(size_t frame) const { return groups_.data() + frame * GroupCount(); }

  bool loops = false;
  std::vector<ClipCurve> curves;

 protected:
  void OnDestroy() override { keys_ = {}, bones_ = {}, groups_ = {}; }

 private:
  std::vector<int32_t> bones_;
  std::vector<BonePose> keys_;
  std::vector<PoseLanes> groups_;  // Those of the keys, by frame and then by group.
  std::vector<ClipEvent> events_;
  int last_frame_ = 0;
  float length_ = 0;
};

inline BonePose AnimationClip::Between(const FramePair& frames, size_t track) const {
  const size_t groups = GroupCount(), group = track / 4;
  const int lane = static_cast<int>(track % 4);
  return BoneOfPose(SamplePose(LaneOf(groups_[frames.before * groups + group], lane),
                               LaneOf(groups_[frames.after * groups + group], lane), frames.blend));
}

// The bones that a layer may move. A name stands for that bone and all below it; the nearest named one
// decides.
class BoneMask : public DataAsset {
 public:
  std::vector<std::string> include, exclude;
};

}  // namespace qx
