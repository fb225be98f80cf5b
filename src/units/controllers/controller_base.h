#pragma once

#include "engine/base/handle.h"

namespace qx {

class UnitBase;

// A unit's controller slots.
enum class ControllerType {
  CT_InValid,
  CT_CharactorPlayerCtrl,
  CT_SyncCommonMove,
  CT_SyncTargetMove,
  CT_SyncClimb,
  CT_SyncPose,
  CT_SyncAimPos,
  CT_Anim,
  CT_UnitSync,
  CT_Count,
};

// Drives one aspect of a unit. Controllers are pooled, and keep their active flag from one unit to the next.
//
// A concrete class names its slot as `static constexpr ControllerType kType`, and has a row in the table of
// controller_manager.cpp.
class ControllerBase : public Tracked, public std::enable_shared_from_this<ControllerBase> {
 public:
  void Init(UnitBase* owner);
  UnitBase* Owner() const { return m_rOwner.Get(); }

  bool Actived() const { return m_bActived; }
  // Becoming active switches off the owner's controllers that this one excludes.
  void SetActive(bool active);
  void AddMutexController(ControllerType type);
  void RemoveMutexController(ControllerType type) { std::erase(m_leMutexCtrls, type); }

  // Deltas are whole milliseconds. Only active controllers get Update, but all get LateUpdate.
  virtual void Update(int delta) = 0;
  virtual void LateUpdate(int delta) = 0;
  virtual void Reset() = 0;
  // After Reset, on the way to the pool: forgets what a reset keeps but the next unit must not inherit.
  virtual void OnRecycle() {}
  virtual ControllerType GetControllerType() const = 0;
  // False for a class whose Update has nothing to do, which its unit then leaves out of the frame step. It
  // must not change over the controller's life.
  virtual bool HasFrameStep() const { return true; }
  // The same for LateUpdate.
  virtual bool HasLateStep() const { return true; }

 protected:
  virtual void OnSetActive(bool /*active*/) {}
  virtual void OnInit() = 0;

 private:
  Handle<UnitBase> m_rOwner;
  bool m_bActived = false;
  std::vector<ControllerType> m_leMutexCtrls;
};

}  // namespace qx
