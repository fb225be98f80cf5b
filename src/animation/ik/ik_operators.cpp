/*
 * Applies authored settings to a character's aim handler and takes them back. The asset picks
 * operators by id or by occasion, FitOpOpenClose settles whether each is opened or closed, and
 * IsActive records that. The operator then writes its settings to the handler and starts the fade.
 * Lookup by id relies on OnLoaded having refused duplicates.
 */
#include "animation/ik/ik_operators.h"

#include "animation/ik/role_ik_manager.h"
#include "engine/base/log.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(IKOperatorBase) {
  using T = IKOperatorBase;
  type.Field("m_iID", &T::m_iID).Field("m_eOpExeType", &T::m_eOpExeType);
  type.Field("m_fSlerpTime", &T::m_fSlerpTime);
}

QX_TYPE(IKOperatorBody, IKOperatorBase) {
  using T = IKOperatorBody;
  type.Field("m_eOpMethod", &T::m_eOpMethod).Field("m_eOpSource", &T::m_eOpSource);
  type.Field("m_vSourceAxis", &T::m_vSourceAxis).Field("m_vControlAxis", &T::m_vControlAxis);
  type.Field("m_vControlOffset", &T::m_vControlOffset).Field("m_fSourceWeight", &T::m_fSourceWeight);
  type.Field("m_fControlWeight", &T::m_fControlWeight).Field("m_fSpineWeigth", &T::m_fSpineWeigth);
  type.Field("m_fSpine1Weigth", &T::m_fSpine1Weigth).Field("m_fSpine2Weigth", &T::m_fSpine2Weigth);
  type.Field("m_fNeckWeigth", &T::m_fNeckWeigth);
}

QX_TYPE(IKOperatorBodyAsset, DataAsset) {
  type.Field("IKOperatorInfos", &IKOperatorBodyAsset::IKOperatorInfos);
}

QX_TYPE(Effector, Component) {
  using T = Effector;
  type.Field("positionWeight", &T::positionWeight).Field("rotationWeight", &T::rotationWeight);
  type.Field("pullWeight", &T::pullWeight);
}

QX_TYPE(HintEffector, Component) { type.Field("weight", &HintEffector::weight); }

QX_TYPE(LookAtEffector, Component) {
  using T = LookAtEffector;
  type.Field("eyesWeight", &T::eyesWeight).Field("headWeight", &T::headWeight);
  type.Field("bodyWeight", &T::bodyWeight).Field("clampWeight", &T::clampWeight);
}

namespace {

const char* OpenText(bool open) { return open ? " Open " : " Close "; }

void SetSpineWeights(AimHandler& aim, const IKOperatorBody& from) {
  // Goes by position: the solver's bones must be listed as the three spine bones and then the
  // neck.
  int bone = 0;
  for (const float weight :
       {from.m_fSpineWeigth, from.m_fSpine1Weigth, from.m_fSpine2Weigth, from.m_fNeckWeigth})
    aim.SetBoneWeight(bone++, weight);
}

}  // namespace

void IKOperatorBody::ExecuteIKOperator(bool open, RoleIKManager* manager, const IKGoalContainer* goals,
                                       bool keeping) {
  if (!manager || !manager->IsReady()) return;
  if (s_bUseIKLog) {
    const char* method = m_eOpMethod == IKOpMethod::Aim   ? "Aim"
                         : m_eOpMethod == IKOpMethod::All ? "All"
                                                          : "None";
    Log::Warning("ExecuteIKOperator Body {} ID {} Method {} ", OpenText(open), m_iID, method);
  }
  if (m_eOpMethod != IKOpMethod::Aim && m_eOpMethod != IKOpMethod::All) return;

  AimHandler& aim = *manager->Aim();
  if (open) {
    if (goals) aim.SetAimSource(goals->GetGoal(m_eOpSource));
    if (m_vSourceAxis != kZero) aim.SetAimSourceAxis(m_vSourceAxis);
    if (m_vControlAxis != kZero) aim.SetAimPoleAxis(m_vControlAxis);
    // Closing leaves both base weights as they are, so the aim fades from its present strength
    // rather than being cut.
    aim.SetIKPositionWeight(m_fSourceWeight);
    aim.SetPoleWeight(m_fControlWeight);
  }
  // Closing goes back to what an operator has by default.
  aim.SetPolePosOffset(open ? m_vControlOffset : kZero);
  // These change at once even when closing, to 0.5 for each spine bone and 0.9 for the neck, while
  // the fade has yet to run.
  SetSpineWeights(aim, open ? *this : IKOperatorBody());
  // Keeping repeats the settings without starting the fade anew.
  if (!keeping) aim.FadeCross(open, m_fSlerpTime);
}

void IKOperatorBodyAsset::OnLoaded() {
  for (const IKOperatorBody& item : IKOperatorInfos) {
    // The search gives the first item with an id, so with ids 5, 7, 5 the third item finds the
    // first and not itself.
    if (GetIKOperator(item.m_iID) != &item) throw Error("two IK operators have the id {}", item.m_iID);
  }
}

IKOperatorBody* IKOperatorBodyAsset::GetIKOperator(int id) {
  const auto found = std::ranges::find(IKOperatorInfos, id, &IKOperatorBody::m_iID);
  // Points into the vector, so it holds only until the vector changes.
  return found == IKOperatorInfos.end() ? nullptr : &*found;
}

std::vector<IKOperatorBody*> IKOperatorBodyAsset::GetIKOperators(ExeType type) {
  std::vector<IKOperatorBody*> found;
  for (IKOperatorBody& item : IKOperatorInfos) {
    if (type == ExeType::OnClear || item.IsExeTypeFit(type)) found.push_back(&item);
  }
  return found;
}

bool IKOperatorBodyAsset::FitOpOpenClose(bool open, ExeType type) {
  // Compares whole values, not bits: OnHitOpen opens even if the caller says close, but OnHitOpen
  // | OnFireOpen, 20, matches neither and follows the caller.
  if (type == ExeType::OnHitOpen || type == ExeType::OnFireOpen) return true;
  return open && type != ExeType::OnHitClose && type != ExeType::OnFireClose && type != ExeType::OnClear;
}

void IKOperatorBodyAsset::ExecuteIKOperatorByID(bool open, RoleIKManager* manager,
                                                const IKGoalContainer* goals, int id, ExeType type) {
  IKOperatorBody* item = GetIKOperator(id);
  // A type with the Ignore bit gets through here whatever the operator's own bits are.
  if (!item || !item->CanBeExecute(type)) return;
  if (IKOperatorBase::s_bUseIKLog) Log::Warning("ExecuteIKOperatorByID {} ID {}  ", OpenText(open), id);
  // An operator whose bits include both of OnClear's, 32 and 1, closes every operator of the asset
  // instead of acting alone. The default bits, 3, lack 32 and do not count.
  if (item->IsExeTypeFit(ExeType::OnClear))
    return ExecuteIKOperatorByExeType(open, manager, goals, ExeType::OnClear);
  item->IsActive = FitOpOpenClose(open, type);
  item->ExecuteIKOperator(item->IsActive, manager, goals, false);
}

void IKOperatorBodyAsset::ExecuteIKOperatorByExeType(bool open, RoleIKManager* manager,
                                                     const IKGoalContainer* goals, ExeType type) {
  // They all write to the same aim handler, so where several fit, the later ones in the list
  // overwrite the settings of the earlier.
  for (IKOperatorBody* item : GetIKOperators(type)) {
    item->IsActive = FitOpOpenClose(open, type);
    item->ExecuteIKOperator(item->IsActive, manager, goals, false);
  }
}

void IKOperatorBodyAsset::KeepExecuting(RoleIKManager* manager, const IKGoalContainer* goals) {
  for (IKOperatorBody& item : IKOperatorInfos) {
    if (item.CanBeKeepingExecuting() && item.IsActive) item.ExecuteIKOperator(true, manager, goals, true);
  }
}

}  // namespace qx
