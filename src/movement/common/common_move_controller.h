#pragma once

#include "core/game_util.h"
#include "engine/physics/character_controller.h"
#include "movement/common/motion_axes.h"
#include "movement/ground/ground_desc.h"
#include "movement/move_data.h"
#include "movement/smoothers.h"
#include "movement/water_fall.h"
#include "units/sync/data_based_sync_controller.h"

namespace qx {

class Sloper;
class UnitVisualColliderSwitcher;

// Moves a unit that walks, jumps, falls and swims: the local player by orders, and the others by the records
// that they send.
//
// It runs on two clocks. Each logic frame advances the running record, which knows nothing of obstacles. Each
// rendered frame moves the unit's capsule after that record, and writes back where the capsule was stopped.
//
// Positions are in server coordinates unless a name says "client". Each section below has its own file.
class CommonMoveController : public DataBasedSyncController<MoveData> {
 public:
  static constexpr ControllerType kType = ControllerType::CT_SyncCommonMove;
  // Metres of water from which a unit swims, which is also how far below the surface its feet float.
  static inline float s_fSwimHeightGate = 1.2f;
  static inline bool s_bUseDebugSlopeFallLog = false, s_bUseDebugFinalMoveDistLog = false;

  // Orders and records (common_move_controller.cpp)

  // In the air and just after landing, move and shift orders are kept for later, and others are ignored.
  void Move(ControlEvent order, uint32_t gear = 100, bool send_unique = false);
  bool Move(std::shared_ptr<MoveData> record) { return ProcessData(std::move(record), true); }
  // Brakes to rest.
  void StopMove() { Stop(); }
  void StopImmidate() override;
  // Angles are degrees. Only the local player is raised by `height_offset`.
  void Teleport(Vector3 position, float heading, float pitch, float height_offset);
  void SendUniqueMoveData(MoveData record);

  ControllerType GetControllerType() const override { return kType; }
  void SyncUpdate() override;
  void Reset() override;
  void OnRecycle() override;
  bool IsOwnerAllowToSendSyncMessage() override { return Owner() && Owner()->IsLocalPlayer(); }

  // Other units' records (received_records.cpp)

  void OnReceiveSyncData(const UnitSyncData& data, int delta_frames) override;

  // Facing and the logic frame (logic_frame.cpp)

  // A drag of the view. Offsets count from its beginning.
  void RotateBegin();
  void RotateDist(int yaw_offset, int pitch_offset);
  void RotateEnd();

  Vector3 GetCurProtoMoveDir() const;
  Vector3 GetCurProtoShiftDir() const;
  Vector3 GetCurProtoRealMotionDir() const;

  Sloper* GetSloper() const { return m_rSloper.Get(); }
  // Starts fetching what GetSloper reads of the controller.
  void PrefetchSloperLink() const { Prefetch(&m_rSloper, sizeof m_rSloper); }
  void SetSloper(Sloper* sloper);
  // Null without a sampler. The first gives the plane that the unit is heading for.
  const StepPlane* GetStepPlane() const;
  const StepPlane* GetStepPlane(GroundDesc::StepType type) const;

  // Jumps, falls and landing (jumping.cpp)

  void Jump();
  void Fall();
  void LandOnGround();
  // Metres that the unit steps down without falling.
  float GetFallHeightGate() const;

  // Water (swimming.cpp)

  void SetWaterFall(Handle<WaterFall> fall, WaterFall::WaterFallType type);
  WaterFall* GetCurrentWaterFall() const;

 protected:
  void OnInit() override;
  void OnSetActive(bool active) override;
  void OnStart(const MoveData&) override {}
  void OnStop() override;
  bool IsSyncFinished() override;
  // Gravity never rests, so a run ends only when it is stopped from outside.
  bool IsSimulateFinished() override { return false; }
  void OnRealFinish() override;
  ProcessResult ProcessInputOrderInfo(InputOrderInfo& order) override;
  std::shared_ptr<MoveData> GetCurOwnerData() override;
  bool CheckNextProtoDataFit(const MoveData& candidate) override;
  void OnCheckCurProtoData() override;
  void UpdateDetailSyncTask(uint64_t frames) override;
  void UpdateDetailSimTask(int delta) override;
  void SimUpdateOnNotStartOrFinished() override;

 private:
  // The downward probes use a sphere of this share of the capsule's radius, so that they miss the walls
  // beside it.
  static constexpr float kProbeRadius = 0.5f;
  // The fall speed of a record that waits at the top of its jump.
  static constexpr int kApexHoldSpeed = -1;

  struct FacingDrag {
    bool active = false;
    Vector2Int begin;            // Yaw and pitch.
    Vector2Int ordered_offset;   // As of the last orientation order,
    uint64_t ordered_frame = 0;  // which was given then.
  };

  // One rendered frame's move of the capsule.
  struct VisualStep {
    Vector3 origin, planned;
    CollisionFlags flags = 0;
  };

  // What a unit in the air has touched below, in client coordinates.
  struct Contact {
    Vector3 point, normal;
    Handle<Collider> collider;
  };

  // The outcome of putting a unit down among obstacles.
  struct Placement {
    Vector3 position;
    bool was_free = false, walked_back = false;
  };

  MoveData& Running() { return m_rCurProtoRunningData; }
  const MoveData& Running() const { return m_rCurProtoRunningData; }
  bool Has(MoveStateType flag) const { return Owner()->HasState(flag); }
  void Set(MoveStateType flag, bool on) { Owner()->SetState(flag, on); }
  bool IsJumping() const { return Has(MoveStateType::Jump); }
  bool IsSwimming() const { return Has(MoveStateType::Swiming); }
  CharacterController* Capsule() const;
  Vector3 VisualPos() const;
  Vector3 VisualClientPos() const;
  void SetVisualPos(const Vector3& position);
  void SetVisualHeight(float height);

  // common_move_controller.cpp
  void ListenToStates(bool listen);
  void RestartFrom(const MoveData& record);
  void RefreshRunningParam();
  void PublishGears();
  void ZeroSpeeds();

  // received_records.cpp
  bool FoldIntoLastRecord(const MoveData& record);
  // Its first records only repeat where it stands, and the ground there may not have loaded yet.
  bool IsIdleNewcomer() const;

  // logic_frame.cpp
  void SyncdRotate(const Vector2Int& yaw_and_pitch, ControlEvent order);
  void UpdateOrder();
  void CalcRot();
  void CheckSlope();
  bool IsAgainstWaterFall(int move_speed, int shift_speed) const;
  void CalcDest();

  // jumping.cpp
  // What GetFallHeightGate reads beyond the step's other reads: the memo of the sizes, among the last fields,
  // and once that has had time to arrive, the sizes that it names.
  void PrefetchSizesMemo() const { Prefetch(&sized_model_, sizeof(sized_model_) + sizeof(sizes_)); }
  void PrefetchSizes() const;
  void CalcVerMove();
  void SetFallSpeed(int speed);
  void CheckJump();
  bool TrigJumpOrder();
  void RealJump();
  void SetJump(bool jumping);
  void ForceChangePoseToStand();
  void OnLandLockOver();

  // move_states.cpp
  void UpdateMoveState(const Vector3& step);
  void UpdateMoveStateDetail();
  Vector3 GetPredictMoveDistWhenOverSlopeGate() const;

  // visual_step.cpp
  void SimVisualTransToLogicTrans(int delta);
  bool CheckUnitVisualValidOnSim();
  bool CheckSimPosIsOverProtoPos() const;
  Vector3 CalcSmoothedMoveDist(int delta);
  void HurryToNextRecord(int delta, float& level, float& rise);
  float GetMaxSimMoveDistHor() const;
  Vector3 CheckDelta(const Vector3& step) const;
  CollisionFlags AttemptMove(const Vector3& step);
  CollisionFlags MoveWhileFixing(const Vector3& step);
  bool MustMoveWhileStanding() const;
  void CheckRealMoveValid(const VisualStep& step);
  bool IsCrossWall(const Vector3& from, const Vector3& to) const;
  void CheckPosBelowTerrain();
  void FinalMoveLerp(const Vector3& origin);

  // contacts.cpp
  Vector3 CollisionProcess(VisualStep& step);
  Vector3 ProcessHasCollisionBelowOrOnGround(VisualStep& step);
  Vector3 ProcessNoCollisionBelow(const VisualStep& step);
  bool SettleAirborneContact(VisualStep& step);
  void RestAtVisualHeight();
  bool IsAboveGroundAhead() const;
  void FallOrSettle(const VisualStep& step);
  const StepPlane* HighestStepPlane() const;
  bool CanStayOn(const StepPlane* highest, const VisualStep& step) const;
  float GetOwnerPosToStepPosDistGate(bool below, const Vector3& move) const;
  std::optional<Contact> GetCollideInfo() const;

  // sliding_off.cpp
  void ProcessCollisionFall(VisualStep& step, const Contact& contact);
  // The direction, and the metres that lie below the unit there.
  std::pair<Vector3, float> WayOffContact(const Contact& contact) const;
  CollisionFlags DoAdditiveMoveDeltaPos(const VisualStep& step, const Vector3& motion);

  // ground_placement.cpp
  void ProcessCollisionOnGround(const VisualStep& step, bool below);
  std::optional<float> SampleFootHeight() const;
  Placement PlaceAmongObstacles(const VisualStep& step, const Vector3& target) const;
  Vector3 WalkBack(const Vector3& origin, const Vector3& target, int layers) const;
  Vector3 SteadyPlacement(const VisualStep& step, const Placement& placement);
  int CheckCapsuleOverlap(const Vector3& position, int layers, std::span<Handle<Collider>> found) const;
  bool IsBlockedAt(const Vector3& position, int layers) const;

  // swimming.cpp
  void CheckSwiming();
  void LeaveWater();
  // Gives the step that the water made. `may_stand` is cleared while it carries the unit.
  Vector3 ProcessInWaterFall(bool& may_stand);
  // True if that ended on something solid.
  bool RideWaterFall(const Vector3& face, float slope);
  void OnMoveStateChange(ActorState& record, int flag, bool on);
  void OnPoseStateChange(ActorState& record, int flag, bool on);

  MoveLogicParam m_rCurProtoRunningMoveParam;
  MoveLogicParam m_rLastRunningMoveParam;  // As the present logic step found it.
  FacingDrag drag_;
  bool m_bRotatingToFace = false;
  MoveData m_rJumpLockMoveInfo;  // The move and shift orders to resume after landing.

  MoveXZSmoother m_rHorSmoother;
  MoveYSmoother m_rVerSmoother;
  SlerpAngleMemo move_turn_, face_turn_;  // Of the visual's heading, as it follows the logic's.
  Handle<Sloper> m_rSloper;
  std::array<Handle<WaterFall>, static_cast<size_t>(WaterFall::WaterFallType::Count)> m_rWaterFall;
  // What the unit, in the air, last touched and could not stand on.
  Handle<SceneObject> unsafe_footing_;
  Vector3 m_vLastOnGroundPos;
  Vector3 m_vLastFinalDelta;  // The last step of a jump.
  // The collider sizes of the model that it last found them on, which are asked for in every step.
  mutable Handle<SceneObject> sized_model_;
  mutable Handle<UnitVisualColliderSwitcher> sizes_;
};

}  // namespace qx
