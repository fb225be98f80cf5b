/*
 * Holds a controller's owner, active flag and excluded slots, and reports a change of the flag to
 * the owner, then the subclass, then the excluded controllers.
 */
#include "units/controllers/controller_base.h"

#include "engine/base/log.h"
#include "units/unit_base.h"

namespace qx {

void ControllerBase::Init(UnitBase* owner) {
  m_rOwner = owner;
  if (!owner) Log::Error(" ERROR Controller Init Owner is null");
  OnInit();
}

void ControllerBase::SetActive(bool active) {
  if (std::exchange(m_bActived, active) == active) return;
  if (UnitBase* owner = Owner()) owner->NoteControllerState(*this);
  OnSetActive(active);
  if (!active || !m_rOwner) return;
  // An index survives a hook that changes this list, where an iterator could dangle.
  for (size_t i = 0; i < m_leMutexCtrls.size(); ++i) {
    if (ControllerBase* excluded = m_rOwner->GetController(m_leMutexCtrls[i])) excluded->SetActive(false);
  }
}

void ControllerBase::AddMutexController(ControllerType type) {
  if (std::ranges::count(m_leMutexCtrls, type) == 0) m_leMutexCtrls.push_back(type);
}

}  // namespace qx
