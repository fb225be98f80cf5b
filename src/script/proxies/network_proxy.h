#pragma once

#include "net/received_message.h"
#include "script/lua_kernel.h"

namespace qx {

class NetSubsystem;

// Hands the scripts every message that the client does not decode itself, and has them encode those that the
// host fills.
class LuaNetworkProxy final : public LuaProxy, public IReceivedByteMessageEventReceiver {
 public:
  // Called by whichever of the two is made second. Calling it again is harmless.
  void InitNetworkInterface(NetSubsystem& netSubsytem);
  void OnReceivedByteMessage(const ReceivedMessageInfo& info) override;
  Function<void(int typeId, int cmdId, const AnyRef& msgObj)> SendMessage{this, "SendNetworkMessageFromHost"};

 private:
  std::string_view GetLuaName() const override { return "Network.NetworkProxy"; }
  void OnInitProxy() override;
  void OnDestroyProxy() override;

  Function<void(int typeId, int cmdId, ByteView body)> OnReceivedByteMessageFunction{this,
                                                                                     "OnReceivedByteMessage"};
};

}  // namespace qx
