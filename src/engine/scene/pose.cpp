#include <glm/gtc/matrix_inverse.hpp>

#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/math/lanes.h"
#include "engine/scene/scene_object.h"

// The world pose is worked out when it is read. If an object's is stale, so are those of all below it.
namespace qx {

namespace {

constexpr LaneMask kLane3{0, 0, 0, -1};

// The first three columns of Compose(rotation, scale), with the same operations in the same order.
void ComposeColumns(const Quaternion& rotation, const Vector3& scale, Lanes (&columns)[4]) {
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
}

// The columns of Compose for four poses side by side, a pose in each lane: mat3_cast's operations in its
// order, and the scale after them.
struct BasisLanes {
  Lanes columns[3][3];  // By column and row.
};
BasisLanes ComposeLanes(const QuaternionOf<Lanes>& q, const Vector3Of<Lanes>& scale) {
  const Lanes xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const Lanes xz = q.x * q.z, xy = q.x * q.y, yz = q.y * q.z;
  const Lanes wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {
      {{(1.0f - 2.0f * (yy + zz)) * scale.x, (2.0f * (xy + wz)) * scale.x, (2.0f * (xz - wy)) * scale.x},
       {(2.0f * (xy - wz)) * scale.y, (1.0f - 2.0f * (xx + zz)) * scale.y, (2.0f * (yz + wx)) * scale.y},
       {(2.0f * (xz + wy)) * scale.z, (2.0f * (yz - wx)) * scale.z, (1.0f - 2.0f * (xx + yy)) * scale.z}}};
}

// Lane l of a, b, c and d, in that order, into rows[l].
void Transpose(Lanes a, Lanes b, Lanes c, Lanes d, Lanes (&rows)[4]) {
  const Lanes ab_low = __builtin_shufflevector(a, b, 0, 4, 1, 5),
              cd_low = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const Lanes ab_high = __builtin_shufflevector(a, b, 2, 6, 3, 7),
              cd_high = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  rows[0] = __builtin_shufflevector(ab_low, cd_low, 0, 1, 4, 5);
  rows[1] = __builtin_shufflevector(ab_low, cd_low, 2, 3, 6, 7);
  rows[2] = __builtin_shufflevector(ab_high, cd_high, 0, 1, 4, 5);
  rows[3] = __builtin_shufflevector(ab_high, cd_high, 2, 3, 6, 7);
}

// What a pose must pass to be taken, for one or for four side by side: finite unless some part is not.
template <class F>
F FiniteIfTaken(const Vector3Of<F>& position, F w, const Vector3Of<F>& scale) {
  const auto square = [](const Vector3Of<F>& v) { return (v.x * v.x + v.y * v.y) + v.z * v.z; };
  return (square(position) + w) + square(scale);
}

// parent * child, as a Quaternion multiplies, term by term in the same order.
Lanes Turn(Lanes p, Lanes q) {
  const Lanes first = Shuffle<3, 3, 3, 3>(p) * q;
  const Lanes second = FlipSigns(Shuffle<0, 1, 2, 0>(p) * Shuffle<3, 3, 3, 0>(q), kLane3);
  const Lanes third = FlipSigns(Shuffle<1, 2, 0, 1>(p) * Shuffle<2, 0, 1, 1>(q), kLane3);
  return ((first + second) + third) - Shuffle<2, 0, 1, 2>(p) * Shuffle<1, 2, 0, 2>(q);
}

struct ColumnLanes {
  explicit ColumnLanes(const Matrix4& m)
      : a0(LoadLanes(&m[0].x)), a1(LoadLanes(&m[1].x)), a2(LoadLanes(&m[2].x)), a3(LoadLanes(&m[3].x)) {}

  // Of one of the first three columns, whose last term `none` is a3 * 0.
  Lanes TimesColumn(Lanes b, Lanes none) const {
    return ((a0 * Shuffle<0, 0, 0, 0>(b) + a1 * Shuffle<1, 1, 1, 1>(b)) + a2 * Shuffle<2, 2, 2, 2>(b)) + none;
  }
  // Of a place, whose last lane would be 1, and a3 * 1 is a3 to the bit.
  Lanes TimesPlace(Lanes b) const {
    return ((a0 * Shuffle<0, 0, 0, 0>(b) + a1 * Shuffle<1, 1, 1, 1>(b)) + a2 * Shuffle<2, 2, 2, 2>(b)) + a3;
  }

  Lanes a0, a1, a2, a3;
};

}  // namespace

// Four lanes at a time, a column or a quaternion each, to the bits of the Matrix4 and Quaternion products.
void SceneObject::UpdateWorldPose() const {
  // Even on top of a scene, where the parent holds no pose, so that what a mark of it reaches stays the same.
  if (parent_) parent_->child_may_be_whole_ = true;
  if (std::exchange(only_place_is_stale_, false)) {
    // The turn and scale are the same numbers through the same sums as before, so they keep their bits.
    const Lanes place = LoadLanes(&local_.position.x);
    if (parent_ && !parent_->holds_scene_) {
      StoreLanes(ColumnLanes(parent_->LocalToWorld()).TimesPlace(place), &local_to_world_[3].x);
    } else {
      StoreLanes(Select(kLane3, Broadcast(1), place), &local_to_world_[3].x);
    }
    pose_is_stale_ = false;
    return;
  }
  Lanes local[4];
  if (std::exchange(world_holds_local_, false)) {
    for (int j = 0; j < 3; ++j) local[j] = LoadLanes(&local_to_world_[j].x);
  } else {
    ComposeColumns(local_.rotation, local_.scale, local);
  }
  // The place and, in the last lane, the first number of the turn, which only the top of a tree replaces.
  local[3] = LoadLanes(&local_.position.x);
  if (parent_ && !parent_->holds_scene_) {
    const ColumnLanes above(parent_->LocalToWorld());
    // The last lane of each of the first three columns is 0, so their last term is the same product for all
    // three.
    const Lanes none = above.a3 * Lanes{};
    StoreLanes(above.TimesColumn(local[0], none), &local_to_world_[0].x);
    StoreLanes(above.TimesColumn(local[1], none), &local_to_world_[1].x);
    StoreLanes(above.TimesColumn(local[2], none), &local_to_world_[2].x);
    StoreLanes(above.TimesPlace(local[3]), &local_to_world_[3].x);
    // Made from the parent's and its own, neither of which can change without marking this pose stale, so
    // it has the same bits whenever it is made.
    rotation_is_stale_ = true;
  } else {
    local[3] = Select(kLane3, Broadcast(1), local[3]);
    for (int j = 0; j < 4; ++j) StoreLanes(local[j], &local_to_world_[j].x);
    rotation_ = local_.rotation;
    rotation_is_stale_ = false;
  }
  pose_is_stale_ = false;
}

void SceneObject::UpdateWorldRotation() const {
  if (parent_ && !parent_->holds_scene_) {
    StoreLanes(Turn(LoadLanes(&parent_->WorldRotation().x), LoadLanes(&local_.rotation.x)), &rotation_.x);
  } else {
    rotation_ = local_.rotation;
  }
  rotation_is_stale_ = false;
}

void SceneObject::MarkPoseStale() {
  // Depth first, in the order of the children. The last child is marked in this same loop, so that a chain
  // of bones costs no call for each link.
  for (SceneObject* object = this;;) {
    object->only_place_is_stale_ = false;
    if (std::exchange(object->pose_is_stale_, true)) return;
    if (object->pose_is_watched_) {
      for (size_t i = 0; i < object->pose_watchers_.size(); ++i) object->pose_watchers_[i]->OnPoseChanged();
    }
    // No child's world pose has been worked out since the last walk of them, so each is stale and has no
    // place of its own marked stale alone: a walk would only find them marked. That holds while watchers only
    // take notes, as they must, and change no pose from inside a mark.
    if (!object->child_may_be_whole_) return;
    object->child_may_be_whole_ = false;
    // A lone child is reached without reading the list, which lies in a line of its own.
    if (object->lone_child_) {
      object = object->lone_child_;
      continue;
    }
    const PoolVector<SceneObject*>& children = object->children_;
    SceneObject* const* const first = children.data();
    SceneObject* const* const last = first + children.size();
    if (first == last) return;
    // The children lie apart on the heap: ask for all of them at once, so that their misses overlap instead
    // of each waiting for the one before.
    for (SceneObject* const* child = first; child != last; ++child) Prefetch(*child);
    for (SceneObject* const* child = first; child != last - 1; ++child) (*child)->MarkPoseStale();
    object = last[-1];
  }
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
  if (position == local_.position || !Accepts(IsFinite(position), "position")) return;
  // Units and controllers move far more often than they turn, and a place is a quarter of the world pose. The
  // turn and scale worked out last still hold if the pose was whole, and its columns are not those of a local
  // matrix written ahead of its mark.
  const bool turn_holds = !pose_is_stale_ && !world_holds_local_;
  local_.position = position;
  world_holds_local_ = false;
  MarkPoseStale();
  only_place_is_stale_ = turn_holds;
}

void SceneObject::SetLocalRotation(const Quaternion& rotation) {
  if (rotation == local_.rotation || !Accepts(std::isfinite(glm::dot(rotation, rotation)), "rotation"))
    return;
  local_.rotation = Normalized(rotation);
  world_holds_local_ = false;
  MarkPoseStale();
}

void SceneObject::SetLocalScale(const Vector3& scale) {
  if (scale == local_.scale || !Accepts(IsFinite(scale), "scale")) return;
  local_.scale = scale;
  world_holds_local_ = false;
  MarkPoseStale();
}

void SceneObject::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  if (WriteLocalPose(position, rotation, scale)) MarkPoseStale();
}

bool SceneObject::WriteLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // Animation writes every bone in every frame, and many keep still.
  if (position == local_.position && rotation == local_.rotation && scale == local_.scale) return false;
  const auto parts = [](const Vector3& v) { return Vector3Of<float>{v.x, v.y, v.z}; };
  if (!std::isfinite(FiniteIfTaken(parts(position), rotation.w, parts(scale)))) return Accepts(false, "pose");
  local_.position = position;
  local_.rotation = rotation;
  local_.scale = scale;
  world_holds_local_ = false;
  // Its mark is left out when one from above has reached it already.
  only_place_is_stale_ = false;
  return true;
}

unsigned SceneObject::WriteLocalPoses(SceneObject* const (&objects)[4], const PoseLanes& poses) {
  static_assert(sizeof(SceneObject::local_) == 10 * sizeof(float));
  const Vector3Of<Lanes>& position = poses.position;
  const QuaternionOf<Lanes>& rotation = poses.rotation;
  const Vector3Of<Lanes>& scale = poses.scale;
  const Lanes sum = FiniteIfTaken(position, rotation.w, scale);
  const LaneMask finite = FromBits(BitsOf(sum) & INT32_MAX) < Broadcast(INFINITY);
  // Each object's ten numbers in the order that it keeps them, in three rows of four, the last two of which
  // overlap in two numbers.
  Lanes first[4], second[4], third[4];
  Transpose(position.x, position.y, position.z, rotation.x, first);
  Transpose(rotation.y, rotation.z, rotation.w, scale.x, second);
  Transpose(rotation.w, scale.x, scale.y, scale.z, third);
  const BasisLanes basis = ComposeLanes(rotation, scale);
  Lanes columns[3][4];
  for (int j = 0; j < 3; ++j)
    Transpose(basis.columns[j][0], basis.columns[j][1], basis.columns[j][2], Lanes{}, columns[j]);

  unsigned written = 0;
#pragma GCC unroll 4
  for (int lane = 0; lane < 4; ++lane) {
    SceneObject* object = objects[lane];
    if (!object) continue;
    float* const kept = &object->local_.position.x;
    // Animation writes every bone in every frame, and many keep still.
    if (AllLanes((LoadLanes(kept) == first[lane]) & (LoadLanes(kept + 4) == second[lane]) &
                 (LoadLanes(kept + 6) == third[lane])))
      continue;
    if (!finite[lane]) {
      object->Accepts(false, "pose");
      continue;
    }
    StoreLanes(first[lane], kept);
    StoreLanes(second[lane], kept + 4);
    StoreLanes(third[lane], kept + 6);
    for (int j = 0; j < 3; ++j) StoreLanes(columns[j][lane], &object->local_to_world_[j].x);
    object->world_holds_local_ = true;
    object->only_place_is_stale_ = false;
    written |= 1u << lane;
  }
  return written;
}

Matrix4 SceneObject::WorldToLocal() const { return glm::affineInverse(LocalToWorld()); }

Vector3 SceneObject::LossyScale() const {
  if (!under_object_) return local_.scale;
  const Matrix4& world = LocalToWorld();
  const glm::mat3 axes = glm::mat3_cast(WorldRotation());
  return {Dot(Vector3(world[0]), axes[0]), Dot(Vector3(world[1]), axes[1]), Dot(Vector3(world[2]), axes[2])};
}

void SceneObject::SetPosition(const Vector3& position) {
  SetLocalPosition(under_object_ ? parent_->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(under_object_ ? Inverse(parent_->Rotation()) * rotation : rotation);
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
  const Vector3 in_parent = under_object_ ? parent_->InverseTransformPoint(point) : point;
  const Vector3 scaled = Inverse(local_.rotation) * (in_parent - local_.position);
  return glm::mix(scaled / local_.scale, kZero, glm::equal(local_.scale, kZero));
}

}  // namespace qx
