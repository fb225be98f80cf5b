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

// The places and turns of four tracks side by side in one frame.
struct MotionLanes {
  Vector3Of<Lanes> position;
  QuaternionOf<Lanes> rotation;
};

// The motion of some bones, which it knows by name. Keys are evenly spaced and stored frame by frame, so
// sampling reads two runs of memory and searches for nothing. For sampling, each frame's tracks also lie in
// groups of four, side by side in each part of their poses, so that four are sampled at once. Bones seldom
// change size, so scales are kept once where every frame has the same, and sampled between that one frame and
// itself, which gives the bits of sampling between two frames that hold the same.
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
    const MotionLanes &before = FrameMotion(frames.before)[group], &after = FrameMotion(frames.after)[group];
    const Lanes blend = Broadcast(frames.blend);
    return {LerpOf(before.position, after.position, blend), LerpOf(before.rotation, after.rotation, blend),
            LerpOf(FrameScales(frames.before)[group], FrameScales(frames.after)[group], blend)};
  }
  // The places and turns of one frame, GroupCount() groups of four tracks.
  const MotionLanes* FrameMotion(size_t frame) const { return motion_.data() + frame * GroupCount(); }
  // The scales of one frame in the same groups.
  const Vector3Of<Lanes>* FrameScales(size_t frame) const {
    return scales_.data() + (scales_stay_ ? 0 : frame * GroupCount());
  }

  bool loops = false;
  std::vector<ClipCurve> curves;

 protected:
  void OnDestroy() override { keys_ = {}, bones_ = {}, motion_ = {}, scales_ = {}; }

 private:
  std::vector<int32_t> bones_;
  std::vector<BonePose> keys_;
  // Those of the keys, by frame and then by group; the scales of one frame alone if they stay.
  std::vector<MotionLanes> motion_;
  std::vector<Vector3Of<Lanes>> scales_;
  bool scales_stay_ = false;
  std::vector<ClipEvent> events_;
  int last_frame_ = 0;
  float length_ = 0;
};

inline BonePose AnimationClip::Between(const FramePair& frames, size_t track) const {
  const size_t group = track / 4;
  const int lane = static_cast<int>(track % 4);
  const auto pose = [&](size_t frame) {
    const MotionLanes& motion = FrameMotion(frame)[group];
    return LaneOf(PoseLanes{motion.position, motion.rotation, FrameScales(frame)[group]}, lane);
  };
  return BoneOfPose(SamplePose(pose(frames.before), pose(frames.after), frames.blend));
}

// The bones that a layer may move. A name stands for that bone and all below it; the nearest named one
// decides.
class BoneMask : public DataAsset {
 public:
  std::vector<std::string> include, exclude;
};

}  // namespace qx
