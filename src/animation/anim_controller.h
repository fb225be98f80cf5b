#pragma once

#include "animation/anim_interfaces.h"
#include "animation/anim_param_smoother_manager.h"
#include "animation/update_order.h"
#include "units/controllers/controller_base.h"

namespace qx {

// A unit's door to its animation. The visual owns the implementations and attaches them once its model is
// there.
class AnimController : public ControllerBase {
 public:
  static constexpr ControllerType kType = ControllerType::CT_Anim;
  ControllerType GetControllerType() const override { return kType; }
  ~AnimController() override;

  // For a unit without animation, a control that does nothing and a null modifier.
  static IAnimControlInterface& ControlOf(UnitBase& unit);
  static IAnimParamModifier* ModifierOf(UnitBase& unit);

  void AttachAnimInterface(IAnimControlInterface* control, IAnimParamModifier* modifier, IIkInterface* ik,
                           IUnitMoveAnimAdepter* adapter);

  // Each is null before the attachment, and once what it names is gone.
  IAnimControlInterface* AnimControlInterface() const { return m_rAnimCtrl.Get(); }
  IAnimParamModifier* AnimModifier() const { return m_rAnimModifier.Get(); }
  IIkInterface* IKInterface() const { return m_rIKInterface.Get(); }
  AnimParamSmootherManager* AnimParamSmootherMgr() const {
    return has_smoothers_ ? &m_rAnimParamSmootherMgr : nullptr;
  }

  // Of unit length, or zero: x to the right, y forward.
  Vector2 GetAnimMoveDir() const;
  Vector2 GetMoveSpeedDir() const { return GetAnimMoveDir(); }

  // For after the owner has dropped the subscribers of its move flags.
  void WatchMoveState();

  void Update(int delta) override;
  void LateUpdate(int) override {}
  bool HasLateStep() const override { return false; }
  void Reset() override;
  void OnRecycle() override;

 protected:
  void OnInit() override;

 private:
  void OnMoveStateChange(ActorState& record, int flag, bool on);

  // Starts fetching what the modifier's writes will read, as of its last step.
  void FetchModifierLines() const;

  // What each frame's step reads comes first, together: where it came in the pass, the adapter and what the
  // step reads of the modifier.
  UpdateOrder<AnimController>::Places order_places_;
  Handle<IUnitMoveAnimAdepter> m_rAnimMoveAdept;
  Handle<IAnimParamModifier> m_rAnimModifier;
  bool has_smoothers_ = false;
  // Those of the modifier as of the last step, which are fetched ahead of the next.
  IAnimParamModifier::HotLines modifier_lines_{};
  // Its own, so that each frame's pass over the smoothers reads lines near this one. It is there from the
  // first attachment on, and is not part of what a const controller promises to keep.
  mutable AnimParamSmootherManager m_rAnimParamSmootherMgr;
  Handle<IAnimControlInterface> m_rAnimCtrl;
  Handle<IIkInterface> m_rIKInterface;
};

}  // namespace qx
