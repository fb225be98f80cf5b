#include "engine/reflection/stored_fields.h"
#include "engine/scene/scene.h"

namespace qx {

// Copies in two passes, because a field may refer to something further on in the tree.
class Cloner {
 public:
  std::unique_ptr<SceneObject> Copy(const SceneObject& source) {
    std::unique_ptr<SceneObject> copy = CopyShape(source);
    CopyAllFields();
    return copy;
  }

 private:
  std::unique_ptr<SceneObject> CopyShape(const SceneObject& source) {
    std::unique_ptr<SceneObject> copy = SceneObject::CreateDormant(source.name_);
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->active_self_ = source.active_self_;
    copy->SetLocalPose(source.local_position_, source.local_rotation_, source.local_scale_);
    copies_[source.Life().Serial()] = copy.get();

    for (const auto& component : source.components_) {
      Component& twin = copy->AddComponent(component->Type());
      copies_[component->Life().Serial()] = &twin;
      components_.emplace_back(&twin, component.get());
    }
    for (const SceneObject* child : source.children_) CopyShape(*child).release()->Attach(*copy);
    return copy;
  }

  void CopyAllFields() {
    const auto remap = [this](const AnyRef& target) {
      const auto found = copies_.find(target.life.Serial());
      if (found == copies_.end()) return target;
      if (auto* component = dynamic_cast<Component*>(found->second)) return AnyRef::To(component);
      return AnyRef::To(static_cast<SceneObject*>(found->second));
    };
    for (const auto& [to, from] : components_)
      CopyFields(to->Type(), dynamic_cast<void*>(to), dynamic_cast<void*>(from), remap);
  }

  std::unordered_map<uint64_t, Tracked*> copies_;
  std::vector<std::pair<Component*, Component*>> components_;
};

std::unique_ptr<SceneObject> SceneObject::CloneDormant() const { return Cloner().Copy(*this); }

SceneObject& SceneObject::Clone(Handle<SceneObject> parent) const {
  return Clone(parent, [](SceneObject&) {});
}

SceneObject& SceneObject::Clone(Handle<SceneObject> parent, FunctionRef<void(SceneObject&)> prepare) const {
  SceneObject& copy = *CloneDormant().release();
  copy.name_ += "(Clone)";
  copy.Attach(parent ? *parent : Scenes::Active().Holder());
  Guarded([&] { prepare(copy); });
  copy.RefreshActivity();
  return copy;
}

}  // namespace qx
