/*
 * Hands out smoothers by parameter id and, on each update, runs them in order of creation and
 * passes their values to the modifier. The entry list only points at the smoothers, which lie in
 * slots that Take fills and Give frees. A smoother's own update may call back into this class, so
 * updating_ marks the one that is running and Give puts off its end until that call has returned.
 */
#include "animation/anim_param_smoother_manager.h"

#include <bit>

#include "animation/anim_interfaces.h"

namespace qx {

void AnimParamSmootherManager::Init(IAnimParamModifier* modifier) { m_rParamModifier = modifier; }

Smoother& AnimParamSmootherManager::GetParamSmoother(int32_t id, float min, float max,
                                                     bool relative_to_anim_param, bool auto_remove) {
  const std::span<Entry> entries = m_lrParamSmoothers.View();
  const auto found = std::ranges::find(entries, id, &Entry::id);
  if (found != entries.end()) return *found->smoother;
  Smoother& made = Take(min, max);
  // The list may move to the heap here, but it holds pointers, so references handed out earlier
  // stay good.
  m_lrParamSmoothers.PushBack({id, relative_to_anim_param, &made});
  made.SetAutoRemove(auto_remove);
  return made;
}

void AnimParamSmootherManager::Entries::PushBack(const Entry& entry) {
  if (!on_heap_ && count_ < here_.size()) return here_[count_++] = entry, void();
  // The fifth entry copies the four before it to the heap. From then on count_ is not read, and
  // the list stays there until Clear, even if it shrinks.
  if (!std::exchange(on_heap_, true)) heap_.assign(here_.begin(), here_.begin() + count_);
  heap_.push_back(entry);
}

Smoother& AnimParamSmootherManager::Take(float min, float max) {
  // The count of low set bits is the lowest free slot: 0b0101 gives 1, and 0b1111 gives 4, which
  // sends the smoother to the heap.
  if (const int free = std::countr_one(inline_taken_); free < kInlineSmoothers) {
    inline_taken_ |= 1u << free;
    return inline_[free] = Smoother(min, max);
  }
  return *spilled_.emplace_back(std::make_unique<Smoother>(min, max));
}

void AnimParamSmootherManager::Give(Smoother& smoother) {
  if (&smoother == updating_) {
    updating_is_given_ = true;
    return;
  }
  for (int slot = 0; slot < kInlineSmoothers; ++slot) {
    if (&inline_[slot] != &smoother) continue;
    // Made afresh, so that its callback goes now, as it would with the smoother.
    smoother = Smoother();
    inline_taken_ &= ~(1u << slot);
    return;
  }
  std::erase_if(spilled_, [&](const std::unique_ptr<Smoother>& held) { return held.get() == &smoother; });
}

void AnimParamSmootherManager::RemoveParamSmoother(int32_t id) {
  m_lrParamSmoothers.EraseIf([&](const Entry& entry) {
    if (entry.id != id) return false;
    Give(*entry.smoother);
    return true;
  });
}

void AnimParamSmootherManager::Reset() {
  for (const Entry& entry : m_lrParamSmoothers.View()) Give(*entry.smoother);
  m_lrParamSmoothers.Clear();
}

void AnimParamSmootherManager::UpdateParamSmoothers() {
  if (!m_rParamModifier) return;
  // By index, and read again after each call out: a callback or a listener may add and remove smoothers.
  for (size_t i = 0; i < m_lrParamSmoothers.View().size(); ++i) {
    Smoother& updating = *m_lrParamSmoothers.View()[i].smoother;
    // The outer values are kept because a callback may start another update inside this one.
    const Smoother* outer = std::exchange(updating_, &updating);
    const bool outer_is_given = std::exchange(updating_is_given_, false);
    updating.Update();
    updating_ = outer;
    if (std::exchange(updating_is_given_, outer_is_given)) Give(updating);
    // The call may have shortened the list or left no modifier, so both are checked before the
    // entry is read.
    if (i >= m_lrParamSmoothers.View().size() || !m_rParamModifier) break;
    const Entry& entry = m_lrParamSmoothers.View()[i];
    if (entry.writes_param) m_rParamModifier->SetAnimParam(entry.id, entry.smoother->CurValue);
  }
  m_lrParamSmoothers.EraseIf([this](const Entry& entry) {
    if (!entry.smoother->IsAutoRemove() || !entry.smoother->IsOver()) return false;
    Give(*entry.smoother);
    return true;
  });
}

}  // namespace qx
