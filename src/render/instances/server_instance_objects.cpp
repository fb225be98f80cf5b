/*
 * Hands out scene objects for server instances from pools keyed by the asset they were made of,
 * fills them from the record, and takes them back for reuse. The record and the component point at
 * each other: NewTypedServerInstance sets both links and RecycleServerInstance cuts both. The
 * executor action at the end asks the batcher for such an object and passes it on, or gives it up
 * if it was stopped meanwhile.
 */
#include "render/instances/server_instance_objects.h"

#include "core/services/worker_thread_queue.h"
#include "engine/assets/template.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/data/asset_info.h"

namespace qx {
namespace {

// Free objects, by what they were made of. Their scene may go with them, so the handles are checked.
auto& pools = *new std::unordered_map<Ref<Asset>, std::vector<Handle<SceneObject>>>;

SceneObject& MakeObject(const AssetInfo& asset) {
  // A broken template is instantiated as it is; otherwise the finest mesh is drawn by a renderer
  // whose object is named CHUNK.
  if (asset.BrokenTemplate) return asset.BrokenTemplate->Instantiate();
  SceneObject& object = SceneObject::Create(asset.AssetLOD ? asset.AssetLOD->Name() : "ServerInstance");
  MeshRenderer::Create(asset.AssetLOD, {}, &object).Object().SetName("CHUNK");
  return object;
}

}  // namespace

Handle<AssetInstanceInfo> ServerInstanceObjects::NewTypedServerInstance(
    const AssetInfo& Asset, ServerInstanceInfo& Info, const std::shared_ptr<ServerInstanceInfo>& Shared,
    AssetType Type, int Layer, const Ref<Material>& Mat, std::shared_ptr<const PropertyBlock> MatBlock) {
  // Tested before a pool is touched, so a refused request has nothing to put back.
  if (AssetInstanceInfo::IsServerInstanceIDExsit(Info.ServerInstanceID)) return nullptr;
  // The same key is kept in InstanceTemplate below, and RecycleServerInstance finds the pool by
  // it. If the two differed, objects would return to the wrong pool.
  const Ref<qx::Asset> made_of =
      Asset.BrokenTemplate ? Ref<qx::Asset>(Asset.BrokenTemplate) : Ref<qx::Asset>(Asset.AssetLOD);
  auto& pool = pools[made_of];
  // Dead handles go before the test for an empty pool, so that the one taken from the back still
  // has its object.
  std::erase_if(pool, [](const Handle<SceneObject>& object) { return !object; });

  Handle<AssetInstanceInfo> instance;
  if (pool.empty()) {
    SceneObject& object = MakeObject(Asset);
    object.SetLayer(Layer);
    instance = &object.AddComponent<AssetInstanceInfo>();
  } else {
    const Handle<SceneObject> object = pool.back();
    pool.pop_back();
    instance = object->GetOrAddComponent<AssetInstanceInfo>();
  }
  SceneObject& object = instance->Object();
  object.SetPosition(Info.Pos);
  object.SetRotation(Info.Rotate);
  object.SetLocalScale(Info.Scale);

  Info.InstanceInfo = instance;
  instance->ServerInstance = Shared;
  instance->Id = Info.ServerInstanceID;
  instance->Type = Type;
  instance->Hash = Info.Hash;
  instance->ItemId = Info.ItemID;
  instance->Material = Mat;
  instance->MaterialBlock = std::move(MatBlock);
  instance->Action = Asset.Action;
  instance->InstanceTemplate = made_of;
  instance->BrokenForce = Asset.BrokenForce;
  // Only an asset that is gathered passes its shake on; with another action the shake is 0.
  instance->UpdateInstanceRenders(Layer, Asset.Action == ActionType::Action_Gather ? Asset.GatherShake : 0,
                                  Asset.EnableColliderBlock, Asset.BrokenMass, Asset.DisappearTime);
  // Switched on only once the fields are filled, and the notice comes last, so a callback finds a
  // finished object that its record already links to.
  object.SetActive(true);
  if (Info.CallbackIsValid()) Info.CreateNotice();
  return instance;
}

void ServerInstanceObjects::RecycleServerInstance(const std::shared_ptr<ServerInstanceInfo>& record) {
  // The object's own link may be what was passed, and it goes below.
  const std::shared_ptr<ServerInstanceInfo> ServerInstance = record;
  if (!ServerInstance) return;
  WorkerThreadQueue::WaitForFinish();  // The render task reads the link.
  if (const Handle<AssetInstanceInfo> instance = ServerInstance->InstanceInfo) {
    if (instance->Recycled()) return;  // It is in its pool, and keeps the link.
    if (const auto pool = pools.find(instance->InstanceTemplate); pool != pools.end())
      pool->second.emplace_back(&instance->Object());
    instance->ResetInstance();
    instance->ServerInstance = nullptr;
  }
  // Also reached when the record had no object, where it changes nothing.
  ServerInstance->InstanceInfo = nullptr;
}

// Destroys only the objects that wait in pools. Those in use are not listed there and stay as they
// are.
void ServerInstanceObjects::ClearServerInstanceTemplates() {
  for (auto& [made_of, pool] : pools) {
    for (const Handle<SceneObject>& object : pool) {
      if (object) object->DestroyNow();
    }
  }
  pools.clear();
}

int ServerInstanceObjects::PooledCount() {
  size_t count = 0;
  for (const auto& [made_of, pool] : pools) count += pool.size();
  return static_cast<int>(count);
}

CreateServerInstanceOrdinalExecutorAction::CreateServerInstanceOrdinalExecutorAction(
    int64_t clientObjectID, float timeoutDuration, ObjectFunctionCallback onCreateEventHandler)
    : ClientObjectID(clientObjectID), OnCreateEventHandler(std::move(onCreateEventHandler)) {
  SetTimeoutDuration(timeoutDuration);
}

void CreateServerInstanceOrdinalExecutorAction::OnExecute() {
  if (ClientObjectID <= 0) return;
  // The batcher keeps the action until the object comes, so that it can give the object up if need be.
  const auto self = std::static_pointer_cast<CreateServerInstanceOrdinalExecutorAction>(shared_from_this());
  // The captured pointer keeps this action alive until the callback has run and been released.
  AssetInstanceBatcher::CreateServerInstance(
      ClientObjectID, [self](const AnyRef& object) { self->ServerInstanceOnCreate(object); });
}

void CreateServerInstanceOrdinalExecutorAction::ServerInstanceOnCreate(const AnyRef& serverInstanceObj) {
  // OnStop empties the handler, so an object that comes after a stop is removed instead of
  // delivered.
  if (IsStopped() || !OnCreateEventHandler) {
    RemoveServerInstance();
  } else {
    OnCreateEventHandler(serverInstanceObj);
  }
  // Dropping the handler frees whatever it captured, and completing on both paths closes the
  // action whether or not the object was wanted.
  OnCreateEventHandler = {};
  Complete();
}

void CreateServerInstanceOrdinalExecutorAction::RemoveServerInstance() const {
  if (ClientObjectID > 0) AssetInstanceBatcher::RemoveServerInstance(ClientObjectID, false);
}

}  // namespace qx
