#pragma once

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"

namespace qx {

enum class LoadSceneMode { Single, Additive };

// A named group of top objects that come and go together.
class Scene : public Tracked {
 public:
  explicit Scene(std::string name);

  const std::string& Name() const { return holder_->Name(); }
  const PoolVector<SceneObject*>& TopObjects() const { return holder_->Children(); }
  bool IsUnloading() const { return unloading_; }

  // The hidden parent of its top objects. Passing it as a parent puts an object at the top of this scene.
  SceneObject& Holder() const { return *holder_; }

  // Makes the children of an inactive object its top objects, wakes them, and destroys that object.
  void Adopt(SceneObject& carrier);

 private:
  friend class Scenes;
  std::unique_ptr<SceneObject> holder_;
  bool unloading_ = false;
};

// The scenes that are loaded. See engine/assets/scene_loading.h for filling them from content.
class Scenes {
 public:
  // Where new objects go. There always is one.
  static Scene& Active();
  static void SetActive(Scene& scene);
  // Holds the objects that outlast scene loads.
  static Scene& Persistent();
  static Handle<Scene> Named(std::string_view name);

  // An empty scene. In single mode it replaces all others and becomes the active one.
  static Scene& Open(std::string name, LoadSceneMode mode);
  // Destroys its objects at once.
  static void Unload(Scene& scene);
  // Destroys every object, the persistent ones last.
  static void DestroyEverything();

  static Event<Scene&, LoadSceneMode>& Loaded();
  static Event<Scene&>& Unloaded();

  // Visits the objects of all scenes in pre-order until `visit` gives false.
  static void Walk(Inactive inactive, FunctionRef<bool(SceneObject&)> visit);
  // The first active object with this name or at the end of this "/" path. A leading "/" starts at the top.
  static Handle<SceneObject> Find(std::string_view path);
  static Handle<SceneObject> FindWithTag(std::string_view tag);

  template <class T>
  static std::vector<Handle<T>> FindComponents(Inactive inactive = Inactive::Skip) {
    std::vector<Handle<T>> found;
    Walk(inactive, [&](SceneObject& object) {
      for (const Handle<T>& component : object.GetComponents<T>()) found.push_back(component);
      return true;
    });
    return found;
  }
  template <class T>
  static Handle<T> FindComponent(Inactive inactive = Inactive::Skip) {
    Handle<T> found;
    Walk(inactive, [&](SceneObject& object) { return !(found = object.GetComponent<T>()); });
    return found;
  }

  // SceneObject::SendMessage to the object that Find gives. A message that nobody takes is logged.
  static void SendMessage(std::string_view object, std::string_view method, std::string_view argument);
};

// A component on a new persistent object: the usual home of a singleton.
template <class T>
T& CreatePersistent(std::string name) {
  return SceneObject::Create(std::move(name), Scenes::Persistent().Holder()).AddComponent<T>();
}

}  // namespace qx
