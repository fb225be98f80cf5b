/*
 * Mixes sampled clip keys into bone poses, and works out blend weights and exit time crossings.
 * The layered route has two steps: AddClipPose or AddClipLanes gathers weighted keys in sums that
 * the caller holds, then ResolveSums or ResolveLanes lays them on the pose through the mask and
 * empties them for the next use. The lane versions take four bones at a time, led by the bindings
 * that BindTrackGroups makes. BlendClipLanes does both steps in one pass without outside sums, for
 * clips that pass ReachesOwnGroups. BlendClipPose and AddClipMotion change the pose directly.
 */
#include "engine/animation/blending.h"

namespace qx {
namespace {

// Lets the one-bone route run the same AccumulatePose and ResolvePose templates as the lanes, so
// that both follow the same arithmetic.
SumOf<float> SumOfSum(const PoseSum& sum) {
  return {{sum.position.x, sum.position.y, sum.position.z},
          {sum.scale.x, sum.scale.y, sum.scale.z},
          {sum.rotation.x, sum.rotation.y, sum.rotation.z, sum.rotation.w},
          sum.weight};
}

QuaternionOf<float> QuaternionOfRotation(const Quaternion& rotation) {
  return {rotation.x, rotation.y, rotation.z, rotation.w};
}

// A quaternion and its negative are the same turn, but added together they cancel out. `side` is
// the turn whose sign the key is matched to before it is added.
void Accumulate(PoseSum& sum, const BonePose& key, float weight, const Quaternion& side) {
  SumOf<float> added = SumOfSum(sum);
  AccumulatePose(added, PoseOfBone(key), weight, QuaternionOfRotation(side));
  // The rotation is written back with w first, while QuaternionOf is filled with x first above;
  // mixing up the two orders would still compile.
  sum = {{added.position.x, added.position.y, added.position.z},
         {added.scale.x, added.scale.y, added.scale.z},
         {added.rotation.w, added.rotation.x, added.rotation.y, added.rotation.z},
         added.weight};
}

void Resolve(const PoseSum& sum, float share, BonePose& bone) {
  bone = BoneOfPose(ResolvePose(SumOfSum(sum), share, PoseOfBone(bone)));
}

// The factors of a group's four slots; none past the end.
Lanes FactorsOf(std::span<const float> mask, size_t group) {
  const size_t first = group * 4;
  // A mask of 6 factors has no full second group: for group 1, lanes 0 and 1 get factors 4 and 5,
  // and the other two stay 0, which counts as masked out.
  if (first + 4 <= mask.size()) return LoadLanes(&mask[first]);
  Lanes factors{};
  for (size_t slot = first; slot < mask.size(); ++slot) factors[slot - first] = mask[slot];
  return factors;
}

}  // namespace

// Needs sums that are empty or hold earlier clips of the same blend. The pose is not changed until
// ResolveSums runs, so `below` stays the same reference for each clip added.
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

// With a single clip no sums need to outlive the bone: each is gathered and resolved on the spot.
// Bones with factor 0 are skipped before their keys are sampled.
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

// Lays on the clip's change since its first keys, not its pose, so a clip at its first frame adds
// nothing. With first x 1, key x 3, weight 0.5 and factor 0.5, the share is 0.25 and the bone
// moves by 0.5.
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
    // Inverse(first) * key is the turn that leads from the first key to this one. Multiplied on
    // the right, it acts in the bone's own frame, and the Lerp from identity scales it by the
    // share.
    pose[slot].rotation *= Lerp(kIdentity, Inverse(first.rotation) * key.rotation, share);
  }
}

void ResolveSums(std::span<PoseSum> sums, std::span<const float> mask, std::span<BonePose> pose) {
  for (size_t slot = 0; slot < sums.size(); ++slot) {
    if (sums[slot].weight == 0) continue;
    // The sum is emptied even where the mask then drops it; otherwise its weight would leak into
    // the next blend that uses these sums.
    const PoseSum sum = std::exchange(sums[slot], {});
    if (mask[slot] != 0) Resolve(sum, mask[slot], pose[slot]);
  }
}

// Slots {4, 5, -1, 7} give target 1 with bone bits 1011, so has_all is false. Slots {4, 6, 5, 7}
// share a group too, but lane 1 reaches slot 6 instead of 5, so they are not straight.
void BindTrackGroups(std::span<const int> slots, std::vector<TrackGroupBinding>& groups) {
  groups.clear();
  for (size_t first = 0; first < slots.size(); first += 4) {
    TrackGroupBinding& group = groups.emplace_back();
    bool straight = true;
    for (size_t track = first; track < std::min(first + 4, slots.size()); ++track) {
      const int slot = slots[track], lane = static_cast<int>(track - first);
      if (slot < 0) continue;
      if (group.target < 0) group.target = slot / 4;
      straight &= slot == group.target * 4 + lane;
      group.has_bone |= static_cast<uint8_t>(1 << lane);
    }
    // The reset leaves the target negative, which sends AddClipLanes to AddTracksOneByOne. A group
    // without bones ends up there as well, and each of its tracks is skipped.
    if (!straight) group = {};
    group.has_all = group.has_bone == 0xF;
  }
}

namespace {

// Tracks that reach their slots out of order, or two of them one slot, go one after another, as they lie in
// the clip.
[[gnu::noinline]] void AddTracksOneByOne(const PoseLanes& key, float weight, std::span<const int> slots,
                                         size_t group, std::span<const PoseLanes> below,
                                         std::span<SumLanes> sums) {
  // Each sum is written back before the next track is read, so two tracks on one slot both count.
  // Slot 6 lies in lane 2 of sums[1].
  for (size_t track = group * 4; track < std::min(group * 4 + 4, slots.size()); ++track) {
    const int slot = slots[track];
    if (slot < 0) continue;
    const int lane = slot % 4;
    SumOf<float> sum = LaneOf(sums[slot / 4], lane);
    const QuaternionOf<float> side = sum.weight > 0 ? sum.rotation : LaneOf(below[slot / 4], lane).rotation;
    AccumulatePose(sum, LaneOf(key, static_cast<int>(track % 4)), weight, side);
    SetLane(sums[slot / 4], lane, sum);
  }
}

// The turn that a clip's rotations are turned to the side of: the sum's where it has weight, else the pose
// below. Most often no lane or every lane has weight, and then one test stands for four choices.
QuaternionOf<Lanes> SideOf(bool summed, const SumLanes& sum, const QuaternionOf<Lanes>& below) {
  // Before the first clip every weight is 0.
  if (!summed) return below;
  const LaneMask weighted = sum.weight > 0;
  return AllLanes(weighted) ? sum.rotation : SelectOf(weighted, sum.rotation, below);
}

}  // namespace

void AddClipLanes(const AnimationClip& clip, float time, float weight, std::span<const int> slots,
                  std::span<const TrackGroupBinding> groups, std::span<const PoseLanes> below,
                  std::span<SumLanes> sums) {
  const AnimationClip::FramePair frames = clip.FramesAt(time);
  const Lanes weights = Broadcast(weight);
  for (size_t group = 0; group < groups.size(); ++group) {
    const PoseLanes key = clip.SampleGroup(frames, group);
    const TrackGroupBinding& binding = groups[group];
    if (binding.target < 0) {
      AddTracksOneByOne(key, weight, slots, group, below, sums);
      continue;
    }
    SumLanes& sum = sums[binding.target];
    const QuaternionOf<Lanes> side = SelectOf(sum.weight > 0, sum.rotation, below[binding.target].rotation);
    if (binding.has_all) {
      AccumulatePose(sum, key, weights, side);
    } else {
      // A lane whose track has no bone must keep its old sum, weight included. Added weight there
      // would make ResolveLanes overwrite a bone that this clip does not move.
      SumLanes added = sum;
      AccumulatePose(added, key, weights, side);
      sum = SelectOf(binding.BoneLanes(), added, sum);
    }
  }
}

void ResolveLanes(std::span<SumLanes> sums, std::span<const float> mask, std::span<PoseLanes> pose) {
  for (size_t group = 0; group < sums.size(); ++group) {
    SumLanes& sum = sums[group];
    const Lanes factors = FactorsOf(mask, group);
    // Lanes with no weight or with factor 0 keep the pose they had; what ResolvePose makes of them
    // is thrown away by the SelectOf below.
    const LaneMask applies = (sum.weight != 0) & (factors != 0);
    if (AllLanes(applies)) {
      pose[group] = ResolvePose(sum, factors, pose[group]);
    } else if (AnyLane(applies)) {
      pose[group] = SelectOf(applies, ResolvePose(sum, factors, pose[group]), pose[group]);
    }
    sum = SumLanes();
  }
}

// BlendClipLanes passes over a group whose target is not its own index, so a clip that fails this
// test would lose tracks there. Tracks 0 to 3 bound to slots 4 to 7 fail, as group 0 has target 1;
// a group with no bones at all passes.
bool ReachesOwnGroups(std::span<const int> slots, std::span<const TrackGroupBinding> groups) {
  for (size_t group = 0; group < groups.size(); ++group) {
    if (groups[group].target == static_cast<int>(group)) continue;
    for (size_t track = group * 4; track < std::min(group * 4 + 4, slots.size()); ++track) {
      if (slots[track] >= 0) return false;
    }
  }
  return true;
}

void BlendClipLanes(std::span<const ClipLanes> clips, std::span<const float> mask,
                    std::span<PoseLanes> pose) {
  BlendClipLanes(clips, mask, pose, pose);
}

namespace {

// BlendClipLanes over `below.size()` groups, each group made in `out.Group(group)` and given up by `out.Done`
// once a run of them is made.
template <size_t kRun, class Out>
[[gnu::always_inline]] inline void BlendRuns(std::span<const ClipLanes> clips, std::span<const float> mask,
                                             std::span<const PoseLanes> below, bool apart, Out& out) {
  // Carried from the first pass over a run to the second. A group in which no lane applies leaves
  // its turn unset, and the second pass does not read it.
  QuaternionOf<Lanes> turns[kRun];
  LaneMask applied[kRun];
  for (size_t first = 0; first < below.size(); first += kRun) {
    const size_t run = std::min(kRun, below.size() - first);
    for (size_t group = first; group < first + run; ++group) {
      SumLanes sum{};
      bool summed = false;
      for (const ClipLanes& clip : clips) {
        // A clip may have fewer groups than the pose; those past its end get nothing from it.
        if (group >= clip.groups.size() || clip.groups[group].target != static_cast<int>(group)) continue;
        const TrackGroupBinding& binding = clip.groups[group];
        const PoseLanes key = {LerpOf(clip.before[group].position, clip.after[group].position, clip.blend),
                               LerpOf(clip.before[group].rotation, clip.after[group].rotation, clip.blend),
                               LerpOf(clip.scales_before[group], clip.scales_after[group], clip.blend)};
        const QuaternionOf<Lanes> side = SideOf(std::exchange(summed, true), sum, below[group].rotation);
        if (binding.has_all) {
          AccumulatePose(sum, key, clip.weight, side);
        } else {
          SumLanes added = sum;
          AccumulatePose(added, key, clip.weight, side);
          sum = SelectOf(binding.BoneLanes(), added, sum);
        }
      }
      const Lanes factors = FactorsOf(mask, group);
      const LaneMask applies = applied[group - first] = (sum.weight != 0) & (factors != 0);
      // Places and sizes now; the turns are laid on once the run's are normalised.
      if (AllLanes(applies)) {
        const PoseLanes blended = BlendPose(sum, factors, below[group]);
        out.Group(group).position = blended.position, out.Group(group).scale = blended.scale;
        turns[group - first] = blended.rotation;
      } else if (AnyLane(applies)) {
        const PoseLanes blended = BlendPose(sum, factors, below[group]);
        out.Group(group).position = SelectOf(applies, blended.position, below[group].position);
        out.Group(group).scale = SelectOf(applies, blended.scale, below[group].scale);
        turns[group - first] = blended.rotation;
      } else if (apart) {
        // Blending in place, the group already holds the right pose. In a separate output it would
        // hold something stale, so it is copied.
        out.Group(group) = below[group];
      }
    }
    for (size_t group = first; group < first + run; ++group) {
      const LaneMask applies = applied[group - first];
      if (AllLanes(applies)) {
        out.Group(group).rotation = NormalisedTurn(turns[group - first]);
      } else if (AnyLane(applies)) {
        // In place, `below` is the output itself, but its rotation is still the old one here,
        // because the first pass wrote only position and scale.
        out.Group(group).rotation =
            SelectOf(applies, NormalisedTurn(turns[group - first]), below[group].rotation);
      }
    }
    out.Done(first, run);
  }
}

}  // namespace

void BlendClipLanes(std::span<const ClipLanes> clips, std::span<const float> mask,
                    std::span<const PoseLanes> below, std::span<PoseLanes> pose) {
  struct {
    PoseLanes& Group(size_t group) { return pose[group]; }
    void Done(size_t, size_t) {}
    std::span<PoseLanes> pose;
  } out{pose};
  // A turn is normalised through a square root and a division, which take long and which the next group's
  // sums would wait behind. So a run of groups is blended first, with their turns kept aside, and then their
  // turns are normalised one after another, so that those waits overlap.
  BlendRuns<16>(clips, mask, below, below.data() != pose.data(), out);
}

void BlendClipLanes(std::span<const ClipLanes> clips, std::span<const float> mask,
                    std::span<const PoseLanes> below,
                    FunctionRef<void(size_t first, std::span<const PoseLanes> groups)> take) {
  // Runs short enough that their groups stay in the cache until they are taken, with the writing of the
  // groups between their turns' waits.
  constexpr size_t kRun = 4;
  struct {
    PoseLanes& Group(size_t group) { return made[group % kRun]; }
    // The span points into `made`, which the next run overwrites, so `take` must finish with it
    // before returning. Ten groups arrive as runs of 4, 4 and 2, with `first` 0, 4 and 8.
    void Done(size_t first, size_t run) { take(first, std::span<const PoseLanes>(made, run)); }
    FunctionRef<void(size_t, std::span<const PoseLanes>)> take;
    PoseLanes made[kRun];
  } out{take};
  BlendRuns<kRun>(clips, mask, below, true, out);
}

// Thresholds must ascend. For {0, 1, 3} and value 2, index 1 gets (2 - 3) / (1 - 3) = 0.5, index 2
// gets (2 - 1) / (3 - 1) = 0.5 and index 0 gets 0. Beyond either end, the end threshold gets 1.
float ThresholdWeight(std::span<const float> thresholds, size_t index, float value) {
  const float own = thresholds[index];
  const bool above = value >= own;
  if (above ? index + 1 == thresholds.size() : index == 0) return 1;
  const float neighbour = thresholds[above ? index + 1 : index - 1];
  if (above ? value > neighbour : value < neighbour) return 0;
  // Equal thresholds come this far only when the value equals them too, and the division would be
  // 0 / 0.
  return own == neighbour ? 1 : (value - neighbour) / (own - neighbour);
}

// Tells how far past the exit time the step ended, negative when playing backwards, or nothing if
// it was not crossed. The start of the step is excluded and its end included, so landing exactly
// on the exit time counts once and not again in the next step.
std::optional<float> ExitTimeOvershoot(float exit_time, float previous, float current, bool backwards) {
  const auto within_loop = [&](float loop) -> std::optional<float> {
    const float from = previous - loop, to = current - loop;
    const bool crossed =
        backwards ? to <= exit_time && exit_time < from : from < exit_time && exit_time <= to;
    return crossed ? std::optional(to - exit_time) : std::nullopt;
  };
  // An exit time above 1 is a fixed point, crossed without regard to loops; others recur in each
  // loop.
  if (exit_time > 1) return within_loop(0);
  const std::optional<float> overshoot = within_loop(std::trunc(previous));
  // The loop where the step began is tried first, then the one where it ended. With exit time 0.1
  // and a step from 1.8 to 2.2, loop 1 gives nothing, while loop 2 sees -0.2 to 0.2 and returns
  // 0.1.
  return overshoot ? overshoot : within_loop(std::trunc(current));
}

}  // namespace qx
