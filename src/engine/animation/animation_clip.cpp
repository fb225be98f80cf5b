/*
 * Checks a clip's keys and events, lays the keys out for sampling, and turns a time into the
 * frames to sample. SetKeys builds the grouped lanes from the plain keys, and FramesAt gives the
 * frame numbers and blend with which the sampling methods read them. Events are checked against
 * the length at the time they are set, so SetKeys or CopyKeys comes before SetEvents.
 */
#include "engine/animation/animation_clip.h"

#include "engine/base/text.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(AnimationClip, Asset) {}

// The owner pointer is not among the fields; SetEvents fills it in.
QX_TYPE(ClipEvent) {
  type.Field("time", &ClipEvent::time).Field("function", &ClipEvent::function);
  type.Field("text", &ClipEvent::text)
      .Field("integer", &ClipEvent::integer)
      .Field("number", &ClipEvent::number);
}

QX_TYPE(ClipCurve) { type.Field("parameter", &ClipCurve::parameter).Field("curve", &ClipCurve::curve); }

QX_TYPE(BoneMask, DataAsset) {
  type.Field("include", &BoneMask::include).Field("exclude", &BoneMask::exclude);
}

// Both checks come before any change, so a refused call leaves the clip as it was. Six keys for
// two bones make three frames, and `last_frame_` is then 2.
void AnimationClip::SetKeys(std::span<const std::string> bones, std::vector<BonePose> keys, float length) {
  if (!std::isfinite(length) || length < 0) throw Error("a clip cannot last {} seconds", length);
  if (bones.empty() ? !keys.empty() : keys.empty() || keys.size() % bones.size() != 0)
    throw Error("{} keys do not make whole frames of {} bones", keys.size(), bones.size());

  // With each rotation on the side of the one before, sampling needs no test for the shorter way.
  for (size_t i = bones.size(); i < keys.size(); ++i) {
    // A quaternion and its negative are the same rotation. Going forward in time, each key is
    // compared with one that is already settled.
    if (glm::dot(keys[i].rotation, keys[i - bones.size()].rotation) < 0) keys[i].rotation = -keys[i].rotation;
  }
  bones_.clear();
  for (const std::string& bone : bones) bones_.push_back(NameHash(bone));
  last_frame_ = bones.empty() ? 0 : static_cast<int>(keys.size() / bones.size()) - 1;
  keys_ = std::move(keys);
  length_ = length;

  const size_t groups = GroupCount(), frames = bones_.empty() ? 0 : keys_.size() / bones_.size();
  // With five bones, the second group holds track 4 in lane 0 and resting lanes in the other
  // three.
  const auto group_of = [&](size_t frame, size_t group) {
    PoseLanes lanes;
    for (int lane = 0; lane < 4; ++lane) {
      const size_t track = group * 4 + static_cast<size_t>(lane);
      SetLane(lanes, lane,
              track < bones_.size() ? PoseOfBone(keys_[frame * bones_.size() + track]) : kRestingLane);
    }
    return lanes;
  };
  motion_.clear();
  motion_.reserve(frames * groups);
  scales_.clear();
  scales_.reserve(frames * groups);
  for (size_t frame = 0; frame < frames; ++frame) {
    for (size_t group = 0; group < groups; ++group) {
      const PoseLanes lanes = group_of(frame, group);
      motion_.push_back({lanes.position, lanes.rotation});
      scales_.push_back(lanes.scale);
    }
  }
  // The same bits in every frame.
  scales_stay_ = frames > 1 && std::memcmp(scales_.data(), scales_.data() + groups,
                                           (frames - 1) * groups * sizeof(Vector3Of<Lanes>)) == 0;
  // Each frame was compared with the next, so equality carries through from the first, and that
  // one frame can serve for all.
  if (scales_stay_) scales_.resize(groups), scales_.shrink_to_fit();
}

// Events, curves and looping stay this clip's own.
void AnimationClip::CopyKeys(const AnimationClip& from) {
  bones_ = from.bones_;
  keys_ = from.keys_;
  motion_ = from.motion_;
  scales_ = from.scales_;
  scales_stay_ = from.scales_stay_;
  last_frame_ = from.last_frame_;
  length_ = from.length_;
}

void AnimationClip::SetEvents(std::vector<ClipEvent> events) {
  for (ClipEvent& event : events) {
    // Put this way round, the test also refuses a time that is not a number.
    if (!(event.time >= 0 && event.time <= length_))
      throw Error("an event at {} s lies outside the clip's {} s", event.time, length_);
    event.clip = this;
  }
  // Events at the same time keep the order they were given in.
  std::ranges::stable_sort(events, {}, &ClipEvent::time);
  events_ = std::move(events);
}

float AnimationClip::LocalTime(float seconds) const {
  if (length_ == 0 || !std::isfinite(seconds)) return 0;
  return loops ? Repeat(seconds, length_) : Clamp(seconds, 0, length_);
}

AnimationClip::FramePair AnimationClip::FramesAt(float seconds) const {
  // With five frames over 2 s, 0.8 s gives position 1.6: frames 1 and 2, blended by 0.6. At the
  // very end both are the last frame, so a loop is not blended back into its first.
  const float position = length_ > 0 ? LocalTime(seconds) / length_ * static_cast<float>(last_frame_) : 0;
  const int before = std::min(static_cast<int>(position), last_frame_);
  const int after = std::min(before + 1, last_frame_);
  return {static_cast<size_t>(before), static_cast<size_t>(after), position - static_cast<float>(before)};
}

}  // namespace qx
