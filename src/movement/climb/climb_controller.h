#pragma once

#include "movement/climb/climb_data.h"
#include "movement/smoothers.h"
#include "units/sync/data_based_sync_controller.h"

namespace qx {

// Takes a character onto a ladder, along it and off it again. The phase is the running record's order:
//
//   PrepareTakeOn, TakeOnOver, then Pause, Up, Down, Left and Right as he is told,
//   then PrepareTakeOff and TakeOffOver, or BreakBegin, BreakProcess and BreakOver.
//
// It and the common move controller switch each other off. Another player's controller has no ladder, and
// only follows his records.
class ClimbController : public DataBasedSyncController<ClimbData> {
 public:
  static constexpr ControllerType kType = ControllerType::CT_SyncClimb;
  // Getting on and off takes one logic frame, without an animation of its own.
  static inline bool s_bUseDirectlySet = true;

  // Both ignore a trigger that belongs to no ladder.
  void StartToClimb(Handle<LadderTakeOn> trigger);
  void EndClimbing(Handle<LadderTakeOff> trigger);
  // An order holds until the next one. Those that do not suit the ladder are ignored.
  void Climb(ControlEvent order);
  void ClimbStop() { Stop(); }
  bool IsClimbOver() const { return m_bIsOver; }

  ControllerType GetControllerType() const override { return kType; }
  void Reset() override;
  void OnRecycle() override;
  void OnReceiveSyncData(const UnitSyncData& data, int delta_frames) override;
  void StopImmidate() override {}
  bool IsOwnerAllowToSendSyncMessage() override { return Owner() && Owner()->IsLocalPlayer(); }

 protected:
  void OnInit() override;
  void OnSetActive(bool active) override;
  void OnStart(const ClimbData&) override {}
  void OnStop() override;
  bool IsSyncFinished() override { return m_bIsOver; }
  bool IsSimulateFinished() override { return m_bIsOver; }
  void OnRealFinish() override {}
  ProcessResult ProcessInputOrderInfo(InputOrderInfo& order) override;
  std::shared_ptr<ClimbData> GetCurOwnerData() override;
  bool CheckNextProtoDataFit(const ClimbData&) override { return true; }
  void OnCheckCurProtoData() override { Running().CopyFrom(m_rCurProtoData); }
  void UpdateDetailSyncTask(uint64_t frames) override;
  void UpdateDetailSimTask(int delta) override;
  void SimUpdateOnNotStartOrFinished() override {}

 private:
  // A glide onto or off the ladder. It is in server coordinates, which stay put when the world is recentred.
  struct TransitionInfo {
    Vector3 TransSrcPos, TransDestPos;
    Vector3 TransSrcRot, TransDestRot;
    int TransTotalTime = 0, TransTime = 0;  // Milliseconds.
  };

  ClimbData& Running() { return m_rCurProtoRunningData; }

  // The phases (climb_controller.cpp)
  void UpdateOrder();
  void BeginTransition(const Vector3& client_target, const Vector3& facing, int milliseconds);
  void UpdatePrepareProcess(int milliseconds, ControlEvent next);
  void UpdateClimb(int milliseconds);
  void CheckCurrentClimbOrder();
  void BreakClimbBegin();
  void TakeOffOver();
  void ForgetLadder();
  void DoClimbWithCurrentData(bool send);

  // What is seen of it (climb_display.cpp)
  void UpdateClimbAnim();
  void RecoverClimbState();

  bool m_bIsOver = false;
  Handle<Ladder> m_rCurrentLadder;
  Handle<LadderTakeOn> m_rCurrentTakeOn;
  std::optional<TransitionInfo> m_rTransInfo;
  ControlEvent m_eBufferedOrder = ControlEvent::None;
  ControlEvent m_eLastOrder = ControlEvent::None;  // The phase that the animation was last told of.
  MoveXZSmoother m_rYSmoother;
};

}  // namespace qx
