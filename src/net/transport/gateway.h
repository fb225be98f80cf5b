#pragma once

#include <cstring>
#include <optional>

#include "net/transport/packet.h"

// The gateway's own protocol, which keys the cipher and keeps the connection alive.
namespace qx {

class NetSession;

constexpr uint8_t CMD_TYPE_GATE = 0;
enum CM_GATE { CM_GATE_INIT_CRYPTO_RESULT, CM_GATE_KEEPACTIVE, CM_GATE_KEEPACTIVE_RESULT };
enum SM_GATE { SM_GATE_INIT_CRYPTO, SM_GATE_KEEPACTIVE, SM_GATE_KEEPACTIVE_RESULT };

// The keys are named as the client sees them.
struct TSM_GATE_INIT_CRYPTO {
  uint32_t unDecode, unEncode;
};
struct TCM_GATE_INIT_CRYPTO_RESULT {
  uint32_t unDecode, unEncode, unClientVersion;
};
struct TSM_GATE_KEEPACTIVE {
  uint32_t unGateTime;
};
struct TCM_GATE_KEEPACTIVE_RESULT {
  uint32_t unGateTime;
};
struct TSM_GATE_KEEPACTIVE_RESULT {
  uint32_t unClientTime;
};

struct NetGatePack {
  // Answers one gateway packet, on the socket thread. False if it is unknown or too short.
  static bool GatewayCommand(const TPACK_HEAD& head, ByteView body, NetSession& session);

  // The gateway's end of the set-up. A client writes in plaintext until the set-up reaches it, and its reply
  // is the first packet that it enciphers, with the key of its send direction: `reader` reads from there on
  // with that key.
  static void ReadFromSetUpReply(PacketReader& reader, uint32_t client_send_key) {
    RC4 cipher;
    cipher.Init(client_send_key);
    constexpr TPACK_HEAD kReply{kPacketHeadLength + sizeof(TCM_GATE_INIT_CRYPTO_RESULT), CMD_TYPE_GATE,
                                CM_GATE_INIT_CRYPTO_RESULT};
    reader.DecipherFrom(kReply, cipher);
  }

  template <class Body>
  static auto SerializeGate(int command, const Body& body) {
    std::array<uint8_t, kPacketHeadLength + sizeof body> packet;
    WritePacket(packet, CMD_TYPE_GATE, command, std::bit_cast<std::array<uint8_t, sizeof body>>(body));
    return packet;
  }

  template <class Body>
  static std::optional<Body> DeserializeGate(ByteView bytes) {
    if (bytes.size() < sizeof(Body)) return std::nullopt;
    Body body;
    std::memcpy(&body, bytes.data(), sizeof body);
    return body;
  }

  static inline bool debugVerbose = false;
};

}  // namespace qx
