#include "animation/state_machine/param_mgr.h"

#include "animation/anim_util.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"

namespace qx {

bool QXParamMgr::AddParam(int32_t id) {
  if (!AnimUtil::GetParam(id))
    Log::Warning("ERROR QXParamMgr AddParam can not find AnimParam in AnimUtil id {} so add it", id);
  const auto place = std::ranges::lower_bound(params_, id, {}, &Param::id);
  if (place == params_.end() || place->id != id) params_.insert(place, Param{id});
  return true;
}

void QXParamMgr::SetValue(int32_t id, float value, bool is_default) {
  Param* found = Find(id);
  if (!found) AddParam(id), found = Find(id);
  (is_default ? found->initial : found->current) = value;
}

int QXParamMgr::GetIntValue(int32_t id, bool is_default) const {
  const float value = GetFloatValue(id, is_default);
  return TruncateToInt(value > 0 ? value + 0.1f : value - 0.1f);
}

void QXParamMgr::RegistTrigger(int32_t id) {
  triggers_.insert(id);
  m_liTriggerIDToReset.reserve(triggers_.size());
}

void QXParamMgr::SetTriggerTobeReset(int32_t id) {
  if (triggers_.contains(id) && !std::ranges::count(m_liTriggerIDToReset, id))
    m_liTriggerIDToReset.push_back(id);
}

void QXParamMgr::ResetMaskedTrigger() {
  for (const int32_t id : m_liTriggerIDToReset) SetValue(id, false);
  SetValue(AnimUtil::DoInverseTrig, false);
}

}  // namespace qx
