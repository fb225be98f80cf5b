#include <glm/gtc/matrix_inverse.hpp>

#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/scene/scene_object.h"

// The world pose is worked out when it is read. If an object's is stale, so are those of all below it.
namespace qx {

void SceneObject::UpdateWorldPose() const {
  const Matrix4 local = Compose(local_position_, local_rotation_, local_scale_);
  if (parent_ && !parent_->scene_) {
    local_to_world_ = parent_->LocalToWorld() * local;
    rotation_ = parent_->rotation_ * local_rotation_;
  } else {
    local_to_world_ = local;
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
  // Animation writes every bone in every frame, and many keep still.
  if (position == local_position_ && rotation == local_rotation_ && scale == local_scale_) return;
  if (!Accepts(std::isfinite(SqrLength(position) + rotation.w + SqrLength(scale)), "pose")) return;
  local_position_ = position;
  local_rotation_ = rotation;
  local_scale_ = scale;
  MarkPoseStale();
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
