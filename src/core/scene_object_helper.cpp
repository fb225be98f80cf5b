#include "core/scene_object_helper.h"

#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/canvas/canvas.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

using Scope = SceneObject::Scope;
using Helper = SceneObjectHelper;

// Content may carry it; it does nothing at run time.
struct HierarchyCapacityChecker : Component {};

}  // namespace

QX_TYPE(HierarchyCapacityChecker, Component) {}
QX_TYPE(SceneObjectMapping, Component) { type.Field("ObjectList", &SceneObjectMapping::ObjectList); }
QX_TYPE(SceneObjectRecyclable, Component) { type.Field("ParentObj", &SceneObjectRecyclable::ParentObj); }

void SceneObjectMapping::CheckObjectMapping() {
  if (!ObjectMapping.empty()) return;
  for (const Handle<SceneObject>& object : ObjectList) {
    if (object && !ObjectMapping.emplace(Name(object->Name().data(), object->Name().size()), object).second) {
      LogSubsystem::LogError("{} 下存在重复节点：{}", Object().Name(), object->Name());
    }
  }
}

void SceneObjectMapping::AddMapping(std::string_view name, Handle<SceneObject> object) {
  ObjectMapping.insert_or_assign(Name(name.data(), name.size()), object);
}

Handle<SceneObject> SceneObjectMapping::GetObjectByName(std::string_view name) {
  CheckObjectMapping();
  const auto* found = FindValue(ObjectMapping, name);
  return found && !name.empty() ? *found : nullptr;
}

Handle<Component> Helper::AddComponent(Object object, const TypeInfo* type, bool is_singleton) {
  if (!object || !type) return {};
  const Handle<Component> present = is_singleton ? object->GetComponent(*type) : nullptr;
  return present ? *present : object->AddComponent(*type);
}

Handle<Component> Helper::GetThisComponent(Object root, const TypeInfo& type) {
  return root ? root->GetComponent(type) : nullptr;
}

Handle<Component> Helper::GetComponentInParent(Object root, const TypeInfo& type) {
  return root ? root->GetComponent(type, Scope::Ancestors, Inactive::Skip) : nullptr;
}

Handle<Component> Helper::GetComponent(Object root, const TypeInfo& type) {
  return root ? root->GetComponent(type, Scope::Descendants) : nullptr;
}

Handle<Component> Helper::GetComponent(Object root, std::string_view name, const TypeInfo& type) {
  Handle<Component> found;
  if (!root || name.empty()) return found;
  root->Walk(Inactive::Include, [&](SceneObject& object) {
    return object.Name() != name || !(found = object.GetComponent(type));
  });
  return found;
}

std::vector<Handle<Component>> Helper::GetComponents(Object root, const TypeInfo& type) {
  return root ? root->GetComponents(type, Scope::Descendants) : std::vector<Handle<Component>>();
}

Helper::Object Helper::GetSceneObject(Object root, std::string_view name) {
  if (!root || name.empty()) return {};
  if (root->Name() == name) return root;
  SceneObjectMapping& cache = root->GetOrAddComponent<SceneObjectMapping>();
  Object found = cache.GetObjectByName(name);
  if (found) return found;
  root->Walk(Inactive::Include,
             [&](SceneObject& object) { return object.Name() != name || !(found = object); });
  if (found) cache.AddMapping(name, found);
  return found;
}

std::vector<Helper::Object> Helper::GetSceneObjects(Object root, std::span<const std::string> names) {
  std::vector<Object> found;
  if (!root) return found;
  const auto cache = root->GetComponent<SceneObjectMapping>();
  std::unordered_set<std::string_view> waiting;
  for (const std::string& name : names) {
    if (const Object hit = cache ? cache->GetObjectByName(name) : nullptr) {
      found.push_back(hit);
    } else {
      waiting.insert(name);
    }
  }
  const size_t slots = found.size() + waiting.size();
  root->Walk(Inactive::Include, [&](SceneObject& object) {
    if (waiting.contains(object.Name())) found.emplace_back(object);
    return found.size() < slots;
  });
  found.resize(slots);
  return found;
}

Handle<Component> Helper::FindHierarchyComponent(const TypeInfo& type, std::optional<std::string_view> name) {
  Handle<Component> found;
  Scenes::Walk(Inactive::Skip, [&](SceneObject& object) {
    return (name && object.Name() != *name) || !(found = object.GetComponent(type));
  });
  return found;
}

Helper::Object Helper::FinHierarchySceneObject(std::string_view name) {
  Object found;
  Scenes::Walk(Inactive::Skip,
               [&](SceneObject& object) { return object.Name() != name || !(found = object); });
  return found;
}

std::vector<Helper::Object> Helper::FindChilds(Object root, std::string_view name) {
  std::vector<Object> found;
  root->Walk(Inactive::Include, [&](SceneObject& object) {
    if (object.Name() == name) found.emplace_back(object);
    return true;
  });
  return found;
}

Helper::Object Helper::InstantiateObject(Object model, Object parent) {
  return model->Clone(parent, [&](SceneObject& copy) {
    copy.SetName(model->Name());
    if (parent) copy.ResetLocalPose();
  });
}

void Helper::SetSceneObjectActive(Object object, bool active) {
  if (object && object->IsActiveSelf() != active) object->SetActive(active);
}

void Helper::SetSceneObjectLayer(Object object, int layer) {
  if (!object) return;
  object->Walk(Inactive::Include, [&](SceneObject& node) {
    const bool is_effect =
        node.Layer() == GameLayer::LAYER_TRANSPARENTFX || node.Layer() == GameLayer::LAYER_TRANSPARENTFX_FAR;
    if (!is_effect) node.SetLayer(layer);
    return true;
  });
}

void Helper::SetSceneObjParent(Object object, Object parent) {
  if (!object || !parent) return;
  object->SetParent(parent, Keep::Local);
  object->ResetLocalPose();
}

void Helper::SetAsFirstSibling(Object object) {
  if (object) object->SetSiblingIndex(0);
}

void Helper::SetAsLastSibling(Object object) {
  if (object) object->SetSiblingIndex(std::numeric_limits<int>::max());
}

Vector3 Helper::Object2RelativeObject1Offset(Object object1, Object object2) {
  return object2 ? object2->Position() - GetObjectWorldPosition(object1) : object1->Position();
}

void Helper::SetUIActiveByLayer(Object object, bool active) {
  for (const Handle<Canvas>& canvas : GetComponents<Canvas>(object)) {
    canvas->Object().SetLayer(active ? GameLayer::LAYER_UI : GameLayer::LAYER_DEFAULT);
    canvas->hidden = !active;
  }
  if (active) SetSceneObjectActive(object, true);
}

void Helper::SetUICanvasOrder(Handle<Canvas> canvas, int root_order) {
  if (!canvas) return;
  Canvas& root = canvas->RootCanvas();
  const int shift = root_order - root.sort_order.value_or(0);
  for (const Handle<Canvas>& below : GetComponents<Canvas>(root.Object())) {
    if (below->sort_order) *below->sort_order += shift;
  }
  root.sort_order = root_order;
}

void Helper::ObjRecyclable(Object object, Object parent) {
  object->GetOrAddComponent<SceneObjectRecyclable>().ParentObj = parent;
}

void Helper::CheckRecyclable(Object object) {
  for (const auto& marker : GetComponents<SceneObjectRecyclable>(object)) {
    if (!marker) continue;
    marker->Object().SetParent(marker->ParentObj, Keep::Local);
    marker->Object().SetActive(false);
  }
}

void Helper::Destroy(Object object) {
  CheckRecyclable(object);
  if (object) object->Destroy();
}

}  // namespace qx
