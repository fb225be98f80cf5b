#pragma once

#include "engine/math/lanes.h"

// The arithmetic of sampling and blending, written once for one bone (F = float) and for four side by side
// (F = Lanes). Both do every operation in the same order, so both give the same bits.
namespace qx {

template <class F>
struct SumOf {
  Vector3Of<F> position, scale;
  QuaternionOf<F> rotation;
  F weight;
};

// Four bones' sums, one part of all four after another.
using SumLanes = SumOf<Lanes>;

template <class F>
Vector3Of<F> LerpOf(const Vector3Of<F>& a, const Vector3Of<F>& b, F t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
template <class F>
QuaternionOf<F> LerpOf(const QuaternionOf<F>& a, const QuaternionOf<F>& b, F t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
// Between two frames' poses, as a clip samples them.
template <class F>
[[gnu::always_inline]] inline PoseOf<F> SamplePose(const PoseOf<F>& a, const PoseOf<F>& b, F t) {
  return {LerpOf(a.position, b.position, t), LerpOf(a.rotation, b.rotation, t), LerpOf(a.scale, b.scale, t)};
}

template <class F>
F DotOf(const QuaternionOf<F>& a, const QuaternionOf<F>& b) {
  return (a.w * b.w + a.x * b.x) + (a.y * b.y + a.z * b.z);
}

// Clips agree with each other first: two that are both half a turn from the pose below must not cancel. So
// the first clip on a bone turns to the side of the pose below, and the others to the side of their sum.
template <class F>
[[gnu::always_inline]] inline void AccumulatePose(SumOf<F>& sum, const PoseOf<F>& key, F weight,
                                                  const QuaternionOf<F>& side) {
  const F turned = CopySign(weight, DotOf(key.rotation, side));
  sum.rotation = {sum.rotation.x + key.rotation.x * turned, sum.rotation.y + key.rotation.y * turned,
                  sum.rotation.z + key.rotation.z * turned, sum.rotation.w + key.rotation.w * turned};
  sum.position = {sum.position.x + key.position.x * weight, sum.position.y + key.position.y * weight,
                  sum.position.z + key.position.z * weight};
  sum.scale = {sum.scale.x + key.scale.x * weight, sum.scale.y + key.scale.y * weight,
               sum.scale.z + key.scale.z * weight};
  sum.weight = sum.weight + weight;
}

// What the sum lacks of a whole weight comes from the pose it is laid on. The turn comes out as blended, of
// any length: NormalisedTurn finishes it.
template <class F>
[[gnu::always_inline]] inline PoseOf<F> BlendPose(const SumOf<F>& sum, F share, const PoseOf<F>& bone) {
  const F rest = 1.0f - sum.weight * share;
  const auto blend = [&](F below, F summed) { return below * rest + summed * share; };
  return {
      {blend(bone.position.x, sum.position.x), blend(bone.position.y, sum.position.y),
       blend(bone.position.z, sum.position.z)},
      {blend(bone.rotation.x, sum.rotation.x), blend(bone.rotation.y, sum.rotation.y),
       blend(bone.rotation.z, sum.rotation.z), blend(bone.rotation.w, sum.rotation.w)},
      {blend(bone.scale.x, sum.scale.x), blend(bone.scale.y, sum.scale.y), blend(bone.scale.z, sum.scale.z)}};
}

// A rotation of no length is none.
template <class F>
[[gnu::always_inline]] inline QuaternionOf<F> NormalisedTurn(const QuaternionOf<F>& q) {
  const F length = Sqrt(DotOf(q, q));
  const auto none = length <= F{};
  const F inverse = 1.0f / length;
  return {Select(none, F{}, q.x * inverse), Select(none, F{}, q.y * inverse),
          Select(none, F{}, q.z * inverse), Select(none, F{} + 1.0f, q.w * inverse)};
}

template <class F>
[[gnu::always_inline]] inline PoseOf<F> ResolvePose(const SumOf<F>& sum, F share, const PoseOf<F>& bone) {
  PoseOf<F> pose = BlendPose(sum, share, bone);
  pose.rotation = NormalisedTurn(pose.rotation);
  return pose;
}

inline Vector3Of<Lanes> SelectOf(LaneMask mask, const Vector3Of<Lanes>& yes, const Vector3Of<Lanes>& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z)};
}
inline QuaternionOf<Lanes> SelectOf(LaneMask mask, const QuaternionOf<Lanes>& yes,
                                    const QuaternionOf<Lanes>& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z),
          Select(mask, yes.w, no.w)};
}
inline PoseLanes SelectOf(LaneMask mask, const PoseLanes& yes, const PoseLanes& no) {
  return {SelectOf(mask, yes.position, no.position), SelectOf(mask, yes.rotation, no.rotation),
          SelectOf(mask, yes.scale, no.scale)};
}
inline SumLanes SelectOf(LaneMask mask, const SumLanes& yes, const SumLanes& no) {
  return {SelectOf(mask, yes.position, no.position), SelectOf(mask, yes.scale, no.scale),
          SelectOf(mask, yes.rotation, no.rotation), Select(mask, yes.weight, no.weight)};
}

// One bone's lane of four, and back.
inline PoseOf<float> LaneOf(const PoseLanes& poses, int lane) {
  return {{poses.position.x[lane], poses.position.y[lane], poses.position.z[lane]},
          {poses.rotation.x[lane], poses.rotation.y[lane], poses.rotation.z[lane], poses.rotation.w[lane]},
          {poses.scale.x[lane], poses.scale.y[lane], poses.scale.z[lane]}};
}
inline void SetLane(PoseLanes& poses, int lane, const PoseOf<float>& pose) {
  poses.position.x[lane] = pose.position.x, poses.position.y[lane] = pose.position.y;
  poses.position.z[lane] = pose.position.z;
  poses.rotation.x[lane] = pose.rotation.x, poses.rotation.y[lane] = pose.rotation.y;
  poses.rotation.z[lane] = pose.rotation.z, poses.rotation.w[lane] = pose.rotation.w;
  poses.scale.x[lane] = pose.scale.x, poses.scale.y[lane] = pose.scale.y, poses.scale.z[lane] = pose.scale.z;
}
inline SumOf<float> LaneOf(const SumLanes& sums, int lane) {
  return {{sums.position.x[lane], sums.position.y[lane], sums.position.z[lane]},
          {sums.scale.x[lane], sums.scale.y[lane], sums.scale.z[lane]},
          {sums.rotation.x[lane], sums.rotation.y[lane], sums.rotation.z[lane], sums.rotation.w[lane]},
          sums.weight[lane]};
}
inline void SetLane(SumLanes& sums, int lane, const SumOf<float>& sum) {
  sums.position.x[lane] = sum.position.x, sums.position.y[lane] = sum.position.y;
  sums.position.z[lane] = sum.position.z;
  sums.scale.x[lane] = sum.scale.x, sums.scale.y[lane] = sum.scale.y, sums.scale.z[lane] = sum.scale.z;
  sums.rotation.x[lane] = sum.rotation.x, sums.rotation.y[lane] = sum.rotation.y;
  sums.rotation.z[lane] = sum.rotation.z, sums.rotation.w[lane] = sum.rotation.w;
  sums.weight[lane] = sum.weight;
}

// Where neither a bone nor a sum is.
inline const PoseOf<float> kRestingLane{{0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}};

}  // namespace qx
