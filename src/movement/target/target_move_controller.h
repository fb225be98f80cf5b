#pragma once

#include "core/game_util.h"
#include "movement/smoothers.h"
#include "movement/target/target_motion.h"
#include "movement/target/target_move_data.h"
#include "units/sync/data_based_sync_controller.h"

namespace qx {

struct TargetMoveLogicParam {
  // Keeps CurProtoDestRot.
  void Rest(const UnitBase* unit);
  void SetCurProtoDestPos(const Vector3& position, uint64_t dig_guid);

  Vector3 CurProtoDestPos;   // Where the unit should be by now.
  int CurProtoDestRot = -1;  // How it should face while it turns on the spot.
  Vector3 CurSimDestPos;     // Where its visual was at the start of the last step.
  int StartAngle = -1;
  int TargetAngle = -1;  // The heading of travel.
  int CurSpeed = 0, RotSpeed = 0;
};

// Moves a unit that the server drives, such as a monster. Each logic frame works out afresh, from the time
// since its order, where it should be. Each rendered frame moves it towards there and keeps it on the ground.
class TargetMoveController : public DataBasedSyncController<TargetMoveData> {
 public:
  static constexpr ControllerType kType = ControllerType::CT_SyncTargetMove;
  // Metres above the unit from which the ground is looked for.
  static inline float s_fLandOnGroundDetectOff = 1;
  static inline bool s_bUseTargetMoveLog = false;

  // False for a record that is not sound.
  bool Move(std::shared_ptr<TargetMoveData> record);
  // From where the unit is, at its top speed.
  bool Move(const Vector3& target);
  bool Move(const Vector3& target, int start_fit_angle, int target_fit_angle, int rot_speed);

  const TargetMoveData& CurData() const { return m_rCurProtoRunningData; }
  int MaxSpeed(int least_gear = std::numeric_limits<int>::min()) const;
  int Acc() const;
  int Desc() const;

  ControllerType GetControllerType() const override { return kType; }
  void Reset() override;
  void OnRecycle() override;
  void OnReceiveSyncData(const UnitSyncData&, int) override {}
  void StopImmidate() override {}
  bool IsOwnerAllowToSendSyncMessage() override { return Owner() && Owner()->IsLocalPlayer(); }

 protected:
  void OnInit() override;
  void OnStart(const TargetMoveData&) override {}
  void OnStop() override;
  bool IsSyncFinished() override { return true; }
  bool IsSimulateFinished() override;
  void OnRealFinish() override;
  ProcessResult ProcessInputOrderInfo(InputOrderInfo&) override { return ProcessResult::Ingore; }
  std::shared_ptr<TargetMoveData> GetCurOwnerData() override;
  bool CheckNextProtoDataFit(const TargetMoveData& candidate) override;
  void OnCheckCurProtoData() override;
  void UpdateDetailSyncTask(uint64_t frames) override;
  void UpdateDetailSimTask(int delta) override;
  void SimUpdateOnNotStartOrFinished() override;

 private:
  void Rest();
  void SetDestination(const Vector3& position);
  bool StandsOnPiece() const;
  void Face(const Vector3& course, bool has_arrived);
  float GetMaxSimMoveHor() const;
  Vector3 WithoutOvershoot(const Vector3& from, const Vector3& course, Vector3 next);

  TargetMoveLogicParam m_rParam;
  MoveXZSmoother m_rHorSmoother;
  MoveYSmoother m_rVerSmoother;
  SlerpAngleMemo turn_;
};

}  // namespace qx
