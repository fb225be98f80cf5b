/*
 * Sends the local player's sync state to the server and hands arriving state to the unit's sync
 * controllers. The late step copies the controllers' present records into the current set and
 * compares it with the last set: a difference goes out as a partial message, while silence or the
 * age of the last full message brings a full one. The last set writes the message against the
 * current one, so it must be brought up to date after sending, not before. Jump messages follow
 * move state changes, apart from these sets and their send times.
 */
#include "units/sync/unit_sync_controller.h"

#include <typeinfo>

#include "core/devtools/test_sync_unit.h"
#include "core/game_manager.h"
#include "core/game_util.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "net/net_subsystem.h"
#include "protocol/cmd_type.fwd.h"
#include "protocol/world/map_logic.host.h"
#include "units/state/actor_property.h"
#include "units/sync/frame_clock.h"
#include "units/sync/send_package_stat.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// Seconds of silence after which everything is sent. Twice as long is the most between two full messages.
constexpr double kMovingSendPeriod = 0.3, kIdleSendPeriod = 1;

// The move flags that travel as state bits, from bit 0 up.
constexpr MoveStateType kSyncedStates[] = {MoveStateType::InWater, MoveStateType::Swiming};

// An emptied message keeps the memory of its parts, so sending allocates nothing.
template <class Message>
Message& Emptied() {
  static Message& message = *new Message;
  message.Clear();
  return message;
}

// A packet that fails is counted like the others, and not retried: the next full message has the state again.
bool Send(int command, const HostMessage& message, bool by_difference) {
  // Stays 0 when there is no network subsystem, so such a packet adds to the packet count but not
  // to the bytes.
  int size = 0;
  auto* network = GameManager::GetSubsystem<NetSubsystem>();
  const bool sent = network && network->SendMessage(static_cast<int>(ProtoCmdType::CmdType::CmdTypeMapLogic),
                                                    command, message, &size);
  SendPackageStat::Instance().StatSendPkg(by_difference, size);
  return sent;
}

// Each failure is logged: the log then tells how much of the player's state the server missed.
void ReportSend(bool sent, std::string_view failure) {
  if (!sent) Log::Error("{}", failure);
}

void SendUnitSync(ProtoMapLogic::TsmUnitSync& message, bool by_difference) {
  ReportSend(Send(ProtoMapLogic::CM_UNIT_SYNC, message, by_difference), "Error Send Unit Sync msg Failed ");
}

void Stamp(UnitSyncData& data, const UnitBase& unit) {
  data.set_object_id(unit.GetDigGuid());
  data.set_timestamp(EventSyncFrameCounter::Instance().GetSelfServerTime());
}

void FillPosition(ProtoMapLogic::Position& message, const UnitBase& unit) {
  const UnitVisualBase* visual = unit.GetUnitVisual();
  const Vector3 position = visual ? visual->GetVisualPos(false) : unit.Position();
  message.set_x(position.x);
  message.set_y(position.y);
  message.set_z(position.z);
  message.set_o(0);
}

void SendJumpBegin(const UnitBase& unit) {
  auto& message = Emptied<ProtoMapLogic::TcmJumpBegin>();
  FillPosition(*message.mutable_pos(), unit);
  ReportSend(Send(ProtoMapLogic::CM_JUMP_BEGIN, message, false), "Error Send Unit JumpBegin msg Failed ");
}

void SendJumpEnd(const UnitBase& unit) {
  auto& message = Emptied<ProtoMapLogic::TcmJumpEnd>();
  FillPosition(*message.mutable_pos(), unit);
  const ActorProperty* properties = unit.GetActorProperty();
  message.set_speed(properties ? properties->GetActorPropertyF(ActPropDef::FallSpeed) : 0);
  Send(ProtoMapLogic::CM_JUMP_END, message, false);
}

}  // namespace

void UnitSyncTotalData::Reset() {
  for (const auto& record : m_lrSyncDatas) {
    record->Reset();
    GameUtil::RecyclePoolObject(record);
  }
  m_lrSyncDatas.clear();
}

void UnitSyncTotalData::FlashData(SyncController& controller) {
  // Records are found by controller type, and the first call for a type appends one. Sets that
  // meet the controllers in the same order thus hold the same kinds at the same indexes, which
  // HasDiff, Copy and FillUnitData rely on.
  auto own = std::ranges::find(m_lrSyncDatas, controller.GetControllerType(),
                               &SyncDataInterface::GetDataControllerType);
  if (own == m_lrSyncDatas.end()) own = m_lrSyncDatas.insert(own, controller.NewDataRecord());
  (*own)->CopyFrom(*controller.GetCurrentDataRecord());
}

bool UnitSyncTotalData::IsActive(const SyncDataInterface& record) const {
  // A record outlasts its controller, since RemoveDataOwner leaves the sets alone; once the unit
  // has no such controller, the record counts as inactive.
  const ControllerBase* controller = m_rOwner->GetController(record.GetDataControllerType());
  return controller && controller->Actived();
}

// Sets that were filled from different controllers are not compared: the operation, which `what` names, logs
// it and ends, at once for a set of another size and at the first pair of different kinds otherwise.
bool UnitSyncTotalData::HasSameCount(const UnitSyncTotalData& other, std::string_view what) const {
  if (m_lrSyncDatas.size() == other.m_lrSyncDatas.size()) return true;
  Log::Error("Error !!! UnitSyncTotalData {} but they Has different Data Count self {} other {}", what,
             m_lrSyncDatas.size(), other.m_lrSyncDatas.size());
  return false;
}

bool UnitSyncTotalData::IsSameKind(size_t index, const UnitSyncTotalData& other,
                                   std::string_view what) const {
  const SyncDataInterface &own = *m_lrSyncDatas[index], &theirs = *other.m_lrSyncDatas[index];
  if (typeid(own) == typeid(theirs)) return true;
  Log::Error("Error !!! UnitSyncTotalData {} Invalid DataType is not match index {} self {} other {} ", what,
             index, static_cast<int>(own.GetDataControllerType()),
             static_cast<int>(theirs.GetDataControllerType()));
  return false;
}

bool UnitSyncTotalData::HasDiff(const UnitSyncTotalData& other, bool sync) const {
  if (!HasSameCount(other, "Compare two instance")) return false;
  for (size_t i = 0; i < m_lrSyncDatas.size(); ++i) {
    if (!m_lrSyncDatas[i] || !other.m_lrSyncDatas[i]) continue;
    if (!IsSameKind(i, other, "Compare")) return false;
    const SyncDataInterface& own = *m_lrSyncDatas[i];
    if (IsActive(own) && !own.IsEqual(*other.m_lrSyncDatas[i], sync)) return true;
  }
  return false;
}

void UnitSyncTotalData::Copy(const UnitSyncTotalData& other) {
  if (!HasSameCount(other, "Copy instance")) return;
  for (size_t i = 0; i < m_lrSyncDatas.size(); ++i) {
    if (!m_lrSyncDatas[i] || !other.m_lrSyncDatas[i]) continue;
    if (!IsSameKind(i, other, "Copy")) return;
    const SyncDataInterface& theirs = *other.m_lrSyncDatas[i];
    // Compared with `sync` off, so a field that alone calls for no message is still carried along.
    // The tolerance is measured from the last copied value: if it were 10, a value moving by 4 a
    // step would stay at 0 through 4 and 8 and be copied at 12.
    if (!m_lrSyncDatas[i]->IsEqual(theirs, false)) m_lrSyncDatas[i]->CopyFrom(theirs);
  }
}

void UnitSyncTotalData::FillUnitData(const UnitSyncTotalData& next, UnitSyncData& message,
                                     bool by_difference) const {
  if (!HasSameCount(next, "FillUnitDataByDifferent ")) return;
  for (size_t i = 0; i < m_lrSyncDatas.size(); ++i) {
    if (!m_lrSyncDatas[i] || !next.m_lrSyncDatas[i]) continue;
    if (!IsSameKind(i, next, "FillUnitDataByDifferent")) return;
    SyncDataInterface& last = *m_lrSyncDatas[i];
    const SyncDataInterface& current = *next.m_lrSyncDatas[i];
    // A full message has the part of each active controller written, changed or not. A partial one
    // leaves out equal parts, by the same test that LateUpdate makes through HasDiff.
    if (!IsActive(last) || (by_difference && last.IsEqual(current, true))) continue;
    last.FillUnitSyncData(current, message, by_difference);
  }
}

void UnitSyncController::OnInit() {
  if (!Owner()) return;
  Owner()
      ->GetUnitState(StateType::MoveState)
      ->AddStateStateOnChangedCallback({this, &UnitSyncController::OnMoveStateChange});
  m_rLastDataRecord.SetOwner(Owner());
  m_rCurrentDataRecord.SetOwner(Owner());
}

void UnitSyncController::Reset() {
  m_rLastDataRecord.Reset();
  m_rCurrentDataRecord.Reset();
  m_lrDataOwners.clear();
  if (ActorState* move = Owner() ? Owner()->FindUnitState(StateType::MoveState) : nullptr)
    move->RemoveStateStateOnChangedCallback({this, &UnitSyncController::OnMoveStateChange});
}

void UnitSyncController::AddDataOwner(SyncController& controller) {
  if (std::ranges::count(m_lrDataOwners, &controller) > 0) return;
  m_lrDataOwners.push_back(&controller);
  // Both sets take the record now. That keeps their sizes and order alike, and the new controller
  // starts out without a difference, so adding it sends nothing by itself.
  m_rLastDataRecord.FlashData(controller);
  m_rCurrentDataRecord.FlashData(controller);
}

bool UnitSyncController::IsLocal() const { return Owner() && Owner()->IsLocalPlayer(); }

void UnitSyncController::LateUpdate(int) {
  if (!s_bUseSync || !IsLocal()) return;
  for (SyncController* controller : m_lrDataOwners) m_rCurrentDataRecord.FlashData(*controller);
  if (m_rCurrentDataRecord.HasDiff(m_rLastDataRecord, true)) {
    // If this frame has had its message, the change travels with the next full one.
    SendSyncMessage();
    m_rLastDataRecord.Copy(m_rCurrentDataRecord);
  }

  const double period = UnitStateDefine::IsUnitMoving(Owner()) ? kMovingSendPeriod : kIdleSendPeriod;
  const double now = Time::Real();
  // While moving, a message at 10.0 s is followed, if nothing else goes out, by a full one in the
  // first late step past 10.3 s. Partial messages push that limit back but not the second one, so
  // after a full message at 10.0 s the next is due past 10.6 s. If this frame has already sent a
  // partial message, SendMessage turns the full one down and the next late step tries again.
  if (now - m_rLastSendTime > period || now - m_rLastSendFullTime > 2 * period) SendPeriodMessage();
}

void UnitSyncController::SendPeriodMessage() {
  if (!s_bDisableContinueMsg) SendMessage(false);
}

void UnitSyncController::NoteSend(bool full) {
  m_rLastSendTime = Time::Real();
  if (full) m_rLastSendFullTime = m_rLastSendTime;
  m_iLastSendFrame = Time::FrameCount();
}

void UnitSyncController::SendMessage(bool by_difference) {
  if (!IsLocal() || m_iLastSendFrame == Time::FrameCount()) return;
  // Noted before the sending, so a message that fails also uses up the frame and restarts the
  // clocks.
  NoteSend(!by_difference);

  auto& message = Emptied<ProtoMapLogic::TsmUnitSync>();
  UnitSyncData& data = *message.mutable_data();
  Stamp(data, *Owner());
  // The current set is as LateUpdate last filled it: a call from elsewhere sends that state, not
  // what the controllers have changed since.
  m_rLastDataRecord.FillUnitData(m_rCurrentDataRecord, data, by_difference);
  // The state bits go into partial messages too. They lie outside the two sets, so a change in
  // them is not what LateUpdate compares.
  FillUnitSyncDataWithUnitState(data);

  if (!GameManager::s_bIsOnlineGame) {
    // Offline, a test unit in the scene may replay the record on a ghost; it keeps a copy.
    if (TestSyncUnit* test = TestSyncUnit::Instance()) test->ReceiveSyncData(data);
    return SendPackageStat::Instance().StatSendPkg(by_difference, 0);
  }
  SendUnitSync(message, by_difference);
  if (s_bUseSyncLog) {
    Log::Warning("GF {} SendSyncUnitMsg ByDiff ? {} Data {} ", Time::FrameCount(), BoolText(by_difference),
                 GetDescFromUnitSyncData(data));
  }
}

void UnitSyncController::SendUniqueMessage(const UnitSyncData& data) {
  if (!IsLocal() || !GameManager::s_bIsOnlineGame) return;
  // The frame is not checked here, but it is marked, so a SendMessage later in the same frame does
  // nothing. Both clocks restart, and the two sets stay as they are.
  NoteSend(true);
  auto& message = Emptied<ProtoMapLogic::TsmUnitSync>();
  message.mutable_data()->MergeFrom(data);
  // Stamped after the merge, so that an id or time in the caller's data gives way to the unit's
  // own.
  Stamp(*message.mutable_data(), *Owner());
  SendUnitSync(message, true);
}

void UnitSyncController::FillUnitSyncDataWithUnitState(UnitSyncData& data) const {
  // The order of kSyncedStates fixes the bits: InWater alone gives 1, Swiming alone 2, both 3. A
  // new flag belongs at the end, so that the present ones keep their bits.
  uint64_t bits = 0;
  for (size_t i = 0; i < std::size(kSyncedStates); ++i)
    bits |= uint64_t{Owner()->HasState(kSyncedStates[i])} << i;
  data.mutable_statedata()->set_m_ulstate(bits);
}

void UnitSyncController::OnMoveStateChange(ActorState& record, int flag, bool on) {
  if (flag != static_cast<int>(MoveStateType::Jump) ||
      record.IsActorHaveState(MoveStateType::IgnoreSendJumpMsg))
    return;
  if (!IsLocal() || !GameManager::s_bIsOnlineGame || !GameManager::GetSubsystem<NetSubsystem>()) return;
  // Going on sends the begin message. Going off sends the end message unless Swiming is on by
  // then, so a begin may stay without an end.
  if (on) {
    SendJumpBegin(*Owner());
  } else if (!record.IsActorHaveState(MoveStateType::Swiming)) {
    SendJumpEnd(*Owner());
  }
}

// Records count from the frame in which they arrive, whatever their time stamp says.
void UnitSyncController::OnReceiveUnitData(const UnitSyncData& data) {
  // The loop goes by index and reads the size anew, so it stays valid if a controller's handling
  // adds an owner and the vector grows.
  for (size_t i = 0; i < m_lrDataOwners.size(); ++i) m_lrDataOwners[i]->OnReceiveSyncData(data, 0);
}

// An absent part prints as NULL, so the log line of a partial message shows which of these parts
// it carried. The state bits are not printed.
std::string UnitSyncController::GetDescFromUnitSyncData(const UnitSyncData& data) {
  const auto& aim = data.aimdata();
  const auto& move = data.movedata();
  std::string text = data.has_aimdata()
                         ? fmt::format(" ## Aim Data xz {} SH {}", aim.m_iaimposxz(), aim.m_iaimposh())
                         : " ## Aim Data NULL";
  text += data.has_movedata() ? fmt::format(" ## MoveData xz {} SH {} DirAndGear {} FacePitchYaw {} Order {}",
                                            move.m_icellxz(), move.m_iscenexz_cellheight(),
                                            move.m_imovedir_gear(), move.m_ifacepitchyaw(), move.m_iorder())
                              : " ## MoveData NULL";
  text += data.has_posedata() ? fmt::format(" ## PoseData pose {}", data.posedata().m_ipose())
                              : " ## PoseData NULL";
  return text;
}

}  // namespace qx
