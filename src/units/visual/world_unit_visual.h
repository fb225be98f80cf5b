#pragma once

#include "render/view/visual_lod_switcher.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

class CharAnimControl;
class CreateUnitModelInfoCollection;
class MonsterMoveAnimAdepter;
class SceneObjectBounds;
class WorldUnit;

// One model, played by a plain animator if it has one.
class WholeBodyVisual : public UnitVisualBase {
 public:
  // Only the root model counts.
  void LoadWholeBodyModel(const CreateUnitModelInfoCollection& models);
  CharAnimControl* GetAnimControl() const { return m_rAnimCtrl.get(); }

 protected:
  void OnLoadModelOver(const std::string& path, Handle<SceneObject> model, bool is_root_model) override;
  void OnBindVisualObj(Handle<SceneObject> object) override;
  void OnReset() override;
  void OnUpdate(int delta) override;
  void OnDie() override;
  void ViewLODChanged() override { m_rLodSwitcher.UseLod(ViewLOD()); }

 private:
  void InitAnimation();
  void ResetAnimation();

  // First, as the frame step reads it.
  std::shared_ptr<CharAnimControl> m_rAnimCtrl;
  std::shared_ptr<MonsterMoveAnimAdepter> m_rMoveAnimAdepter;
  VisualLodSwitcher m_rLodSwitcher;
};

class WorldUnitVisual : public WholeBodyVisual {
 public:
  // Inactive colliders are triggers. A switch that is not saved is a passing one, as during a fall.
  void UpdateColliderActive(bool active, bool save_active_state);
  // Some collider is solid.
  bool IsContainCollider() const { return contains_collider_; }
  // The saved state.
  bool ColliderIsActive() const { return collider_is_active_; }

  // Tilts the model to the ground, and keeps the heading that it arrived with.
  void FitGround(Vector3 normal);
  void SetHideState(bool hide);

 protected:
  void OnInit() override;
  void OnBindVisualObj(Handle<SceneObject> object) override;
  void OnReset() override;
  void OnDie() override;
  void OnRevive() override { UpdateColliderActive(true, true); }

 private:
  WorldUnit* OwningWorldUnit() const;
  bool SwitchColliders(bool solid);

  Handle<SceneObjectBounds> ObjectBounds;
  Quaternion DefaultRotation = kIdentity;
  bool contains_collider_ = false, collider_is_active_ = false;
  std::optional<bool> CurrentColliderActiveState;
};

}  // namespace qx
