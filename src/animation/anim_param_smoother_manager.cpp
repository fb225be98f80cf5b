#include "animation/anim_param_smoother_manager.h"

#include "animation/anim_interfaces.h"

namespace qx {

void AnimParamSmootherManager::Init(IAnimParamModifier* modifier) { m_rParamModifier = modifier; }

Smoother& AnimParamSmootherManager::GetParamSmoother(int32_t id, float min, float max,
                                                     bool relative_to_anim_param, bool auto_remove) {
  const auto found = std::ranges::find(m_lrParamSmoothers, id, &Entry::id);
  if (found != m_lrParamSmoothers.end()) return *found->smoother;
  m_lrParamSmoothers.push_back({id, relative_to_anim_param, std::make_shared<Smoother>(min, max)});
  Smoother& made = *m_lrParamSmoothers.back().smoother;
  made.SetAutoRemove(auto_remove);
  return made;
}

void AnimParamSmootherManager::RemoveParamSmoother(int32_t id) {
  std::erase_if(m_lrParamSmoothers, [id](const Entry& entry) { return entry.id == id; });
}

void AnimParamSmootherManager::UpdateParamSmoothers() {
  if (!m_rParamModifier) return;
  // By index, and read again after each call out: a callback or a listener may add and remove smoothers.
  for (size_t i = 0; i < m_lrParamSmoothers.size(); ++i) {
    const std::shared_ptr<Smoother> updating = m_lrParamSmoothers[i].smoother;
    updating->Update();
    if (i >= m_lrParamSmoothers.size() || !m_rParamModifier) break;
    const Entry& entry = m_lrParamSmoothers[i];
    if (entry.writes_param) m_rParamModifier->SetAnimParam(entry.id, entry.smoother->CurValue);
  }
  std::erase_if(m_lrParamSmoothers, [](const Entry& entry) {
    return entry.smoother->IsAutoRemove() && entry.smoother->IsOver();
  });
}

}  // namespace qx
