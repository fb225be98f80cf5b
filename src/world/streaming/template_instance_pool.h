#pragma once

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "resources/resource_types.h"

namespace qx {

class HexagonTerrain;
class SceneObject;

// Keeps what streaming lets go of, inactive at the top of the scene, for reuse. Callbacks come at once if the
// pool can answer, and get nothing if the template cannot be had. Recycling nothing is harmless, and an
// instance of an unknown template is destroyed.
class TemplateInstancePool {
 public:
  using Object = Handle<SceneObject>;

  static constexpr float ALIVE_CHECK_TIME = 30;  // Seconds between looks for idle objects.
  static constexpr double MAX_ALIVE_TIME = 120;  // Seconds without a hand-out after which those go.

  static SceneObject& NewSceneObject(std::string name, bool audio);
  static void RecycleSceneObject(Object object, bool audio);
  static SceneObject& NewSubSceneSceneObject(std::string name);
  static void RecycleSubSceneSceneObject(Object object);
  // Under `root` and inactive, with a Terrain and a TerrainCollider that have no data.
  static HexagonTerrain& NewTerrain(SceneObject& root);
  static void RecycleTerrain(Handle<HexagonTerrain> terrain);

  static void NewInstance(const std::string& path, Callback<void(Object)> callback,
                          ResourceLoadPriority priority = ResourceLoadPriority::Priority_Auto);
  static void RecycleInstance(const std::string& path, Object instance);

  // By the hash of a path that a tile has named. With `split`, the mesh collider on the template's root comes
  // as an object of its own, so that it can stay while the instance is hidden.
  static void NewColliderAndInstance(int hash, bool split,
                                     Callback<void(Object collider, Object instance)> callback);
  static void RecycleColliderAndInstance(int hash, Object collider, Object instance);

  static void UpdateTemplateInstancePool();
  static void ClearTemplateInstancePool();
};

}  // namespace qx
