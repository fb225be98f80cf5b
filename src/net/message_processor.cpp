/*
 * Applies decoded server messages to units, the frame clock and the debug console. Init pairs each
 * command with a protobuf class and a handler: DecodeAndHandle registers the decoder with
 * HostMessageSerializer, and a receiver under the same type and command, which ProcessorMsg later
 * looks up. The same receivers also serve messages that scripts decoded, once those have been
 * converted to the protobuf class. Handlers that concern a unit look it up by id for each message,
 * and drop the message if the unit is not there.
 */
#include "net/message_processor.h"

#include "core/debug/console_commands.h"
#include "core/log_subsystem.h"
#include "engine/base/ordered_map.h"
#include "movement/target/target_move_controller.h"
#include "movement/unit_access.h"
#include "net/host_message_serializer.h"
#include "protocol/account/asset_gm.host.h"
#include "protocol/cmd_type.fwd.h"
#include "protocol/world/map_logic.host.h"
#include "units/sync/frame_clock.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using ProtoCmdType::CmdType;

// The server knows no heights in some places, and sends 0 for them.
Vector3 ValidTargetMovePosHeight(const UnitBase& unit, const Vector3& position) {
  // Heights within 0.0001 of zero count as missing, so 0.00005 is replaced and 0.5 is kept. NaN
  // fails the comparison, and without its own test it would be replaced by the unit's height too.
  if (std::abs(position.y) >= 1e-4f || std::isnan(position.y)) return position;
  if (TargetMoveController::s_bUseTargetMoveLog)
    WarnInFrame("Receive Targetmove msg and Valid Targetmove receive pos y is 0 pos {}", position);
  return {position.x, unit.Position().y, position.z};
}

void OnMsg_SM_TARGETMOVE(const ProtoMapLogic::TsmTargetmove& message) {
  const ProtoMapLogic::TargetMoveData& move = message.object_movedata();
  // Checked first, because a protobuf getter gives a default value for an absent field and the
  // unit would be sent there.
  if (!move.has_terminal_pos() || !move.has_target_pos()) return;
  UnitBase* unit = UnitManager::Instance().GetUnitByDig(message.object_id());
  // Merely having the controller would let it steer the local player.
  if (!unit || unit->IsLocalPlayer()) return;
  auto* controller = unit->GetController<TargetMoveController>(true);
  if (!controller) return;

  const auto order = TargetMoveData::GetTargetMoveDataFromNetMessage(move);
  // Set after the conversion, so that the order carries the client's frame at its arrival.
  order->GameFrame = EventSyncFrameCounter::Instance().GameFrame();
  bool found = false;
  // The missing height is filled in before the fit, so that FitPosHeight starts from the unit's
  // own height and not from 0. Both ends change in place, before the controller sees the order.
  for (Vector3* position : {&order->StartPos, &order->TargetPos})
    *position = unit->FitPosHeight(ValidTargetMovePosHeight(*unit, *position), 1, found);
  ++MessageProcessor::s_iDebugCount;
  controller->Move(order);
}

void OnMsg_SM_CHANGECLIENTSTATE(const ProtoMapLogic::TsmChangeclientstate& message) {
  const UnitBase* unit = UnitManager::Instance().GetUnitByDig(message.object_id());
  UnitVisualBase* visual = unit ? unit->GetUnitVisual() : nullptr;
  if (!visual || !message.has_name()) return;

  // Numbers travel in thousandths.
  enum { kInteger, kBoolean, kFloat };
  // A value of 2500 becomes 2 as an integer and 2.5 as a float. The integer division cuts towards
  // zero, so -1500 gives -1. A boolean is not scaled: 1 and 1000 are both true. A value type
  // outside the three cases changes nothing.
  const int value = static_cast<int>(message.value());
  switch (static_cast<int>(message.value_type())) {
    case kInteger:
      return visual->SetAnimParam(message.name(), value / 1000);
    case kBoolean:
      return visual->SetAnimParam(message.name(), value != 0);
    case kFloat:
      // The cast comes before the division, or the fraction would be lost.
      return visual->SetAnimParam(message.name(), static_cast<float>(value) / 1000);
  }
}

void OnMsg_SM_UNIT_SYNC(const ProtoMapLogic::TsmUnitSync& message) {
  if (!message.has_data()) return;
  UnitBase* unit = UnitManager::Instance().GetUnitByDig(message.data().object_id());
  if (!unit) return;
  if (unit->IsLocalPlayer())
    return Log::Error("GF {} ERROR LocalPlayer Received UnitSync NetMessage It is Not Valid ",
                      Time::FrameCount());
  // A unit without this controller ignores the data silently.
  if (auto* sync = unit->GetController<UnitSyncController>()) sync->OnReceiveUnitData(message.data());
}

void OnMsg_SM_TIME_ADJUST(const ProtoMapLogic::TsmTimeAdjust& message) {
  EventSyncFrameCounter::Instance().OnReceiveTimeAdjust(message.serverstamp(), message.clientstamp());
}

void OnMsg_SM_GMCmds(const ProtoAssetGm::TsmCmds& message) {
  std::vector<DebugLogConsoleRegister::GMCommand> commands;
  for (const ProtoAssetGm::TCmd& command : message.cmds())
    commands.push_back({command.cmd(), command.desc()});
  DebugLogConsoleRegister::OnReceivedGMCmds(std::move(commands));
}

void OnMsg_SM_GMText(const ProtoAssetGm::TsmText& message) {
  DebugLogConsoleRegister::OnReceivedGMText(message.data());
}

// T is deduced from the handler's parameter, so the decoder and the handler of a command cannot
// differ in their class.
template <class T>
void DecodeAndHandle(CmdType type, int command, void (*handle)(const T&)) {
  HostMessageSerializer::RegistDeserialize<T>(static_cast<int>(type), command);
  MessageProcessor::Instance().Reg(static_cast<int>(type), command,
                                   [handle](const AnyRef&, const HostMessage* message) {
                                     // The cast gives null both for a missing message and for one
                                     // of another class. A script message that had no conversion
                                     // therefore ends here without an effect.
                                     if (const auto* typed = dynamic_cast<const T*>(message)) handle(*typed);
                                   });
}

}  // namespace

MessageProcessor& MessageProcessor::Instance() {
  // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
  static MessageProcessor& processor = *new MessageProcessor;
  return processor;
}

// A second run without Reset would send each pair into Reg's duplicate branch and log an error for
// it.
void MessageProcessor::Init() {
  DecodeAndHandle(CmdType::CmdTypeMapLogic, ProtoMapLogic::SM_TARGETMOVE, OnMsg_SM_TARGETMOVE);
  DecodeAndHandle(CmdType::CmdTypeMapLogic, ProtoMapLogic::SM_CHANGECLIENTSTATE, OnMsg_SM_CHANGECLIENTSTATE);
  DecodeAndHandle(CmdType::CmdTypeMapLogic, ProtoMapLogic::SM_UNIT_SYNC, OnMsg_SM_UNIT_SYNC);
  DecodeAndHandle(CmdType::CmdTypeMapLogic, ProtoMapLogic::SM_TIME_ADJUST, OnMsg_SM_TIME_ADJUST);
  DecodeAndHandle(CmdType::CmdTypeAssetGm, ProtoAssetGm::SM_CMDS, OnMsg_SM_GMCmds);
  DecodeAndHandle(CmdType::CmdTypeAssetGm, ProtoAssetGm::SM_TEXT, OnMsg_SM_GMText);
}

void MessageProcessor::Reg(int type_id, int cmd_id, MsgReceiver receiver) {
  // An empty receiver is ignored without a message. The receiver is passed on as a copy, so it
  // still has its target for the log when the pair is taken.
  if (!receiver || receivers_.try_emplace(GetKey(type_id, cmd_id), receiver).second) return;
  LogSubsystem::LogError("ERROR Msg Processor has already exist  typeid = {} cmdID {} processor {}", type_id,
                         cmd_id, fmt::ptr(receiver.GetTarget()));
}

void MessageProcessor::ProcessorMsg(int type_id, int cmd_id, const AnyRef& lua_message,
                                    const HostMessage* host_message) {
  // Type and command share one key, the type in the upper half: type 3 with command 7 looks up
  // 0x300000007. A pair without a receiver is ignored. The pointer leads into the map, so a
  // receiver may register others while it runs, but must not call Reset, which would destroy it.
  if (const MsgReceiver* receiver = FindValue(receivers_, GetKey(type_id, cmd_id)))
    (*receiver)(lua_message, host_message);
}

}  // namespace qx
