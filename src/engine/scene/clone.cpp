/*
 * Copies a scene object with its components and everything below it. CopyShape builds the new tree
 * and notes each original's serial beside its copy, and CopyAllFields then uses those notes to
 * turn references within the original tree into references within the new one. CloneDormant stops
 * at that unattached result, while Clone also attaches it, lets the caller prepare it and then
 * refreshes its activity.
 */
#include <algorithm>

#include "engine/reflection/stored_fields.h"
#include "engine/scene/scene.h"

namespace qx {

// Copies in two passes, because a field may refer to something further on in the tree.
class Cloner {
 public:
  Cloner() : copies_(TakeSpare(spare_copies_)), components_(TakeSpare(spare_components_)) {}
  ~Cloner() {
    // The lists keep their room for the next copy; one made inside this one makes its own.
    copies_.clear();
    components_.clear();
    spare_copies_ = std::move(copies_);
    spare_components_ = std::move(components_);
  }

  // The copy's name has `suffix` after the original's.
  std::unique_ptr<SceneObject> Copy(const SceneObject& source, std::string_view suffix = {}) {
    std::unique_ptr<SceneObject> copy = CopyShape(source, suffix);
    // The list was filled in tree order, which need not be serial order, and the binary search in
    // CopyAllFields needs the latter.
    std::ranges::sort(copies_, {}, &Copied::serial);
    CopyAllFields();
    return copy;
  }

 private:
  // The serial of an original, and its copy.
  struct Copied {
    uint64_t serial;
    Tracked* copy;
  };

  template <class List>
  static List TakeSpare(List& spare) {
    return std::exchange(spare, {});
  }

  std::unique_ptr<SceneObject> CopyShape(const SceneObject& source, std::string_view suffix) {
    std::string name = SceneObject::NameRoom(source.name_.size() + suffix.size());
    name.append(source.name_).append(suffix);
    std::unique_ptr<SceneObject> copy = SceneObject::CreateDormant(std::move(name));
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->active_self_ = source.active_self_;
    copy->SetLocalPose(source.local_.position, source.local_.rotation, source.local_.scale);
    copies_.push_back({source.Life().Serial(), copy.get()});

    copy->components_.reserve(source.components_.size());
    for (const auto& component : source.components_) {
      Component& twin = copy->AddComponent(component->Type());
      copies_.push_back({component->Life().Serial(), &twin});
      components_.emplace_back(&twin, component.get());
    }
    copy->children_.reserve(source.children_.size());
    // Only the root gets the suffix: cloning "Lamp" with a child "Bulb" gives "Lamp(Clone)" with a
    // child "Bulb".
    for (const SceneObject* child : source.children_) CopyShape(*child, {}).release()->Attach(*copy);
    return copy;
  }

  void CopyAllFields() {
    const auto remap = [this](const AnyRef& target) {
      const auto found = std::ranges::lower_bound(copies_, target.life.Serial(), {}, &Copied::serial);
      // lower_bound finds the first serial not below the target's, so it must still be compared.
      // With serials 12, 15 and 20, a target of 15 is remapped, while 17 lands on 20 and keeps
      // pointing at its original outside the tree.
      if (found == copies_.end() || found->serial != target.life.Serial()) return target;
      // CopyShape lists only objects and components, so what is not a component can be cast to
      // SceneObject unchecked.
      if (auto* component = dynamic_cast<Component*>(found->copy)) return AnyRef::To(component);
      return AnyRef::To(static_cast<SceneObject*>(found->copy));
    };
    // Casting to void* with dynamic_cast gives the start of the whole derived object, even where
    // its Component part lies further in.
    for (const auto& [to, from] : components_)
      CopyFields(to->Type(), dynamic_cast<void*>(to), dynamic_cast<void*>(from), remap);
  }

  // Templates are copied on loading threads too.
  static inline thread_local std::vector<Copied> spare_copies_;
  static inline thread_local std::vector<std::pair<Component*, Component*>> spare_components_;

  std::vector<Copied> copies_;
  std::vector<std::pair<Component*, Component*>> components_;
};

std::unique_ptr<SceneObject> SceneObject::CloneDormant() const { return Cloner().Copy(*this); }

SceneObject& SceneObject::Clone(Handle<SceneObject> parent) const {
  return Clone(parent, [](SceneObject&) {});
}

SceneObject& SceneObject::Clone(Handle<SceneObject> parent, FunctionRef<void(SceneObject&)> prepare) const {
  // The Cloner is a temporary that ends with this statement, so its lists are spare again before
  // `prepare` runs and perhaps clones something itself.
  SceneObject& copy = *Cloner().Copy(*this, "(Clone)").release();
  copy.Attach(parent ? *parent : Scenes::Active().Holder());
  Guarded([&] { prepare(copy); });
  copy.RefreshActivity();
  return copy;
}

}  // namespace qx
