#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "render/instances/asset_types.h"
#include "render/instances/batching/server_instance_info.h"
#include "resources/ordinal_executor.h"

namespace qx {

class Material;
class PropertyBlock;
struct AssetInfo;

// The objects that stand in for server instances, pooled by what they are made of: an asset's broken
// template, or else its finest mesh.
class ServerInstanceObjects {
 public:
  // Null when the id has an object already.
  static Handle<AssetInstanceInfo> NewTypedServerInstance(const AssetInfo& Asset, ServerInstanceInfo& Info,
                                                          const std::shared_ptr<ServerInstanceInfo>& Shared,
                                                          AssetType Type, int Layer, const Ref<Material>& Mat,
                                                          std::shared_ptr<const PropertyBlock> MatBlock);
  // Back to its pool, unless it is there already.
  static void RecycleServerInstance(const std::shared_ptr<ServerInstanceInfo>& ServerInstance);
  static void ClearServerInstanceTemplates();
  // Objects that are waiting in the pools.
  static int PooledCount();
};

// What a unit queues on its serial loader to get the object of its ground object. It stays open until the
// object comes, and gives the object up again if nobody wants it by then.
class CreateServerInstanceOrdinalExecutorAction : public OrdinalExecutorAction {
 public:
  using ObjectFunctionCallback = ServerInstanceInfo::ObjectFunctionCallback;

  CreateServerInstanceOrdinalExecutorAction(int64_t clientObjectID, float timeoutDuration,
                                            ObjectFunctionCallback onCreateEventHandler);
  std::string ToString() const override { return "CreateServerInstanceOrdinalExecutorAction"; }

  void ServerInstanceOnCreate(const AnyRef& serverInstanceObj);

  const int64_t ClientObjectID;

 protected:
  void OnStop() override { OnCreateEventHandler = {}; }
  void OnExecute() override;

 private:
  void RemoveServerInstance() const;

  ObjectFunctionCallback OnCreateEventHandler;
};

}  // namespace qx
