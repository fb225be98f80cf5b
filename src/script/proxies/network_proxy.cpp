#include "script/proxies/network_proxy.h"

#include "core/game_manager.h"
#include "net/net_subsystem.h"

namespace qx {

void LuaNetworkProxy::OnInitProxy() {
  if (auto* net = GameManager::GetSubsystem<NetSubsystem>()) InitNetworkInterface(*net);
}

void LuaNetworkProxy::InitNetworkInterface(NetSubsystem& netSubsytem) {
  if (!IsValid() || OnReceivedByteMessageFunction) return;
  LuaProxy::OnInitProxy();
  if (OnReceivedByteMessageFunction) netSubsytem.AddByteMessageReceiver(*this);
}

void LuaNetworkProxy::OnDestroyProxy() {
  if (auto* net = GameManager::GetSubsystem<NetSubsystem>()) net->RemoveByteMessageReceiver(*this);
}

void LuaNetworkProxy::OnReceivedByteMessage(const ReceivedMessageInfo& info) {
  if (!info.MessageObj) OnReceivedByteMessageFunction(info.CmdTypeId, info.CmdId, info.Datas);
}

}  // namespace qx
