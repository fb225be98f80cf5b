#include <glm/gtc/matrix_inverse.hpp>

#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/math/lanes.h"
#include "engine/scene/scene_object.h"

// The world pose is worked out when it is read. If an object's is stale, so are those of all below it.
namespace qx {

namespace {

constexpr LaneMask kLane3{0, 0, 0, -1};

// The columns of Compose(position, rotation, scale), with the same operations in the same order.
void ComposeColumns(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                    Lanes (&columns)[4]) {
  const Lanes q = LoadLanes(&rotation.x);                                // x, y, z, w
  const Lanes squares = q * q;                                           // xx, yy, zz
  const Lanes mixed = Shuffle<0, 1, 0, 3>(q) * Shuffle<1, 2, 2, 3>(q);   // xy, yz, xz
  const Lanes turned = Shuffle<3, 3, 3, 3>(q) * Shuffle<2, 0, 1, 3>(q);  // wz, wx, wy
  // The diagonal is 1 - 2 * (yy + zz), 1 - 2 * (xx + zz), 1 - 2 * (xx + yy); the rest 2 * (a ± b).
  const Lanes diagonal = 1.0f - 2.0f * (Shuffle<1, 0, 0, 3>(squares) + Shuffle<2, 2, 1, 3>(squares));
  const Lanes plus = 2.0f * (mixed + turned), minus = 2.0f * (mixed - turned);
  const auto sized = [](Lanes column, float size) { return Select(kLane3, Lanes{}, column * size); };
  columns[0] =
      sized(__builtin_shufflevector(diagonal, __builtin_shufflevector(plus, minus, 0, 6, 0, 6), 0, 4, 5, 3),
            scale.x);
  columns[1] =
      sized(__builtin_shufflevector(__builtin_shufflevector(minus, plus, 0, 5, 0, 5), diagonal, 0, 5, 1, 3),
            scale.y);
  columns[2] =
      sized(__builtin_shufflevector(__builtin_shufflevector(plus, minus, 2, 5, 2, 5), diagonal, 0, 1, 6, 3),
            scale.z);
  columns[3] = Lanes{position.x, position.y, position.z, 1};
}

// parent * child, as a Quaternion multiplies, term by term in the same order.
Lanes Turn(Lanes p, Lanes q) {
  const Lanes first = Shuffle<3, 3, 3, 3>(p) * q;
  const Lanes second = FlipSigns(Shuffle<0, 1, 2, 0>(p) * Shuffle<3, 3, 3, 0>(q), kLane3);
  const Lanes third = FlipSigns(Shuffle<1, 2, 0, 1>(p) * Shuffle<2, 0, 1, 1>(q), kLane3);
  return ((first + second) + third) - Shuffle<2, 0, 1, 2>(p) * Shuffle<1, 2, 0, 2>(q);
}

}  // namespace

// Four lanes at a time, a column or a quaternion each, to the bits of the Matrix4 and Quaternion products.
void SceneObject::UpdateWorldPose() const {
  Lanes local[4];
  ComposeColumns(local_position_, local_rotation_, local_scale_, local);
  if (parent_ && !parent_->scene_) {
    const Matrix4& above = parent_->LocalToWorld();
    const Lanes a0 = LoadLanes(&above[0].x), a1 = LoadLanes(&above[1].x), a2 = LoadLanes(&above[2].x),
                a3 = LoadLanes(&above[3].x);
    const auto times = [&](Lanes b) {
      return ((a0 * Shuffle<0, 0, 0, 0>(b) + a1 * Shuffle<1, 1, 1, 1>(b)) + a2 * Shuffle<2, 2, 2, 2>(b)) +
             a3 * Shuffle<3, 3, 3, 3>(b);
    };
    StoreLanes(times(local[0]), &local_to_world_[0].x);
    StoreLanes(times(local[1]), &local_to_world_[1].x);
    StoreLanes(times(local[2]), &local_to_world_[2].x);
    // Its last lane is 1, and a3 * 1 is a3 to the bit.
    const Lanes b = local[3];
    StoreLanes(
        ((a0 * Shuffle<0, 0, 0, 0>(b) + a1 * Shuffle<1, 1, 1, 1>(b)) + a2 * Shuffle<2, 2, 2, 2>(b)) + a3,
        &local_to_world_[3].x);
    StoreLanes(Turn(LoadLanes(&parent_->rotation_.x), LoadLanes(&local_rotation_.x)), &rotation_.x);
  } else {
    for (int j = 0; j < 4; ++j) StoreLanes(local[j], &local_to_world_[j].x);
    rotation_ = local_rotation_;
  }
  pose_is_stale_ = false;
}

void SceneObject::MarkPoseStale() {
  if (std::exchange(pose_is_stale_, true)) return;
  if (pose_is_watched_) {
    for (size_t i = 0; i < pose_watchers_.size(); ++i) pose_watchers_[i]->OnPoseChanged();
  }
  // The children lie apart on the heap: ask for all of them at once, so that their misses overlap instead of
  // each waiting for the one before.
  for (SceneObject* child : children_) Prefetch(child);
  for (SceneObject* child : children_) child->MarkPoseStale();
}

void SceneObject::ListPoseWatcher(Component& component, bool watches) {
  if (watches) {
    pose_watchers_.push_back(&component);
  } else {
    std::erase(pose_watchers_, &component);
  }
  pose_is_watched_ = !pose_watchers_.empty();
}

// One NaN would spread through physics and drawing, far from whoever made it.
bool SceneObject::Accepts(bool finite, const char* what) const {
  if (!finite) Log::Error("\"{}\" was given a {} that is not finite", FullPath(), what);
  return finite;
}

void SceneObject::SetLocalPosition(const Vector3& position) {
  if (position == local_position_ || !Accepts(IsFinite(position), "position")) return;
  local_position_ = position;
  MarkPoseStale();
}

void SceneObject::SetLocalRotation(const Quaternion& rotation) {
  if (rotation == local_rotation_ || !Accepts(std::isfinite(glm::dot(rotation, rotation)), "rotation"))
    return;
  local_rotation_ = Normalized(rotation);
  MarkPoseStale();
}

void SceneObject::SetLocalScale(const Vector3& scale) {
  if (scale == local_scale_ || !Accepts(IsFinite(scale), "scale")) return;
  local_scale_ = scale;
  MarkPoseStale();
}

void SceneObject::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  if (WriteLocalPose(position, rotation, scale)) MarkPoseStale();
}

bool SceneObject::WriteLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // Animation writes every bone in every frame, and many keep still.
  if (position == local_position_ && rotation == local_rotation_ && scale == local_scale_) return false;
  if (!std::isfinite(SqrLength(position) + rotation.w + SqrLength(scale))) return Accepts(false, "pose");
  local_position_ = position;
  local_rotation_ = rotation;
  local_scale_ = scale;
  return true;
}

Matrix4 SceneObject::WorldToLocal() const { return glm::affineInverse(LocalToWorld()); }

Vector3 SceneObject::LossyScale() const {
  if (!Parent()) return local_scale_;
  const Matrix4& world = LocalToWorld();
  const glm::mat3 axes = glm::mat3_cast(rotation_);
  return {Dot(Vector3(world[0]), axes[0]), Dot(Vector3(world[1]), axes[1]), Dot(Vector3(world[2]), axes[2])};
}

void SceneObject::SetPosition(const Vector3& position) {
  SetLocalPosition(Parent() ? parent_->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(Parent() ? Inverse(parent_->Rotation()) * rotation : rotation);
}

void SceneObject::LookAt(const Vector3& target, const Vector3& up) {
  if (!Approximately(target, Position())) SetRotation(LookRotation(target - Position(), up));
}

void SceneObject::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = AngleAxis(degrees, axis);
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

// Undoes one level at a time. Far from the origin that is more exact than an inverted matrix, and a scale of
// zero gives 0 instead of NaN.
Vector3 SceneObject::InverseTransformPoint(const Vector3& point) const {
  const Vector3 in_parent = Parent() ? parent_->InverseTransformPoint(point) : point;
  const Vector3 scaled = Inverse(local_rotation_) * (in_parent - local_position_);
  return glm::mix(scaled / local_scale_, kZero, glm::equal(local_scale_, kZero));
}

}  // namespace qx
