#pragma once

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
// sampling reads two runs of memory and searches for nothing. Most bones only turn, so for sampling the
// rotations lie apart from the rest, and a position or scale that stays the same all through is kept once.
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

  bool loops = false;
  std::vector<ClipCurve> curves;

 protected:
  void OnDestroy() override { keys_ = {}, bones_ = {}, rotations_ = {}, shapes_ = {}; }

 private:
  // What a track does apart from turning. A position or scale that moves is read from the keys.
  struct Shape {
    Vector3 position, scale;
    bool position_moves = false, scale_moves = false;
  };

  std::vector<int32_t> bones_;
  std::vector<BonePose> keys_;
  std::vector<Quaternion> rotations_;  // Those of the keys, on their own.
  std::vector<Shape> shapes_;          // By track.
  std::vector<ClipEvent> events_;
  int last_frame_ = 0;
  float length_ = 0;
};

inline BonePose AnimationClip::Between(const FramePair& frames, size_t track) const {
  const size_t tracks = bones_.size();
  const Quaternion &a = rotations_[frames.before * tracks + track],
                   &b = rotations_[frames.after * tracks + track];
  const Shape& shape = shapes_[track];
  // A value that stays is sampled as one that moves would be, from itself to itself.
  const auto sample = [&](bool moves, const Vector3& still, Vector3 BonePose::*part) {
    if (!moves) return LerpUnclamped(still, still, frames.blend);
    return LerpUnclamped(keys_[frames.before * tracks + track].*part,
                         keys_[frames.after * tracks + track].*part, frames.blend);
  };
  return {sample(shape.position_moves, shape.position, &BonePose::position), a + (b - a) * frames.blend,
          sample(shape.scale_moves, shape.scale, &BonePose::scale)};
}

// The bones that a layer may move. A name stands for that bone and all below it; the nearest named one
// decides.
class BoneMask : public DataAsset {
 public:
  std::vector<std::string> include, exclude;
};

}  // namespace qx
