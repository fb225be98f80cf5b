#include "engine/lua/binder.h"
#include "map/fog_proto_manager.h"
#include "units/unit_base.h"

namespace qx {

void RegisterMap() {
  // Scripts may make one, though it holds nothing.
  lua::Class<FogProtoManager>("FogProtoManager")
      .New<>()
      .Static("SendFowRequestInit",
              [](const UnitBase* player) { FogProtoManager::SendFowRequestInit(player); })
      .Static("CheckMapsInView", &FogProtoManager::CheckMapsInView)
      .Static("OnReceiverFowRequestArray",
              [](const std::vector<int>& x, const std::vector<int>& z, const std::vector<uint64_t>& value) {
                FogProtoManager::OnReceiverFowRequestArray(x, z, value);
              })
      .Static("OnReceiverFowRequest", &FogProtoManager::OnReceiverFowRequest);
}

}  // namespace qx
