#pragma once

#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Canvas;

// The name cache of a root object. An object stays under the name and root that it was first found with.
class SceneObjectMapping : public Component {
 public:
  void OnStart() override { CheckObjectMapping(); }
  void CheckObjectMapping();
  void AddMapping(std::string_view name, Handle<SceneObject> object);
  Handle<SceneObject> GetObjectByName(std::string_view name);

  std::vector<Handle<SceneObject>> ObjectList;  // Authored.

 private:
  // Units coming into sight fill their caches in the middle of a frame, so names and entries are pooled.
  using Name = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
  std::unordered_map<Name, Handle<SceneObject>, TextHash, std::equal_to<>,
                     PoolAllocator<std::pair<const Name, Handle<SceneObject>>>>
      ObjectMapping;
};

// Marks an object that is rescued when SceneObjectHelper::Destroy takes the one that it is attached to.
struct SceneObjectRecyclable : Component {
  Handle<SceneObject> ParentObj;
};

// A missing object gives nothing, or does nothing. Searches go depth first and include what is inactive.
class SceneObjectHelper {
 public:
  using Object = Handle<SceneObject>;

  template <class T>
  static Handle<T> AddComponent(Object object, bool is_singleton = true) {
    if (!object) return {};
    return is_singleton ? object->GetOrAddComponent<T>() : object->AddComponent<T>();
  }
  static Handle<Component> AddComponent(Object object, const TypeInfo* type, bool is_singleton);

  static Handle<Component> GetThisComponent(Object root, const TypeInfo& type);
  static Handle<Component> GetComponentInParent(Object root, const TypeInfo& type);
  // These look at the root and all below it; with a name, only at objects of that name.
  template <class T>
  static Handle<T> GetComponent(Object root) {
    return root ? root->GetComponentInChildren<T>(Inactive::Include) : nullptr;
  }
  template <class T>
  static Handle<T> GetComponent(Object root, std::string_view name) {
    return GetComponent(root, name, TypeOf<T>()).template As<T>();
  }
  template <class T>
  static std::vector<Handle<T>> GetComponents(Object root) {
    return root ? root->GetComponentsInChildren<T>(Inactive::Include) : std::vector<Handle<T>>();
  }
  static Handle<Component> GetComponent(Object root, const TypeInfo& type);
  static Handle<Component> GetComponent(Object root, std::string_view name, const TypeInfo& type);
  static std::vector<Handle<Component>> GetComponents(Object root, const TypeInfo& type);
  // Appends the first T of each descendant, leaving out the branches that carry a `filter`.
  template <class T>
  static void GetComponents(Object root, std::vector<Handle<T>>& result, bool include_inactive,
                            const TypeInfo* filter = nullptr) {
    if (!root) return;
    for (SceneObject* child : root->Children()) {
      if (!(include_inactive || child->IsActiveSelf()) || (filter && child->GetComponent(*filter))) continue;
      if (const Handle<T> found = child->GetComponent<T>()) result.push_back(found);
      GetComponents(child, result, include_inactive, filter);
    }
  }

  // Through the root's name cache, which it adds.
  static Object GetSceneObject(Object root, std::string_view name);
  // The cached objects come first, so the order is not that of the names. What is not found stays null.
  static std::vector<Object> GetSceneObjects(Object root, std::span<const std::string> names);
  // Among all active objects, so slow.
  static Handle<Component> FindHierarchyComponent(const TypeInfo& type,
                                                  std::optional<std::string_view> name = {});
  static Object FinHierarchySceneObject(std::string_view name);
  static Object FindChild(Object root, std::string_view path) { return root->Find(path); }
  static std::vector<Object> FindChilds(Object root, std::string_view name);

  static Object InstantiateObject(Object model) { return model->Clone(); }
  // The copy keeps the model's name.
  static Object InstantiateObject(Object model, Object parent);

  static void SetSceneObjectActive(Object object, bool active);
  // Of the whole tree, except the objects on the two layers for transparent effects.
  static void SetSceneObjectLayer(Object object, int layer);
  // Resets the local pose.
  static void SetSceneObjParent(Object object, Object parent);
  static void SetAsFirstSibling(Object object);
  static void SetAsLastSibling(Object object);
  static Vector3 GetObjectWorldPosition(Object object) { return object ? object->Position() : kZero; }
  static Vector3 GetObjectLocalPosition(Object object) { return object ? object->LocalPosition() : kZero; }
  // With one of them only, its position.
  static Vector3 Object2RelativeObject1Offset(Object object1, Object object2);

  // Hides or shows a tree of widgets without deactivating it.
  static void SetUIActiveByLayer(Object object, bool active);
  // The canvases below keep their order relative to the root canvas.
  static void SetUICanvasOrder(Handle<Canvas> canvas, int root_order);

  static void ObjRecyclable(Object object, Object parent);
  // Parks the recyclable objects of the tree under their own parents, inactive.
  static void CheckRecyclable(Object object);
  static void Destroy(Object object);
};

// Runtime objects stay at the top of the scene, and are not gathered under roots.
struct RuntimeRootTransformHelper {
  static constexpr bool UseRootTransform() { return false; }
};

}  // namespace qx
