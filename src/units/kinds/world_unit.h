#pragma once

#include "units/kinds/unit_component.h"
#include "units/unit_runable.h"

namespace qx {

// Everything in the world that is not a player's character. Its components say what it is.
class WorldUnit : public UnitRunable {
 public:
  // Asking again for a kind gives the same component, initialised again.
  UnitComponentBase* AddUnitComponent(WorldUnitComponentType type);
  UnitComponentBase* GetUnitComponent(WorldUnitComponentType type) const;

  // The visual tells the components of its life through these.
  void BindUnitComponentVisual(UnitVisualBase* visual);
  void BindUnitComponentVisualObj(Handle<SceneObject> main_object);
  void UnintUnitComponentVisual();

  // Drops it from `ground_offset` metres above its initial position, with an upward speed to start with, and
  // from then on keeps it on the ground there.
  void EnabledAutoGround(float ground_offset, float start_speed, float gravity);
  // One step of that, if the terrain there is loaded. It hides the base's check, which is about gravity.
  void CheckAutoGround();
  // The step itself, onto whatever ground there is.
  void SettleOnGround();

  bool IsContainCollider() const;
  void AddLockMixLowerWeightState(int state);

  UnitVisualType GetUnitVisualType() const override { return UnitVisualType::WorldUnit; }
  int GetDetectLayer() const override;
  bool CanStayOnTheAbove() const override;

 protected:
  void OnInit() override { InitRunnablePrimites(kProperty | kExcutor); }
  void OnReset() override;
  void OnUpdate(int delta) override;
  void OnInitVisualWithMetaData(int meta_data_id, const CreateUnitModelInfoCollection* models) override;
  void OnTemplateLoad(Handle<SceneObject> child) override;
  void OnTemplateUnLoad(Handle<SceneObject> child) override;

 private:
  // Units on the ground take turns, so that each is checked in one of this many frames.
  static constexpr int AutoGroundUpdateBatchCount = 10;

  template <class Visit>
  void ForEachComponent(Visit visit);
  bool HasLanded() const;
  bool IsGroundCheckDue() const;

  // What the frame step reads comes first, in the unit's last cache line.
  bool components_step_ = false;  // Some kind among them has a frame step.
  bool IsAutoGround = false;
  int AutoGroundUpdateBatch = 0;
  float GroundOffset = 0;         // Metres above the ground.
  float DefaultGravitySpeed = 0;  // The present speed of the fall, upwards positive.
  float GravitySpeed = 0;         // Its acceleration, downwards positive.
  std::vector<std::shared_ptr<UnitComponentBase>> UnitComponentList;
};

}  // namespace qx
