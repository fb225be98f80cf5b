#pragma once

#include "animation/anim_interfaces.h"

namespace qx {

class ActorProperty;
enum class ActPropDef;

// Init forgets everything about an earlier unit, so an adapter can be pooled.
class UnitMoveAnimAdepterBase : public Tracked, public IUnitMoveAnimAdepter {
 public:
  void Init(UnitBase* owner, IAnimControlInterface* control, IAnimParamModifier* modifier,
            AnimParamSmootherManager* smoothers) override;
  void Reset() override;

 protected:
  bool IsBound() const { return m_rOwner && m_rAnimModifier && m_rAnimParamSmootherMgr; }

  Handle<UnitBase> m_rOwner;
  Handle<IAnimParamModifier> m_rAnimModifier;
  Handle<AnimParamSmootherManager> m_rAnimParamSmootherMgr;
};

// Drives "isMove", "MoveTrig", "pose_Speed", "DirX", "DirY" and "pose_Forback".
class CharactorMoveAnimAdepter final : public UnitMoveAnimAdepterBase {
 public:
  enum class DirXYLerpType { Slerp, Line };

  void Init(UnitBase* owner, IAnimControlInterface* control, IAnimParamModifier* modifier,
            AnimParamSmootherManager* smoothers) override;
  void Update() override;
  // Forces "pose_Status" to climbing while the unit climbs.
  void CheckClimb();

 private:
  static constexpr float kNotReleased = -1;

  // `fallback` is for a unit without properties.
  float Property(ActPropDef id, float fallback) const;
  void UpdateIsMove();
  void UpdateRush();
  void UpdateDirXYAndForbackValue();
  void CheckDirXDirY();
  void UpdateForback();
  void UpdateDirLerpType(float delta_angle);
  void UpdateDirXY();
  void RunBlend(int32_t param, bool on, float full_range_time);

  Vector2 m_vCurDir;
  Vector2 m_vLastDir;  // Follows the current direction, and is what the animator sees.
  float m_fDirReleaseBegin = kNotReleased;
  DirXYLerpType m_eDirXYLerpType = DirXYLerpType::Slerp;
  bool m_bShowLog = false;
};

// Drives "Gear", from 0 at rest to 2 at the speed that the run was animated for.
class MonsterMoveAnimAdepter final : public UnitMoveAnimAdepterBase {
 public:
  void Init(UnitBase* owner, IAnimControlInterface* control, IAnimParamModifier* modifier,
            AnimParamSmootherManager* smoothers) override;
  void Update() override;

 private:
  Vector3 VisualPosition() const;

  Vector3 m_vLastPos;
};

}  // namespace qx
