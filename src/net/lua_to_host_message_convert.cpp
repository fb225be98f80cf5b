/*
 * Rebuilds two kinds of script message as their protobuf counterparts, so that they can be handled
 * as host messages. Parse picks the kind from the command numbers, Convert makes the new message,
 * and Copy fills its nested parts. Fields are copied by hand, so one added to the protocol is lost
 * until it is added here.
 */
#include "net/lua_to_host_message_convert.h"

#include "protocol/cmd_type.fwd.h"
#include "protocol/world/map_logic.host.h"
#include "protocol/world/map_logic.script.h"

namespace qx {
namespace {

namespace script = Network::Info::PROTO_MAP_LOGIC;

// Turns a missing part into an error that names it, before it is read through. The result refers
// into the script message and lives no longer than that does.
const auto& Required(const auto& field, const char* name) {
  if (!field) throw Error("the message lacks {}", name);
  return *field;
}

void Copy(const script::Position& from, ProtoMapLogic::Position& to) {
  to.set_x(from._x);
  to.set_y(from._y);
  to.set_z(from._z);
  to.set_o(from._o);
}

void Copy(const script::TargetMoveData& from, ProtoMapLogic::TargetMoveData& to) {
  Copy(Required(from._terminal_pos, "_terminal_pos"), *to.mutable_terminal_pos());
  Copy(Required(from._target_pos, "_target_pos"), *to.mutable_target_pos());
  to.set_m_istartfitangle(from._m_iStartFitAngle);
  to.set_m_itargetfitangle(from._m_iTargetFitAngle);
  to.set_m_imultygear(from._m_iMultyGear);
  to.set_m_imovespeed(from._m_iMoveSpeed);
  to.set_m_irotspeed(from._m_iRotSpeed);
  to.set_m_buseacc(from._m_bUseAcc);
  to.set_m_igameframe(from._m_iGameFrame);
  to.set_m_istartangle(from._m_iStartAngle);
}

std::shared_ptr<HostMessage> Convert(const script::TSM_TARGETMOVE* from) {
  if (!from) return nullptr;
  const auto to = std::make_shared<ProtoMapLogic::TsmTargetmove>();
  // Left unset when the script gave none, so that a reader can tell absence from a value.
  if (from->_role_id) to->set_role_id(*from->_role_id);
  to->set_object_id(from->_object_id);
  // Throws if the move data or either of its positions is missing, and the half-built message is
  // then released.
  Copy(Required(from->_object_movedata, "_object_movedata"), *to->mutable_object_movedata());
  return to;
}

std::shared_ptr<HostMessage> Convert(const script::TSM_CHANGECLIENTSTATE* from) {
  if (!from) return nullptr;
  const auto to = std::make_shared<ProtoMapLogic::TsmChangeclientstate>();
  to->set_object_id(from->_object_id);
  // Without a name the handler has no parameter to set, and drops the message.
  if (from->_name) to->set_name(*from->_name);
  to->set_value(from->_value);
  to->set_value_type(from->_value_type);
  to->set_m_igameframe(from->_m_iGameFrame);
  return to;
}

}  // namespace

// Null means that there is nothing to convert: the pair is not one of the two, or the cast gave no
// message. A message of the right kind that lacks a needed part throws instead.
std::shared_ptr<HostMessage> LuaToHostMessageConvert::Parse(int cmd_type, int cmd_id, const AnyRef& message) {
  if (cmd_type != static_cast<int>(ProtoCmdType::CmdType::CmdTypeMapLogic)) return nullptr;
  if (cmd_id == ProtoMapLogic::SM_TARGETMOVE) return Convert(message.As<script::TSM_TARGETMOVE>());
  if (cmd_id == ProtoMapLogic::SM_CHANGECLIENTSTATE)
    return Convert(message.As<script::TSM_CHANGECLIENTSTATE>());
  return nullptr;
}

}  // namespace qx
