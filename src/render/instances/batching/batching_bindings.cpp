// What scripts see of the batcher: the keys of positions, the server instances and the searches.
#include "core/services/worker_thread_queue.h"
#include "engine/lua/binder.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/batching/asset_instance_batcher_proxy.h"

namespace qx {
namespace {

// The render task copies the switches at its start, so scripts change them only between tasks.
template <bool* kSwitch>
void BindSwitch(lua::Class<AssetInstanceBatcher>& batcher, std::string_view name) {
  // The switch is a template argument, so the getter and setter of each instantiation capture
  // nothing.
  batcher.StaticProperty(
      name, [] { return *kSwitch; },
      [](bool value) {
        WorkerThreadQueue::WaitForFinish();
        *kSwitch = value;
      });
}

}  // namespace

// Some functions are handed over as they are, and others through lambdas that wait for the render
// task before touching what it shares. A new binding that changes a search's inner list needs the
// second form.
void RegisterInstanceBatching() {
  using Batcher = AssetInstanceBatcher;
  lua::Enum<EEditorViewLOD>("EEditorViewLOD", {{"LOD0", EEditorViewLOD::LOD0},
                                               {"LOD1", EEditorViewLOD::LOD1},
                                               {"LOD2", EEditorViewLOD::LOD2},
                                               {"Auto", EEditorViewLOD::Auto}});
  lua::Enum<InstanceFlag>("InstanceFlag", {{"Flag_None", InstanceFlag::Flag_None},
                                           {"Flag_Destorying", InstanceFlag::Flag_Destorying},
                                           {"Flag_Destoryed", InstanceFlag::Flag_Destoryed}});
  lua::Class<ServerInstanceInfo>("ServerInstanceInfo")
      .Property("ServerInstanceID", [](const ServerInstanceInfo& info) { return info.ServerInstanceID; })
      .Property("Flag", [](const ServerInstanceInfo& info) { return info.Flag; })
      .Property("ItemID", [](const ServerInstanceInfo& info) { return info.ItemID; })
      .Property("Pos", [](const ServerInstanceInfo& info) { return info.Pos; });
  // The render task fills the inner list of the records that GetInstanceInfo gives, and reads their radius.
  using Search = Batcher::InstanceInfo;
  // SearchRadius and SearchRadius2 are separate fields, and setting one leaves the other as it
  // was. A record built in C++ with radius 20 holds 400 as its square; writing 900 to
  // SearchRadius2 leaves SearchRadius at 20. New gives a record with both at 0.
  lua::Class<Search>("AssetInstanceBatcher.InstanceInfo")
      .New([] { return std::make_shared<AssetInstanceBatcher::InstanceInfo>(); })
      .Field("Positions", &Search::Positions)
      .Field("SearchRadius", &Search::SearchRadius)
      .Property(
          "SearchRadius2", [](const Search& search) { return search.SearchRadius2; },
          [](Search& search, float radius2) {
            WorkerThreadQueue::WaitForFinish();
            search.SearchRadius2 = radius2;
          })
      .Method("MarkCanSwap",
              [](Search& search) {
                WorkerThreadQueue::WaitForFinish();
                search.MarkCanSwap();
              })
      .Method("SwapFilledInstances",
              [](Search& search) {
                WorkerThreadQueue::WaitForFinish();
                search.SwapFilledInstances();
              })
      .Method("AddInfo",
              [](Search& search, const Vector3& position) {
                // AddInfo appends to InnerPositions, and growth may move the whole vector, which
                // must not happen while the task is appending to it.
                WorkerThreadQueue::WaitForFinish();
                search.AddInfo(position);
              })
      .Method("Clear", [](Search& search) {
        WorkerThreadQueue::WaitForFinish();
        search.Clear();
      });
  // Held in a variable because BindSwitch adds the three switches to the same class after this
  // chain.
  auto batcher = lua::Class<Batcher>("AssetInstanceBatcher");
  // Distance, DistanceXZ and EncodePosition work on their arguments alone and need no wait.
  // EncodePosition(12.34, 5.67) truncates to 123 and 56 and gives 123 << 20 | 56, which is
  // 128974904. RemoveServerInstance goes in as a function pointer, which carries no default
  // arguments, so the false that C++ callers may omit does not come with it.
  batcher.Static("Distance", &Batcher::Distance)
      .Static("DistanceXZ", &Batcher::DistanceXZ)
      .Static("EncodePosition", &Batcher::EncodePosition)
      .Static("GetInstanceInfo", &Batcher::GetInstanceInfo)
      .Static("GetAssetGUIDInSearchItemID", &Batcher::GetAssetGUIDInSearchItemID)
      .Static("SwapFilledSearchRadiusInstances",
              [] {
                // The inner lists are the render task's until it has finished, so taking them over
                // earlier would race with its appends.
                WorkerThreadQueue::WaitForFinish();
                Batcher::SwapFilledSearchRadiusInstances();
              })
      .Static("ThreadMarkSearchRadiusInstancesCanSwap",
              [] {
                WorkerThreadQueue::WaitForFinish();
                Batcher::ThreadMarkSearchRadiusInstancesCanSwap();
              })
      .Static("GetCreatedServerInstance", &Batcher::GetCreatedServerInstance)
      .Static("ServerInstanceIsCreated", &Batcher::ServerInstanceIsCreated)
      .Static("CreateServerInstance", &Batcher::CreateServerInstance)
      .Static("RemoveServerInstance", &Batcher::RemoveServerInstance)
      .StaticProperty("InstanceSearchRadius", &Batcher::InstanceSearchRadius)
      .StaticProperty(
          "EditorLOD", [] { return Batcher::EditorLOD; },
          [](EEditorViewLOD lod) { Batcher::EditorLOD = lod; });
  // The address of a static member is a constant, which lets it stand as a template argument; a
  // field of one batcher object could not.
  BindSwitch<&Batcher::RenderGrass>(batcher, "RenderGrass");
  BindSwitch<&Batcher::RenderTree>(batcher, "RenderTree");
  BindSwitch<&Batcher::RenderObject>(batcher, "RenderObject");

  using Proxy = AssetInstanceBatcherProxy;
  // The proxy takes its keys as uint64_t and the batcher as int64_t, with the same bits, so both
  // classes lead scripts to the same instances. The delayed removals are on the proxy alone.
  lua::Class<Proxy>("AssetInstanceBatcherProxy")
      .Static("GetCreatedServerInstance", &Proxy::GetCreatedServerInstance)
      .Static("ServerInstanceIsCreated", &Proxy::ServerInstanceIsCreated)
      .Static("CreateServerInstance", &Proxy::CreateServerInstance)
      .Static("RemoveServerInstance", &Proxy::RemoveServerInstance)
      .Static("EnableDelayRemoveServerInstance", &Proxy::EnableDelayRemoveServerInstance)
      .Static("DisableDelayRemoveServerInstance", &Proxy::DisableDelayRemoveServerInstance);
}

}  // namespace qx
