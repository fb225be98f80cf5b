/*
 * Answers the gateway's control packets for a session. The command picks a fixed struct that the
 * body is read into: the set-up keys the cipher and is confirmed, a keep-alive is answered with
 * the gateway's own time, and a keep-alive result is only checked for its length.
 */
#include "net/transport/gateway.h"

#include "core/log_subsystem.h"
#include "net/transport/net_session.h"

namespace qx {
namespace {

template <class... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
  if (NetGatePack::debugVerbose) LogSubsystem::Log(format, std::forward<Args>(args)...);
}

void Reply(NetSession& session, CM_GATE command, const auto& body) {
  // A named array, because Send enciphers the packet in place and needs writable storage.
  auto packet = NetGatePack::SerializeGate(command, body);
  session.Send(packet);
}

}  // namespace

bool NetGatePack::GatewayCommand(const TPACK_HEAD& head, ByteView body, NetSession& session) {
  Trace("GatewayCommand: usLen {}\ncmdType {}\nbtCmd {}", head.usLen, head.btCmdType, head.btCommand);
  switch (head.btCommand) {
    case SM_GATE_INIT_CRYPTO: {
      Trace("SM_GATE_INIT_CRYPTO");
      const auto keys = DeserializeGate<TSM_GATE_INIT_CRYPTO>(body);
      // Returns before InitRC4, so a body that is too short leaves the cipher as it was.
      if (!keys) return false;
      // The gateway expects the reply as the first enciphered packet.
      session.InitRC4(keys->unDecode, keys->unEncode);
      Reply(session, CM_GATE_INIT_CRYPTO_RESULT,
            TCM_GATE_INIT_CRYPTO_RESULT{keys->unDecode, keys->unEncode, 0});
      return true;
    }
    case SM_GATE_KEEPACTIVE: {
      Trace("SM_GATE_KEEPACTIVE");
      const auto beat = DeserializeGate<TSM_GATE_KEEPACTIVE>(body);
      if (beat) Reply(session, CM_GATE_KEEPACTIVE_RESULT, TCM_GATE_KEEPACTIVE_RESULT{beat->unGateTime});
      // False if the body was shorter than the struct, in which case no reply went out.
      return beat.has_value();
    }
    case SM_GATE_KEEPACTIVE_RESULT:
      Trace("SM_GATE_KEEPACTIVE_RESULT");
      return DeserializeGate<TSM_GATE_KEEPACTIVE_RESULT>(body).has_value();
    default:
      Trace("UNKNOWN GATE CMD: {}", head.btCommand);
      return false;
  }
}

}  // namespace qx
