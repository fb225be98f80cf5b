#include "engine/scene/scene_object.h"

#include <algorithm>
#include <array>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept room is out of bounds, so that a view of a dead object's name is still caught when it is read.
#define QX_POISON_ROOM(room) ASAN_POISON_MEMORY_REGION((room).data(), (room).capacity() + 1)
#define QX_UNPOISON_ROOM(room) ASAN_UNPOISON_MEMORY_REGION((room).data(), (room).capacity() + 1)
#else
#define QX_POISON_ROOM(room) ((void)(room))
#define QX_UNPOISON_ROOM(room) ((void)(room))
#endif

#include "engine/scene/component_calls.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

// The components of a tree at one moment, to call one after another while the calls change the tree. Nested
// snapshots share one stack, so that none allocates once it is warm.
class Snapshot {
 public:
  Snapshot() = default;
  Snapshot(const Snapshot&) = delete;
  ~Snapshot() { stack_.resize(first_); }

  void Add(const SceneObject& object) {
    for (const auto& component : object.Components()) stack_.emplace_back(component.get());
  }

  template <class Call>
  void ForEach(Call call) const {
    for (size_t i = first_, end = stack_.size(); i < end; ++i) {
      if (Component* component = stack_[i].Get()) call(*component);
    }
  }

 private:
  static inline thread_local std::vector<Handle<Component>> stack_;
  const size_t first_ = stack_.size();
};

}  // namespace

SceneObject& SceneObject::Create(std::string name, Handle<SceneObject> parent) {
  auto* object = new SceneObject(std::move(name));
  object->Attach(parent ? *parent : Scenes::Active().Holder());
  object->active_ = object->parent_->active_;
  return *object;
}

std::unique_ptr<SceneObject> SceneObject::CreateDormant(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

namespace {

// The rooms of long names, those past what a text holds in itself, of objects that died, kept for the names
// of new copies: tiles that come and go copy their templates by the dozen, and a copy's name is its
// template's with an ending. Each thread keeps its own, so no room ever crosses threads; objects die and
// tiles are copied on the main thread. At most kRooms are kept, and they go with their thread.
class NameRooms {
 public:
  static constexpr size_t kRooms = 32;

  ~NameRooms() {
    gone_ = true;
    for (size_t i = 0; i < count_; ++i) QX_UNPOISON_ROOM(rooms_[i]);
  }

  // Null once this thread's rooms are gone: objects may die after them, at the end of the program.
  static NameRooms* OfThisThread() { return gone_ ? nullptr : &mine_; }

  // When all are taken the smallest room gives way to a larger one, which holds more names.
  void Keep(std::string& name) {
    if (name.capacity() <= kOwnRoom) return;
    size_t place = count_;
    if (count_ == kRooms) {
      place = std::ranges::min_element(rooms_, {}, [](const std::string& room) { return room.capacity(); }) -
              rooms_.begin();
      if (rooms_[place].capacity() >= name.capacity()) return;
      // A move may hand the room that gives way to `name`, which then frees it.
      QX_UNPOISON_ROOM(rooms_[place]);
    } else {
      ++count_;
    }
    name.clear();
    rooms_[place] = std::move(name);
    QX_POISON_ROOM(rooms_[place]);
  }

  // The smallest room that holds `size` characters, if there is one.
  std::optional<std::string> Take(size_t size) {
    // A name that a text holds in itself would only take a room from a longer one.
    if (size <= kOwnRoom) return std::nullopt;
    size_t best = count_;
    for (size_t i = 0; i < count_; ++i) {
      if (rooms_[i].capacity() >= size && (best == count_ || rooms_[i].capacity() < rooms_[best].capacity()))
        best = i;
    }
    if (best == count_) return std::nullopt;
    std::string room = std::move(rooms_[best]);
    rooms_[best] = std::move(rooms_[--count_]);
    QX_UNPOISON_ROOM(room);
    return room;
  }

 private:
  static inline const size_t kOwnRoom = std::string().capacity();
  static inline thread_local bool gone_ = false;
  static thread_local NameRooms mine_;

  std::array<std::string, kRooms> rooms_;
  size_t count_ = 0;
};

thread_local NameRooms NameRooms::mine_;

}  // namespace

SceneObject::~SceneObject() {
  for (SceneObject* child : children_) delete child;
  if (NameRooms* rooms = NameRooms::OfThisThread()) rooms->Keep(name_);
}

std::string SceneObject::NameRoom(size_t size) {
  NameRooms* rooms = NameRooms::OfThisThread();
  std::optional<std::string> room = rooms ? rooms->Take(size) : std::nullopt;
  if (room) return std::move(*room);
  std::string name;
  name.reserve(size);
  return name;
}

void SceneObject::Destroy() { ComponentCalls::DestroyAtEndOfFrame(*this); }

void SceneObject::DestroyNow() {
  if (dying_) return;
  if (!parent_) throw Error("the template \"{}\" cannot be destroyed", name_);
  dying_ = true;

  // Everything is disabled before anything is destroyed, so that OnDisable may still use its neighbours.
  RefreshActivity();
  Snapshot components;
  Walk(Inactive::Include, [&](SceneObject& object) { return components.Add(object), true; });
  components.ForEach([this](Component& component) {
    // An earlier call may have rescued it by moving its object elsewhere.
    if (component.Object().IsWithin(*this)) component.Shutdown();
  });

  if (!Life().IsAlive()) return;  // One of those calls destroyed an ancestor.
  Detach();
  Bury();
}

void SceneObject::Bury() {
  dying_ = true;
  while (!components_.empty()) Bury(*components_.back());
  lone_child_ = nullptr;
  for (SceneObject* child : std::exchange(children_, {})) child->Bury();
  // Its pose may still be read until the end of the frame, with the turn that it had up there.
  if (!pose_is_stale_) WorldRotation();
  parent_ = nullptr;
  under_object_ = false;
  only_place_is_stale_ = false;
  ExpireHandles();
  ComponentCalls::Retire(std::unique_ptr<Tracked>(this));
}

void SceneObject::Bury(Component& component) {
  const auto owner =
      std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == &component; });
  if (owner == components_.end()) return;
  component.dying_ = true;
  if (std::exchange(component.watches_pose_, false)) ListPoseWatcher(component, false);
  component.ExpireHandles();
  ChangeShape();
  ComponentCalls::Retire(std::move(*owner));
  components_.erase(owner);
}

void SceneObject::MakePersistent() {
  if (GetScene() && GetScene() != &Scenes::Persistent()) Root().MoveUnder(Scenes::Persistent().Holder());
}

Handle<Scene> SceneObject::GetScene() const { return parent_ ? parent_->GetScene() : scene_; }

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw Error("layer {} is not within 0 to 31", layer);
  if (std::exchange(layer_, static_cast<uint8_t>(layer)) != layer)
    Notify(Scope::Self, &Component::OnLayerChanged);
}

void SceneObject::SetActive(bool active) {
  if (std::exchange(active_self_, active) != active && pose_is_watched_) {
    for (size_t i = 0; i < pose_watchers_.size(); ++i) pose_watchers_[i]->OnActiveSelfChanged();
  }
  RefreshActivity();
}

void SceneObject::RefreshActivity() {
  const bool active = active_self_ && !dying_ && parent_ && parent_->active_;
  if (std::exchange(active_, active) != active) SpreadActivity();
}

void SceneObject::SpreadActivity() {
  // All flags change before the first call, so that every call sees the finished state.
  Snapshot components;
  Walk(Inactive::Skip, [&](SceneObject& object) {
    if (&object != this) object.active_ = !object.dying_ && object.parent_->active_;
    return components.Add(object), true;
  });
  components.ForEach([](Component& component) { component.Refresh(); });
}

void SceneObject::Notify(Scope scope, void (Component::*call)()) {
  Snapshot components;
  Walk(Inactive::Include,
       [&](SceneObject& object) { return components.Add(object), scope == Scope::Descendants; });
  components.ForEach([&](Component& component) {
    if (component.created_ && !component.dying_) Guarded([&] { (component.*call)(); });
  });
}

void SceneObject::ChangeShape() {
  const uint64_t version = shape_version_.fetch_add(1, std::memory_order_relaxed) + 1;
  for (SceneObject* object = this; object; object = object->parent_) object->tree_shape_ = version;
}

SceneObject& SceneObject::Root() { return Parent() ? parent_->Root() : *this; }

SceneObject& SceneObject::Child(int index) const {
  if (!HasIndex(children_, index)) throw Error("\"{}\" has no child {}", name_, index);
  return *children_[index];
}

void SceneObject::Attach(SceneObject& parent) {
  parent_ = &parent;
  under_object_ = !parent.holds_scene_;
  parent.children_.push_back(this);
  parent.ChildrenChanged();
  ChangeShape();
  MarkPoseStale();
}

void SceneObject::Detach() {
  ChangeShape();
  // What goes is most often what came last.
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
  parent_->ChildrenChanged();
}

void SceneObject::MoveUnder(SceneObject& parent) {
  Detach();
  Attach(parent);
}

void SceneObject::SetParent(Handle<SceneObject> parent, Keep keep) {
  if (parent.Get() == Parent().Get() || dying_) return;
  const Handle<Scene> scene = GetScene();
  if (!parent_ || (!scene && !parent)) throw Error("\"{}\" cannot leave its template", name_);
  if (parent && parent->IsWithin(*this)) throw Error("\"{}\" cannot become its own descendant", name_);
  if (parent && !scene != !parent->GetScene())
    throw Error("\"{}\" cannot move between a template and a scene", name_);

  const Vector3 position = Position(), scale = LossyScale();
  const Quaternion rotation = Rotation();
  MoveUnder(parent ? *parent : (scene->IsUnloading() ? Scenes::Active() : *scene).Holder());
  if (keep == Keep::World) {
    SetPosition(position);
    SetRotation(rotation);
    SetLocalScale(kOne);
    const Vector3 inherited = LossyScale();
    SetLocalScale(glm::mix(scale / inherited, kZero, glm::equal(inherited, kZero)));
  }
  Notify(Scope::Descendants, &Component::OnHierarchyChanged);
  RefreshActivity();
}

int SceneObject::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  Detach();
  auto& siblings = parent_->children_;
  siblings.insert(HasIndex(siblings, index) ? siblings.begin() + index : siblings.end(), this);
  parent_->ChildrenChanged();
  Notify(Scope::Descendants, &Component::OnHierarchyChanged);
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

Handle<SceneObject> SceneObject::Find(std::string_view path) const {
  if (path.empty()) return const_cast<SceneObject*>(this);
  const size_t slash = path.find('/');
  for (SceneObject* child : children_) {
    if (child->name_ != path.substr(0, slash)) continue;
    if (const Handle<SceneObject> found = slash == path.npos ? child : child->Find(path.substr(slash + 1)))
      return found;
  }
  return {};
}

std::string SceneObject::FullPath() const { return Parent() ? parent_->FullPath() + "/" + name_ : name_; }

bool SceneObject::Walk(Inactive inactive, FunctionRef<bool(SceneObject&)> visit) {
  if (!visit(*this)) return false;
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject& child = *children_[i];
    if ((child.active_self_ || inactive == Inactive::Include) && !child.Walk(inactive, visit)) return false;
  }
  return true;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.create || !type.IsA(TypeOf<Component>()))
    throw Error("{} is no component that can be added", type.name);
  Component& component =
      *components_.emplace_back(static_cast<Component*>(type.Cast(type.create(), TypeOf<Component>())));
  component.object_ = this;
  component.type_ = &type;
  ChangeShape();
  if (active_) component.Refresh();
  return component;
}

void SceneObject::WalkComponents(Scope scope, Inactive inactive, FunctionRef<bool(Component&)> visit) const {
  const auto visit_own = [&](const SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
      if (!visit(*object.components_[i])) return false;
    }
    return true;
  };
  if (scope == Scope::Self) return void(visit_own(*this));
  if (scope == Scope::Descendants) return void(const_cast<SceneObject*>(this)->Walk(inactive, visit_own));
  for (const SceneObject* object = this; object; object = object->parent_) {
    if ((object->active_ || inactive == Inactive::Include) && !visit_own(*object)) return;
  }
}

Handle<Component> SceneObject::GetComponent(const TypeInfo& type, Scope scope, Inactive inactive) const {
  Component* found = nullptr;
  WalkComponents(scope, inactive, [&](Component& component) {
    if (component.Type().IsA(type)) found = &component;
    return !found;
  });
  return found;
}

std::vector<Handle<Component>> SceneObject::GetComponents(const TypeInfo& type, Scope scope,
                                                          Inactive inactive) const {
  std::vector<Handle<Component>> found;
  WalkComponents(scope, inactive, [&](Component& component) {
    if (component.Type().IsA(type)) found.emplace_back(component);
    return true;
  });
  return found;
}

bool SceneObject::SendMessage(std::string_view method, std::string_view argument) {
  bool taken = false;
  Snapshot components;
  components.Add(*this);
  components.ForEach([&](Component& component) {
    // One that fails over the message has evidently taken it.
    if (!Guarded([&] { taken |= component.OnMessage(method, argument); })) taken = true;
  });
  return taken;
}

size_t SceneObject::ListMarkLines(std::span<const void*> lines) const {
  size_t count = 0;
  const auto add = [&](const void* line) {
    if (count < lines.size()) lines[count++] = line;
  };
  const auto list = [&](const SceneObject& object, const auto& self) -> void {
    if (count == lines.size()) return;
    add(&object);
    if (object.pose_is_watched_) {
      add(&object.pose_watchers_);
      for (const Component* watcher : object.pose_watchers_) add(watcher);
    }
    if (!object.lone_child_ && !object.children_.empty()) add(object.children_.data());
    for (const SceneObject* child : object.children_) self(*child, self);
  };
  list(*this, list);
  return count;
}

}  // namespace qx
