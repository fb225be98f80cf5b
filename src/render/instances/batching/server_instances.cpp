// The placed trees and objects that the server has made into objects of their own, keyed by position.
#include "core/services/worker_thread_queue.h"
#include "engine/base/ordered_map.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/batching/asset_instance_batcher.h"

namespace qx {
namespace {

// One set for all batchers, without a lock. The render task adds to the waiting list, so
// CreateServerInstance and RemoveServerInstance wait for the worker queue before they change
// anything.
struct Registry {
  // An entry may hold nothing: its key is hidden, and nothing is made for it.
  std::unordered_map<int64_t, std::shared_ptr<ServerInstanceInfo>> ServerInstances;
  // Met by the render task, and waiting for their objects.
  std::vector<std::shared_ptr<ServerInstanceInfo>> ServerInstancesProcessing;
  // Growing back after their objects went: how far, from 0 to 100.
  std::unordered_map<int64_t, int> ReliveServerInstances;
};
// Allocated and never deleted, so no destructor runs at exit and late callers still find it.
Registry& registry = *new Registry;

}  // namespace

void ServerInstanceInfo::CreateNotice() {
  const AnyRef object = AnyRef::To(InstanceInfo.Get());
  Callback.FireGuarded(object);
  Callback.Clear();
}

// A new key gets an entry that waits for the fill to meet its placed copy. For a known key the
// callback joins the others, and all of them fire at once if the object already exists. An empty
// or recycled entry drops the callback.
void AssetInstanceBatcher::CreateServerInstance(int64_t ServerInstanceID,
                                                ServerInstanceInfo::ObjectFunctionCallback Callback) {
  WorkerThreadQueue::WaitForFinish();
  registry.ReliveServerInstances.erase(ServerInstanceID);
  auto [at, added] = registry.ServerInstances.try_emplace(ServerInstanceID);
  if (added) {
    at->second = std::make_shared<ServerInstanceInfo>(ServerInstanceID);
    at->second->AddCallback(std::move(Callback));
    return;
  }
  ServerInstanceInfo* entry = at->second.get();
  if (!entry || entry->Recycled) return;
  entry->AddCallback(std::move(Callback));
  if (entry->InstanceInfo) entry->CreateNotice();
}

void AssetInstanceBatcher::RemoveServerInstance(int64_t ServerInstanceID, bool /*immediatelyDestory*/) {
  WorkerThreadQueue::WaitForFinish();
  if (const auto at = registry.ServerInstances.find(ServerInstanceID); at != registry.ServerInstances.end()) {
    // Growth starts from 0, but a key that is already growing keeps its progress.
    registry.ReliveServerInstances.try_emplace(ServerInstanceID, 0);
    if (at->second) {
      at->second->Recycled = true;
      if (host_) host_->RecycleServerInstance(at->second);
    }
    registry.ServerInstances.erase(at);
  }
  // Done even for an unknown key, so that no waiting entry of this id is left to be made into an
  // object.
  ClearProcessingServerInstance(ServerInstanceID);
}

void AssetInstanceBatcher::ClearProcessingServerInstance(int64_t ServerInstanceID) {
  std::erase_if(registry.ServerInstancesProcessing,
                [&](const auto& entry) { return entry->ServerInstanceID == ServerInstanceID; });
}

// Null for an unknown key, for an empty entry, and while the object has not been made yet.
std::shared_ptr<ServerInstanceInfo> AssetInstanceBatcher::GetCreatedServerInstance(int64_t serverInstanceID) {
  const std::shared_ptr<ServerInstanceInfo>* entry = FindValue(registry.ServerInstances, serverInstanceID);
  return entry && *entry && (*entry)->InstanceInfo ? *entry : nullptr;
}

// True means that the key is registered, and `entry` is then its entry or null. On false `entry`
// is left as it was.
bool AssetInstanceBatcher::ConfigServerInstance(int64_t key, const LayerInstanceBatcher& layer, uint16_t Hash,
                                                const Vector3& WPos, const Vector3Int& Rotation, float Scale,
                                                const ServerInstanceInfo*& entry) {
  const auto at = registry.ServerInstances.find(key);
  if (at == registry.ServerInstances.end()) return false;
  entry = at->second.get();
  // The flag lets an entry through once, so later fills that meet the same copy neither queue it
  // again nor overwrite its placement.
  if (!entry || entry->Flag != InstanceFlag::Flag_None) return true;
  ServerInstanceInfo& found = *at->second;
  found.Flag = InstanceFlag::Flag_Destorying;
  found.Hash = Hash;
  found.ItemID = layer.ItemId();
  found.Pos = WPos;
  found.Rotate = Euler(Vector3(Rotation));
  found.Scale = Vector3(Scale);
  found.Batcher = &layer;
  registry.ServerInstancesProcessing.push_back(at->second);
  return true;
}

// Each call advances the growth, so a second call for the same key in one frame would double its
// speed. A key that is not growing has full scale.
float AssetInstanceBatcher::ConfigReliveServerInstanceScale(int64_t key, int step_hundredths) {
  const auto at = registry.ReliveServerInstances.find(key);
  if (at == registry.ReliveServerInstances.end()) return 1;
  at->second += step_hundredths;
  const int progress = std::min(at->second, 100);
  // At 98 a step of 3 gives 101: the result is capped to 1 and the key is dropped, after which the
  // lookup above returns 1 as well.
  if (at->second >= 100) registry.ReliveServerInstances.erase(at);
  return static_cast<float>(progress) / 100;
}

void AssetInstanceBatcher::UpdateServerInstances(InstanceBatcherHost* host,
                                                 const LayerInstanceBatcher& layer) {
  auto& processing = registry.ServerInstancesProcessing;
  // From the back, so that erasing an element shifts only those already visited.
  for (size_t i = processing.size(); i-- > 0;) {
    if (processing[i]->Batcher != &layer) continue;
    // Moved out first, so the entry outlives its place in the list. An object is made only if a
    // callback still waits for it.
    const std::shared_ptr<ServerInstanceInfo> entry = std::move(processing[i]);
    processing.erase(processing.begin() + static_cast<ptrdiff_t>(i));
    if (entry->CallbackIsValid() && host && layer.Style())
      host->NewTypedServerInstance(*layer.Style(), entry);
  }
}

// Puts back the entries of objects that the host still has but the registry has lost, as after
// ClearServerInstances.
void AssetInstanceBatcher::UpdateCheckServerInstanceIds(InstanceBatcherHost* host) {
  if (!host) return;
  host->ForEachLiveServerInstance([](int64_t id, const std::shared_ptr<ServerInstanceInfo>& entry) {
    if (registry.ServerInstances.contains(id)) return;
    // Only a missing id pays for the wait. Its growth is dropped too, since the key is registered
    // again.
    WorkerThreadQueue::WaitForFinish();
    registry.ReliveServerInstances.erase(id);
    registry.ServerInstances.emplace(id, entry);
  });
}

bool AssetInstanceBatcher::IsServerInstanceDestroyed(int64_t key) {
  const std::shared_ptr<ServerInstanceInfo>* entry = FindValue(registry.ServerInstances, key);
  // False for an unknown key and for an empty entry, even though the latter hides its placed copy.
  return entry && *entry && (*entry)->Flag == InstanceFlag::Flag_Destoryed;
}

// Drops the entries without asking the host to recycle their objects.
void AssetInstanceBatcher::ClearServerInstances() {
  registry.ServerInstances.clear();
  registry.ServerInstancesProcessing.clear();
  registry.ReliveServerInstances.clear();
}

}  // namespace qx
