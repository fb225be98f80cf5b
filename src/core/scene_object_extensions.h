#pragma once

#include <any>

#include "engine/scene/scene_object.h"

namespace qx {

// Component lookups that are made once for each object and type. The first answer stands, even if it was none
// or has gone stale, for as long as the object lives.
class SceneObjectExtensions {
 public:
  template <class T>
  static Handle<T> GetCachedComponent(SceneObject& object) {
    return Cached(object, [](SceneObject& o) { return o.GetComponent<T>(); });
  }
  template <class T>
  static Handle<T> GetCachedParentComponent(SceneObject& object) {
    return Cached(object, [](SceneObject& o) { return o.GetComponentInParent<T>(); });
  }
  template <class T>
  static Handle<T> GetCachedInactiveComponentInParent(SceneObject& object) {
    return Cached(object, [](SceneObject& o) { return o.GetComponentInParent<T>(Inactive::Include); });
  }
  template <class T>
  static const std::vector<Handle<T>>& GetCachedComponents(SceneObject& object) {
    return Cached(object, [](SceneObject& o) { return o.GetComponents<T>(); });
  }
  template <class T>
  static const std::vector<Handle<T>>& GetCachedParentComponents(SceneObject& object) {
    return Cached(object, [](SceneObject& o) {
      return o.GetComponents<T>(SceneObject::Scope::Ancestors, Inactive::Skip);
    });
  }

 private:
  // The answers lie on the object itself, so that they go with it.
  struct LookupCache : Component {
    std::unordered_map<const std::type_info*, std::any> answers;
  };

  // Each kind of lookup, for each T, is a lambda of its own type, and that is the key.
  template <class Lookup, class Answer = std::invoke_result_t<Lookup, SceneObject&>>
  static const Answer& Cached(SceneObject& object, Lookup lookup) {
    std::any& answer = object.GetOrAddComponent<LookupCache>().answers[&typeid(Lookup)];
    if (!answer.has_value()) answer = lookup(object);
    return *std::any_cast<Answer>(&answer);
  }
};

// Shared scratch lists, handed out empty, for one query at a time.
struct GameComponentHelper {
  template <class T>
  static std::vector<Handle<T>>& GetCachedList() {
    static std::vector<Handle<T>> list;
    list.clear();
    return list;
  }
  static std::vector<Handle<SceneObject>>& GetCachedTransforms() { return GetCachedList<SceneObject>(); }
};

}  // namespace qx
