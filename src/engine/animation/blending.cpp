#include "engine/animation/blending.h"

namespace qx {
namespace {

// Clips agree with each other first: two that are both half a turn from the pose below must not cancel. So
// the first clip on a bone turns to the side of the pose below, and the others to the side of their sum.
void Accumulate(PoseSum& sum, const BonePose& key, float weight, const Quaternion& side) {
  sum.rotation += key.rotation * std::copysign(weight, glm::dot(key.rotation, side));
  sum.position += key.position * weight;
  sum.scale += key.scale * weight;
  sum.weight += weight;
}

void Resolve(const PoseSum& sum, float share, BonePose& bone) {
  const float rest = 1 - sum.weight * share;
  bone.position = bone.position * rest + sum.position * share;
  bone.scale = bone.scale * rest + sum.scale * share;
  bone.rotation = Normalized(bone.rotation * rest + sum.rotation * share);
}

}  // namespace

void AddClipPose(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                 std::span<const BonePose> below, std::span<PoseSum> sums) {
  const AnimationClip::FramePair frames = clip.FramesAt(time);
  for (size_t track = 0; track < slots.size(); ++track) {
    const int slot = slots[track];
    if (slot < 0) continue;
    PoseSum& sum = sums[slot];
    Accumulate(sum, clip.Between(frames, track), weight,
               sum.weight > 0 ? sum.rotation : below[slot].rotation);
  }
}

void BlendClipPose(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                   std::span<const float> mask, std::span<BonePose> pose) {
  const AnimationClip::FramePair frames = clip.FramesAt(time);
  for (size_t track = 0; track < slots.size(); ++track) {
    const int slot = slots[track];
    if (slot < 0 || mask[slot] == 0) continue;
    BonePose& bone = pose[slot];
    PoseSum sum;
    Accumulate(sum, clip.Between(frames, track), weight, bone.rotation);
    Resolve(sum, mask[slot], bone);
  }
}

void AddClipMotion(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                   std::span<const float> mask, std::span<BonePose> pose) {
  const AnimationClip::FramePair frames = clip.FramesAt(time);
  for (size_t track = 0; track < slots.size(); ++track) {
    const int slot = slots[track];
    if (slot < 0 || mask[slot] == 0) continue;
    const BonePose key = clip.Between(frames, track);
    const BonePose& first = clip.Keys()[track];
    const float share = weight * mask[slot];
    pose[slot].position += (key.position - first.position) * share;
    pose[slot].scale += (key.scale - first.scale) * share;
    pose[slot].rotation *= Lerp(kIdentity, Inverse(first.rotation) * key.rotation, share);
  }
}

void ResolveSums(std::span<PoseSum> sums, std::span<const float> mask, std::span<BonePose> pose) {
  for (size_t slot = 0; slot < sums.size(); ++slot) {
    if (sums[slot].weight == 0) continue;
    const PoseSum sum = std::exchange(sums[slot], {});
    if (mask[slot] != 0) Resolve(sum, mask[slot], pose[slot]);
  }
}

float ThresholdWeight(std::span<const float> thresholds, size_t index, float value) {
  const float own = thresholds[index];
  const bool above = value >= own;
  if (above ? index + 1 == thresholds.size() : index == 0) return 1;
  const float neighbour = thresholds[above ? index + 1 : index - 1];
  if (above ? value > neighbour : value < neighbour) return 0;
  return own == neighbour ? 1 : (value - neighbour) / (own - neighbour);
}

std::optional<float> ExitTimeOvershoot(float exit_time, float previous, float current, bool backwards) {
  const auto within_loop = [&](float loop) -> std::optional<float> {
    const float from = previous - loop, to = current - loop;
    const bool crossed =
        backwards ? to <= exit_time && exit_time < from : from < exit_time && exit_time <= to;
    return crossed ? std::optional(to - exit_time) : std::nullopt;
  };
  if (exit_time > 1) return within_loop(0);
  const std::optional<float> overshoot = within_loop(std::trunc(previous));
  return overshoot ? overshoot : within_loop(std::trunc(current));
}

}  // namespace qx
