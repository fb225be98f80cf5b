#pragma once

#include "engine/math/geometry.h"
#include "units/kinds/charactor.h"

namespace qx {

class LadderTakeOff;
class LadderTakeOn;
enum class ActPropDef;

// The player at this client. He shares the build manager's loader, so that his loads and those of buildings
// happen in one order.
class LocalCharactor : public Charactor {
 public:
  using StateCallback = Callback<void(bool)>;

  // Each callback is told the present state at once, and every change after that. He is "watering" while he
  // stands in water whose depth lies within the band.
  void SetInWaterChangeCallBack(StateCallback callback, float min_depth, float max_depth);
  void SetOnLadderStateChangeCallBack(StateCallback callback);
  void SetLadderOnTriggerChangeCallBack(StateCallback callback);
  void SetLadderOffTriggerChangeCallBack(StateCallback callback);

  // A ladder's triggers call these with themselves when he enters, and with null when he leaves.
  void OnLadderOnTriggerChange(Handle<LadderTakeOn> trigger);
  void OnLadderOffTriggerChange(Handle<LadderTakeOff> trigger);
  void StartToClimb();
  void EndClimbing();
  // He lets go.
  void ClimbBreakBegin();

  // Something that he may be standing on has gone from there, in client coordinates.
  void ObjectDisappear(const Vector3& origin, float radius);
  void ObjectDisappear(const Bounds& bounds);

  void UpdatePVPFlag(bool enabled) { PVPFlag = enabled; }
  bool IsEnabeldPVP() const { return PVPFlag; }

  UnitVisualType GetUnitVisualType() const override { return UnitVisualType::LocalCharactor; }
  OrdinalResourceLoader& GetResourceLoader() override;
  bool InitIsClearResourceLoader() const override { return false; }
  void InitStateMap() override;
  void UnitVisualOnInit() override;
  int InteractiveGetMonitorType() override { return std::numeric_limits<int>::max(); }
  int GetAttackDetectLayer() const override;

 protected:
  void OnInit() override;
  void OnReset() override;
  void OnDie() override;

 private:
  bool IsWateringAt(float depth) const;
  void OnActorPropertyChanged(ActPropDef id, float old_value, float new_value);
  void MoveActorStateOnChanged(ActorState& record, int flag, bool on);
  void TrackJump(bool jumping);
  bool IsLadderOffShielded() const { return ShieldLadderOffTimerID >= 1; }
  void EndLadderOffShield(int timer_id);
  void Fall();

  StateCallback InWateringChangeCallBack, OnLadderStateChangeCallBack;
  StateCallback LadderOnTriggerChangeCallBack, LadderOffTriggerChangeCallBack;
  bool CurrentIsWatering = false;
  float WateringMinDepth = 0, WateringMaxDepth = 0;
  Handle<LadderTakeOn> CurrentLadderTakeOn;
  Handle<LadderTakeOff> CurrentLadderTakeOff;
  Handle<LadderTakeOff> CacheLadderTakeOff;  // Seen while it could not take effect.
  int ShieldLadderOffTimerID = -1;
  bool CurrentIsLadderStart = false, PVPFlag = false;
  Vector3 StartJumpPosition;  // Zero while he does not jump.
};

}  // namespace qx
