#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/base/function_ref.h"

// The arithmetic of animation, as plain functions over data that the caller owns.
namespace qx {

// Poses times their weights, and the sum of those weights.
struct PoseSum {
  Vector3 position = kZero, scale = kZero;
  Quaternion rotation{0, 0, 0, 0};
  float weight = 0;
};

// In both, `slots` gives each of the clip's tracks its index in the other spans; a negative one is skipped.

// Adds the clip's pose to `sums`, turning rotations to the side of those in `below`.
void AddClipPose(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                 std::span<const BonePose> below, std::span<PoseSum> sums);
// Lays the clip on `pose` as AddClipPose and then ResolveSums would, with the same arithmetic, but needs no
// sums. No two of its tracks may share a slot.
void BlendClipPose(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                   std::span<const float> mask, std::span<BonePose> pose);
// Lays on `pose` how far the clip has moved since its first frame. `mask` has a factor for each bone.
void AddClipMotion(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                   std::span<const float> mask, std::span<BonePose> pose);

// Blends `sums` into `pose` and empties them. Weights are not normalised: what they lack of 1 comes from
// `pose`.
void ResolveSums(std::span<PoseSum> sums, std::span<const float> mask, std::span<BonePose> pose);

// The same two over poses and sums that lie in groups of four slots, slot 4 * g + l in lane l of group g,
// with the same arithmetic in the same order, and so the same bits.

// How a clip's tracks 4 * g to 4 * g + 3 reach such a pose: all into the lanes of one group of slots, each
// track that has a bone in its own lane, or else one track after another.
struct TrackGroupBinding {
  int32_t target = -1;   // The group of slots, or -1 for one track after another.
  uint8_t has_bone = 0;  // Bit l for lane l if that lane reaches a bone of the target.
  bool has_all = false;  // All four do.

  // Set in the lanes that reach a bone.
  LaneMask BoneLanes() const {
    return LaneMask{has_bone & 1, has_bone >> 1 & 1, has_bone >> 2 & 1, has_bone >> 3 & 1} != 0;
  }
};
void BindTrackGroups(std::span<const int> slots, std::vector<TrackGroupBinding>& groups);
void AddClipLanes(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                  std::span<const TrackGroupBinding> groups, std::span<const PoseLanes> below,
                  std::span<SumLanes> sums);
// `mask` has a factor for each slot; slots past it are left as they are.
void ResolveLanes(std::span<SumLanes> sums, std::span<const float> mask, std::span<PoseLanes> pose);

// Whether each of a clip's groups of tracks either reaches the group of slots with its own index or reaches
// no slot at all, as BlendClipLanes asks.
bool ReachesOwnGroups(std::span<const int> slots, std::span<const TrackGroupBinding> groups);
struct ClipLanes {
  // `frames` of the time that it plays at.
  ClipLanes(const AnimationClip& clip, const AnimationClip::FramePair& frames, float weight,
            std::span<const TrackGroupBinding> groups)
      : before(clip.FrameMotion(frames.before)),
        after(clip.FrameMotion(frames.after)),
        scales_before(clip.FrameScales(frames.before)),
        scales_after(clip.FrameScales(frames.after)),
        blend(Broadcast(frames.blend)),
        weight(Broadcast(weight)),
        groups(groups) {}

  // Found once for all the groups.
  const MotionLanes *before, *after;
  const Vector3Of<Lanes>*scales_before, *scales_after;
  Lanes blend, weight;
  std::span<const TrackGroupBinding> groups;
};
// AddClipLanes for each clip in turn and then ResolveLanes, with the same arithmetic in the same order and
// so the same bits, but one group of slots at a time, through all the clips, so that no sum is stored. Each
// clip must reach its own groups.
void BlendClipLanes(std::span<const ClipLanes> clips, std::span<const float> mask, std::span<PoseLanes> pose);
// The same laid on `below` into `pose`, which must be as long, and not overlap it unless it is the same span.
void BlendClipLanes(std::span<const ClipLanes> clips, std::span<const float> mask,
                    std::span<const PoseLanes> below, std::span<PoseLanes> pose);
// The same laid on `below`, the groups of the pose given to `take` a few at a time as they are made, in
// order, from group `first` on, and not kept.
void BlendClipLanes(std::span<const ClipLanes> clips, std::span<const float> mask,
                    std::span<const PoseLanes> below,
                    FunctionRef<void(size_t first, std::span<const PoseLanes> groups)> take);

// The weight of one of several motions along a line: 1 at its own threshold and 0 at its neighbours'.
float ThresholdWeight(std::span<const float> thresholds, size_t index, float value);

// How far a state's normalised time has run past `exit_time` in this step; none if it did not cross it. An
// exit time of at most 1 is crossed in every loop.
std::optional<float> ExitTimeOvershoot(float exit_time, float previous, float current, bool backwards);

}  // namespace qx
