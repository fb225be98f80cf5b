#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/base/function_ref.h"
#include "engine/base/prefetch.h"
#include "engine/math/lanes.h"
#include "engine/math/matrix.h"
#include "engine/scene/component.h"

namespace qx {

class Scene;

// Which values an object keeps when it gets another parent.
enum class Keep { World, Local };
// Whether a search also looks at objects that are switched off.
enum class Inactive { Skip, Include };

// A node of the scene graph: a name, a pose, children and components. The scene owns it; everyone else holds
// a Handle. There is no separate transform: an object is its own.
class SceneObject final : public Tracked {
 public:
  // Active and at the origin: under `parent`, or at the top of the active scene.
  static SceneObject& Create(std::string name, Handle<SceneObject> parent = {});
  // A root outside every scene, for templates. Nothing below it is ever active.
  static std::unique_ptr<SceneObject> CreateDormant(std::string name);
  ~SceneObject() override;

  // A deep copy named "<name>(Clone)" with the same local values: under `parent`, or at the top of the active
  // scene. Stored fields are copied, and handles into the copied tree lead into the copy. `prepare` sees the
  // copy before any of its components is called.
  SceneObject& Clone(Handle<SceneObject> parent = {}) const;
  SceneObject& Clone(Handle<SceneObject> parent, FunctionRef<void(SceneObject&)> prepare) const;
  std::unique_ptr<SceneObject> CloneDormant() const;

  // With everything below it: at the end of the frame, or at once. Either way its memory lasts until the
  // frame ends.
  void Destroy();
  void DestroyNow();
  // Moves the tree that it belongs to out of reach of scene loads.
  void MakePersistent();
  // Null for the objects of a template.
  Handle<Scene> GetScene() const;

  const std::string& Name() const { return name_; }
  // Into the room of the name it had where the new one fits, as objects taken from pools or cloned from
  // templates are renamed straight away.
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // From 0 to 31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool IsActiveSelf() const { return active_self_; }
  bool IsActiveInHierarchy() const { return active_; }
  void SetActive(bool active);

  // Hierarchy

  Handle<SceneObject> Parent() const { return parent_ && !parent_->holds_scene_ ? parent_ : nullptr; }
  SceneObject& Root();
  // Copy it before a loop that adds, moves or destroys children.
  const PoolVector<SceneObject*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject& Child(int index) const;
  // It becomes the last child; without a parent, the last top object of its scene.
  void SetParent(Handle<SceneObject> parent, Keep keep = Keep::World);
  int SiblingIndex() const;
  // An index out of range means the end.
  void SetSiblingIndex(int index);
  // True also for `ancestor` itself.
  bool IsWithin(const SceneObject& ancestor) const;
  // The descendant at a "/" path of names, active or not.
  Handle<SceneObject> Find(std::string_view path) const;
  // The names from its root down to it.
  std::string FullPath() const;

  // Visits it and its descendants in pre-order until `visit` gives false. With Inactive::Skip, a descendant
  // whose own flag is off is left out with everything below it.
  bool Walk(Inactive inactive, FunctionRef<bool(SceneObject&)> visit);

  // Rises whenever an object or a component is added or taken away anywhere, or an object moves to another
  // parent, so that what is gathered from the shape of a tree can tell when to gather it again.
  static uint64_t ShapeVersion() { return shape_version_.load(std::memory_order_relaxed); }
  // The ShapeVersion of the last such change within its own tree: an object or a component added or taken
  // away at or below it, or an object that moved in or out. What is gathered from one tree can watch this,
  // and so need not gather again for every change elsewhere in the scene.
  uint64_t TreeShapeVersion() const { return tree_shape_; }
  // For loops over objects that lie all over the heap: starts fetching what TreeShapeVersion reads.
  void PrefetchTreeShape() const { Prefetch(&tree_shape_); }
  // For passes over many trees that are moved each in turn: the lines that a mark of the whole tree reads
  // (the first of each object, its list of children and its pose watchers), in the order of the walk, as many
  // as fit in `lines`. Gives how many it wrote. Nothing is read that a mark changes.
  size_t ListMarkLines(std::span<const void*> lines) const;

  // Pose. Setters refuse numbers that are not finite.

  const Vector3& LocalPosition() const { return local_.position; }
  const Quaternion& LocalRotation() const { return local_.rotation; }
  const Vector3& LocalScale() const { return local_.scale; }
  Vector3 LocalEulerAngles() const { return qx::EulerAngles(local_.rotation); }
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalScale(const Vector3& scale);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
  // All three at once; `rotation` must be of unit length.
  void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // The same in two halves, for whoever writes many objects at once: all the writes, and then, for those that
  // gave true, in the same order, the marks, before anything reads a pose again. Between the writes nothing
  // is called but the log, so that those who watch poses are called in the same order as ever.
  bool WriteLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  void MarkLocalPoseWritten() {
    // Most often an earlier mark has reached it already, from a bone above it.
    if (!pose_is_stale_) MarkPoseStale();
  }
  // Four at once, as WriteLocalPose writes each in turn: lane l of `poses` to objects[l], leaving out those
  // that are null. Bit l of the result is what objects[l] gave. Their local matrices are composed here, four
  // at a time, and kept for when their world poses are next read, so between these writes and the marks no
  // world pose of theirs may be read.
  static unsigned WriteLocalPoses(SceneObject* const (&objects)[4], const PoseLanes& poses);
  void ResetLocalPose() { SetLocalPose(kZero, kIdentity, kOne); }

  const Matrix4& LocalToWorld() const {
    if (pose_is_stale_) UpdateWorldPose();
    return local_to_world_;
  }
  // For loops over objects that lie all over the heap: starts fetching what reading the pose touches.
  void PrefetchPose() const {
    Prefetch(this, reinterpret_cast<const char*>(&local_to_world_ + 1) - reinterpret_cast<const char*>(this));
  }
  Matrix4 WorldToLocal() const;
  Vector3 Position() const { return LocalToWorld()[3]; }
  Quaternion Rotation() const { return WorldRotation(); }
  Vector3 EulerAngles() const { return qx::EulerAngles(Rotation()); }
  // The world scale along its own axes; exact unless a parent's scale shears it.
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

  Vector3 Right() const { return Rotation() * kRight; }
  Vector3 Up() const { return Rotation() * kUp; }
  Vector3 Forward() const { return Rotation() * kForward; }
  void LookAt(const Vector3& target, const Vector3& up = kUp);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

  // From its own space to the world and back. Directions ignore scale.
  Vector3 TransformPoint(const Vector3& point) const { return MultiplyPoint(LocalToWorld(), point); }
  Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const {
    return Inverse(Rotation()) * direction;
  }

  // Components. T may be a class, a base class or an interface.

  // On an active object, OnCreate and OnEnable run inside the call.
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(ComponentType<T>()));
  }
  Component& AddComponent(const TypeInfo& type);
  template <class T>
  T& GetOrAddComponent() {
    const Handle<T> found = GetComponent<T>();
    return found ? *found : AddComponent<T>();
  }
  const PoolVector<std::unique_ptr<Component>>& Components() const { return components_; }

  enum class Scope { Self, Ancestors, Descendants };
  // Visits components, its own first, until `visit` gives false.
  void WalkComponents(Scope scope, Inactive inactive, FunctionRef<bool(Component&)> visit) const;

  template <class T>
  Handle<T> GetComponent() const {
    return First<T>(Scope::Self, Inactive::Include);
  }
  template <class T>
  Handle<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
    return First<T>(Scope::Ancestors, inactive);
  }
  template <class T>
  Handle<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    return First<T>(Scope::Descendants, inactive);
  }
  template <class T>
  std::vector<Handle<T>> GetComponents(Scope scope = Scope::Self,
                                       Inactive inactive = Inactive::Include) const {
    std::vector<Handle<T>> found;
    WalkComponents(scope, inactive, [&](Component& component) {
      if (T* match = dynamic_cast<T*>(&component)) found.emplace_back(match);
      return true;
    });
    return found;
  }
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    return GetComponents<T>(Scope::Descendants, inactive);
  }
  // The same for a type that is known only at run time.
  Handle<Component> GetComponent(const TypeInfo& type, Scope scope = Scope::Self,
                                 Inactive inactive = Inactive::Include) const;
  std::vector<Handle<Component>> GetComponents(const TypeInfo& type, Scope scope = Scope::Self,
                                               Inactive inactive = Inactive::Include) const;

  // Offers the message to the OnMessage of each of its components. False if none took it.
  bool SendMessage(std::string_view method, std::string_view argument = {});

 private:
  friend Component;
  friend Scene;
  friend class Cloner;

  explicit SceneObject(std::string name) : name_(std::move(name)) {}

  // An empty text with room for `size` characters, taken where it can be from the names of objects that
  // died on this thread.
  static std::string NameRoom(size_t size);

  // A component needs no QX_TYPE unless it has stored fields or is named in content.
  template <class T>
  static const TypeInfo& ComponentType() {
    static const TypeInfo& type = [&type = TypeOf<T>()]() -> const TypeInfo& {
      if (type.create) return type;
      type.AddBase(BaseOf<T, Component>());
      type.create = []() -> void* { return new T(); };
      type.frame_calls = Component::FrameCallsOf<T>();
      return type;
    }();
    return type;
  }

  template <class T>
  Handle<T> First(Scope scope, Inactive inactive) const {
    T* found = nullptr;
    WalkComponents(scope, inactive,
                   [&](Component& component) { return !(found = dynamic_cast<T*>(&component)); });
    return found;
  }

  // Of its own tree, as it stands at the call.
  void ChangeShape();
  void Attach(SceneObject& parent);
  void Detach();
  void MoveUnder(SceneObject& parent);
  void ChildrenChanged() { lone_child_ = children_.size() == 1 ? children_[0] : nullptr; }
  void RefreshActivity();
  void SpreadActivity();
  void Notify(Scope scope, void (Component::*call)());
  void Bury();
  void Bury(Component& component);
  void UpdateWorldPose() const;
  const Quaternion& WorldRotation() const {
    LocalToWorld();
    if (rotation_is_stale_) UpdateWorldRotation();
    return rotation_;
  }
  void UpdateWorldRotation() const;
  void MarkPoseStale();
  void ListPoseWatcher(Component& component, bool watches);
  bool Accepts(bool finite, const char* what) const;

  // What a change of pose touches comes first, to share cache lines. The first holds what a mark of a stale
  // pose reads: its flags and children.
  //
  // The child, while it has one alone, so that a mark runs down a chain of bones without reading the list
  // of each link, which lies in a line of its own. Set again at every change of `children_`.
  SceneObject* lone_child_ = nullptr;
  PoolVector<SceneObject*> children_;  // Owned.
  mutable bool pose_is_stale_ = true;
  // Whether, while the pose is stale, the first three columns of `local_to_world_` hold those of its local
  // matrix, worked out with others' already, which the world pose then starts from.
  mutable bool world_holds_local_ = false;
  // Whether, while the pose is stale, only its place is: the first three columns of `local_to_world_` and
  // `rotation_` hold still, since nothing above it and none of its own turn and scale changed since they were
  // worked out. Any mark that reaches it clears this.
  mutable bool only_place_is_stale_ = false;
  bool pose_is_watched_ : 1 = false;  // Whether it has pose watchers.
  // Whether the world pose of a child may have been worked out since this one's last went stale. While it is
  // false every child's is stale still, and so is all below them, so a mark that reaches this object stops
  // here instead of visiting each child only to find it marked already.
  mutable bool child_may_be_whole_ : 1 = false;
  // Whether it is the hidden object that holds a scene's top objects, whose poses do not depend on it. Kept
  // beside the flags that a child reads of its parent anyway, so that telling costs no line of its own.
  bool holds_scene_ : 1 = false;
  // Whether `parent_` is an object and not a scene's holder: whether it has a Parent(), told without reading
  // the parent's line or its lifeline's cell. An object's parent lives as long as it is its parent, since
  // every object below one that dies is buried with it first, and loses its parent then.
  bool under_object_ : 1 = false;
  bool dying_ : 1 = false;
  // Whether, while the world pose is whole, `rotation_` is still to be worked out from the parent's and its
  // own. Most world poses that are made, those of bones above all, are read for their matrices alone.
  mutable bool rotation_is_stale_ = false;
  bool active_self_ = true, active_ = false;
  uint8_t layer_ = 0;
  // One part after another, so that four objects can be written at once.
  struct {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = kOne;
  } local_;
  mutable Quaternion rotation_;
  // In the line of the local pose, which working out a world pose reads with it.
  SceneObject* parent_ = nullptr;
  // In a line of its own (the object's third), so that reading a whole world pose reads that line and the
  // first alone.
  mutable Matrix4 local_to_world_;

  // Templates are built on loading threads too.
  static inline std::atomic<uint64_t> shape_version_ = 1;

  Scene* scene_ = nullptr;  // Only on the hidden object that holds a scene's top objects.
  uint64_t tree_shape_ = 0;
  PoolVector<std::unique_ptr<Component>> components_;
  // Those of them that are told when the world pose goes stale, so that the others are not read then.
  PoolVector<Component*> pose_watchers_;
  std::string name_;
  std::string tag_ = "Untagged";
};

// Its block is five whole cache lines, so that the fields laid out above to share one do share it.
static_assert(sizeof(SceneObject) == 5 * 64);

}  // namespace qx
