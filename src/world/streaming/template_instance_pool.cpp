/*
 * Hands out scene objects, terrains and template instances from shelves of idle ones, and makes or
 * loads a new one only when the shelf has none left. All state lives in the one `pools`, which has
 * no lock, so calls must not overlap between threads. Instances are kept by the hash of a path, in
 * a second map where the collider can be split off. A load may outlast a clearing of the pool, so
 * its callback looks its entry up again by hash. UpdateTemplateInstancePool destroys what has lain
 * idle too long.
 */
#include "world/streaming/template_instance_pool.h"

#include "core/game_layer.h"
#include "core/util/string_hash.h"
#include "engine/assets/template.h"
#include "engine/base/time.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/terrain.h"
#include "engine/physics/collider.h"
#include "engine/physics/height_field.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

using Object = Handle<SceneObject>;

// Idle objects of one kind. They go with their scene, so any of them may be gone.
class Shelf {
 public:
  // Drops handles whose object is gone until it meets a live one, and takes that off the list too.
  // The result is null once the list is empty.
  Object Take() {
    Object object;
    for (; !object && !idle_.empty(); idle_.pop_back()) object = idle_.back();
    return object;
  }
  SceneObject& TakeOrCreate(std::string name) {
    const Object idle = Take();
    SceneObject& object = idle ? *idle : SceneObject::Create({});
    object.SetName(std::move(name));
    object.SetTag(GameTag::TAG_UNTAGGED);
    object.SetActive(true);
    return object;
  }
  void Put(Object object) {
    if (object) MapDataDescriptor::WithdrawAll(*object);
    // Covers both a null argument and an object that went during the withdrawal.
    if (!object) return;
    object->SetActive(false);
    object->SetParent({}, Keep::Local);
    object->SetLocalPosition(kZero);
    idle_.push_back(object);
  }
  void DestroyAll() {
    while (const Object object = Take()) object->DestroyNow();
  }

 private:
  std::vector<Object> idle_;
};

bool IsStale(double active_time) { return Time::Now() - active_time > TemplateInstancePool::MAX_ALIVE_TIME; }

struct PathPool {
  std::string path;
  Shelf instances;
  // Instances handed out and not yet returned through RecycleInstance. While it is above zero, a
  // stale pool keeps its template in the cache.
  int live = 0;
  double ActiveTime = 0;
};

struct InstanceColliderTemplate {
  // With `split` and a mesh on the root's collider, that collider is switched off in a copy, so
  // that the loaded template, which the cache shares, stays as it is. Otherwise ColliderMesh stays
  // null, and Pop gives no separate collider.
  void Adopt(Ref<Template> loaded, bool split) {
    InstanceTemplate = loaded;
    const auto collider = loaded->Root().GetComponent<MeshCollider>();
    if (!split || !collider || !collider->SharedMesh()) return;
    ColliderMesh = collider->SharedMesh();
    InstanceTemplate = MakeAsset<Template>(loaded->Root().CloneDormant());
    InstanceTemplate->Root().GetComponent<MeshCollider>()->SetEnabled(false);
  }

  void Pop(bool split, const Callback<void(Object, Object)>& callback) {
    ActiveTime = Time::Now();
    Object collider, instance = ObjectInstances.Take();
    if (split && ColliderMesh) {
      collider = ColliderInstances.TakeOrCreate("Collider");
      collider->GetOrAddComponent<MeshCollider>().SetSharedMesh(ColliderMesh);
    }
    if (!instance) instance = InstanceTemplate->Instantiate();
    instance->SetActive(true);
    // Last, since the callback may call back into the pool; nothing here is touched after it.
    callback(collider, instance);
  }

  void DestroyIdle() {
    ColliderInstances.DestroyAll();
    ObjectInstances.DestroyAll();
  }

  std::string TemplatePath;
  Ref<Template> InstanceTemplate;
  Ref<Mesh> ColliderMesh;
  Shelf ColliderInstances, ObjectInstances;
  double ActiveTime = 0;
};

struct Pools {
  Shelf SceneObjectPool, AudioObjectPool, SubSceneObjectPool, TerrainPool;
  std::unordered_map<int, PathPool> InstancesPool;
  std::unordered_map<int, InstanceColliderTemplate> TypedInstancePool;
  float CheckTime = 0;
};

Pools& pools = *new Pools;

void DropTemplate(const std::string& path) { ResourceManager::ClearResourceFromCache<Template>(path); }

void Discard(Object object) {
  if (object) object->DestroyNow();
}

}  // namespace

// RecycleSceneObject needs the same `audio`, or the object ends up on the other shelf.
SceneObject& TemplateInstancePool::NewSceneObject(std::string name, bool audio) {
  return (audio ? pools.AudioObjectPool : pools.SceneObjectPool).TakeOrCreate(std::move(name));
}

void TemplateInstancePool::RecycleSceneObject(Object object, bool audio) {
  (audio ? pools.AudioObjectPool : pools.SceneObjectPool).Put(object);
}

SceneObject& TemplateInstancePool::NewSubSceneSceneObject(std::string name) {
  return pools.SubSceneObjectPool.TakeOrCreate(std::move(name));
}

void TemplateInstancePool::RecycleSubSceneSceneObject(Object object) { pools.SubSceneObjectPool.Put(object); }

HexagonTerrain& TemplateInstancePool::NewTerrain(SceneObject& root) {
  Object object = pools.TerrainPool.Take();
  if (!object) {
    object = SceneObject::Create({});
    // Inactive before the components are added, as one from the shelf already is, so the caller
    // gets the same state either way.
    object->SetActive(false);
    object->AddComponent<Terrain>();
    object->AddComponent<TerrainCollider>();
  }
  root.SetLocalRotation(kIdentity);
  object->SetName(root.Name());
  object->SetParent(root, Keep::Local);
  object->ResetLocalPose();
  return object->GetOrAddComponent<HexagonTerrain>();
}

void TemplateInstancePool::RecycleTerrain(Handle<HexagonTerrain> terrain) {
  if (!terrain) return;
  // Taken first, because it is still needed after ReleaseHexagonTerrain. Put makes the object
  // inactive before its data and heights are taken away.
  SceneObject& object = terrain->Object();
  pools.TerrainPool.Put(object);
  terrain->ReleaseHexagonTerrain();
  if (const auto drawn = object.GetComponent<Terrain>()) drawn->data = nullptr;
  if (const auto solid = object.GetComponent<TerrainCollider>()) solid->SetHeights({});
}

void TemplateInstancePool::NewInstance(const std::string& path, Callback<void(Object)> callback,
                                       ResourceLoadPriority priority) {
  const auto hand_out = [callback](PathPool& pool, SceneObject& instance) {
    ++pool.live;
    pool.ActiveTime = Time::Now();
    callback(instance);
  };
  const int hash = StringHash(path);
  PathPool& pool = pools.InstancesPool.try_emplace(hash, PathPool{.path = path}).first->second;
  if (const Object idle = pool.instances.Take()) {
    idle->SetActive(true);
    return hand_out(pool, *idle);
  }
  // The entry was made before the load began, so a missing one means that the pool was cleared
  // meanwhile. The template then reached the cache too late for that clearing, and is dropped
  // here. Only the hash is captured, since a clearing destroys the entries.
  const auto arrive = [=](const Ref<Template>& loaded) {
    PathPool* current = FindValue(pools.InstancesPool, hash);
    if (!current) DropTemplate(path);
    current&& loaded ? hand_out(*current, loaded->Instantiate()) : callback({});
  };
  LoadWorldAsset<Template>(path, arrive, priority);
}

void TemplateInstancePool::RecycleInstance(const std::string& path, Object instance) {
  PathPool* pool = instance ? FindValue(pools.InstancesPool, StringHash(path)) : nullptr;
  if (!pool) return Discard(instance);
  // ActiveTime is not renewed: an instance handed out at second 100 and returned at 230 is
  // destroyed at the next look, unless another hand-out came between.
  --pool->live;
  pool->instances.Put(instance);
}

void TemplateInstancePool::NewColliderAndInstance(int hash, bool split,
                                                  Callback<void(Object, Object)> callback) {
  InstanceColliderTemplate& kind = pools.TypedInstancePool[hash];
  if (kind.InstanceTemplate) return kind.Pop(split, callback);
  const std::string* path = SubSceneSerializer::GetGlobalAssetPathByHash(hash);
  if (!path) return callback({}, {});
  kind.TemplatePath = *path;
  LoadWorldAsset<Template>(*path, [=, path = *path](const Ref<Template>& loaded) {
    InstanceColliderTemplate* current = FindValue(pools.TypedInstancePool, hash);
    if (!current) DropTemplate(path);
    if (!current || !loaded) return callback({}, {});
    // Of several requests that waited for the same template, the first to arrive adopts it and the
    // others only pop.
    if (!current->InstanceTemplate) current->Adopt(loaded, split);
    current->Pop(split, callback);
  });
}

void TemplateInstancePool::RecycleColliderAndInstance(int hash, Object collider, Object instance) {
  InstanceColliderTemplate* kind = FindValue(pools.TypedInstancePool, hash);
  kind ? kind->ObjectInstances.Put(instance) : Discard(instance);
  kind ? kind->ColliderInstances.Put(collider) : Discard(collider);
}

void TemplateInstancePool::UpdateTemplateInstancePool() {
  pools.CheckTime -= Time::Delta();
  if (pools.CheckTime > 0) return;
  pools.CheckTime = ALIVE_CHECK_TIME;
  // Only the idle objects go. The template and the collider mesh stay until the pool is cleared.
  for (auto& [hash, kind] : pools.TypedInstancePool) {
    if (IsStale(kind.ActiveTime)) kind.DestroyIdle();
  }
  for (auto& [hash, pool] : pools.InstancesPool) {
    if (!IsStale(pool.ActiveTime)) continue;
    pool.instances.DestroyAll();
    if (pool.live <= 0) DropTemplate(pool.path);
  }
}

void TemplateInstancePool::ClearTemplateInstancePool() {
  // The map is emptied before anything is destroyed, so a recycling that this sets off finds no
  // entry and cannot alter the map being walked. Instances still out are destroyed when they come
  // back, unless a new request has made their entry again.
  for (auto& [hash, pool] : std::exchange(pools.InstancesPool, {})) {
    pool.instances.DestroyAll();
    DropTemplate(pool.path);
  }
  for (auto& [hash, kind] : std::exchange(pools.TypedInstancePool, {})) {
    kind.DestroyIdle();
    DropTemplate(kind.TemplatePath);
  }
  for (Shelf* shelf :
       {&pools.TerrainPool, &pools.SceneObjectPool, &pools.AudioObjectPool, &pools.SubSceneObjectPool})
    shelf->DestroyAll();
}

}  // namespace qx
