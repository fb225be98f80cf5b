#pragma once

// What authors put on a model to describe it to the unit code.

#include "engine/math/geometry.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"
#include "units/state/unit_state_define.h"

namespace qx {

class UnitVisualBase;

// The character controller's capsule in each pose. A size holds the radius in x and the height in y.
class UnitVisualColliderSwitcher : public Component {
 public:
  // An unknown pose counts as standing here, and has zero vectors below.
  void SwitchColliderSize(PoseStateType pose);
  std::pair<Vector3, Vector3> GetPoseCenterAndSize(PoseStateType pose) const;

  Vector3 StandCenter, StandSize;
  Vector3 CrouchCenter, CrouchSize;
  Vector3 CrewCenter, CrewSize;  // Prone.
};

// A box whose corners feel for the ground, so that a wide model lies well on a slope.
class SceneObjectBounds : public Component {
 public:
  bool IsEnableAutoFitGround() const { return EnableAutoFitGround; }
  // Drops the four top corners to the ground. False if one finds none.
  bool GenerateTopGroundVertex(bool use_zero_height);
  Vector3 GetBoundsGroundNormal(bool use_zero_height);

  bool EnableAutoFitGround = true;
  Bounds ObjectBounds;
  std::array<Vector3, 4> TopVertexs;
};

class GameModelExtraInfo : public Component {
 public:
  bool IsCanStayOnTheAbove() const { return CanStayOnTheAbove; }

  bool CanStayOnTheAbove = true;
};

struct UnitModelData {
  int Count = 0;  // The lowest stack count at which it is shown.
  Handle<SceneObject> ApplyObj;
};

// Shows one item, a small pile or a large one, by the size of a stack.
class UnitModelStackController : public Component {
 public:
  void SetModelStackCount(int count);
  void HideAllObj();

  void OnCreate() override { SortStages(); }
  void OnFieldsChanged() override { SortStages(); }
  void OnEnable() override { SetModelStackCount(1); }

  std::vector<UnitModelData> ModelDataList;

 private:
  void SortStages();
};

// Only marks a model.
class UnitBoneVisibleSetter : public Component {};

// Passes its object's collisions on to a visual.
class UnitVisualCollideAdept : public Component, public ContactListener {
 public:
  void InitUnitVisual(UnitVisualBase* visual);
  UnitVisualBase* UnitVisual() const { return m_rUnitVisual.Get(); }

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  Handle<UnitVisualBase> m_rUnitVisual;
};

}  // namespace qx
