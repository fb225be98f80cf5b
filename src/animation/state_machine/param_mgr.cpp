/*
 * Stores one character's parameter values and tells watchers when they change. Slots gives each id
 * a number shared by all stores, and that number indexes both params_ and initials_. Writing a
 * changed value moves on the versions of its watchers, while adding a parameter moves epoch_ and
 * so every version. Fired triggers are queued during the tick and set to false together by
 * ResetMaskedTrigger.
 */
#include "animation/state_machine/param_mgr.h"

#include <bit>

#include "animation/anim_util.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "engine/base/prefetch.h"

namespace qx {

// Numbers are handed out in order and never change, even when the table grows, because every store
// indexes its vectors by them.
int QXParamMgr::Slots::FindOrAdd(int32_t id) {
  if (const int slot = Find(id); slot >= 0) return slot;
  Table& table = Get();
  // Keeps the table at most half full, so a probe always meets an empty entry and ends. With 64
  // entries, the 33rd id doubles it to 128.
  if (2 * (table.count + 1) > std::ssize(table.entries)) {
    Table larger{.entries = std::vector<Entry>(2 * table.entries.size()),
                 .mask = static_cast<uint32_t>(2 * table.entries.size() - 1),
                 .count = table.count};
    for (const Entry& entry : table.entries) {
      if (entry.slot < 0) continue;
      uint32_t at = Start(entry.id, larger.mask);
      while (larger.entries[at].slot >= 0) at = (at + 1) & larger.mask;
      larger.entries[at] = entry;
    }
    table = std::move(larger);
  }
  uint32_t at = Start(id, table.mask);
  while (table.entries[at].slot >= 0) at = (at + 1) & table.mask;
  table.entries[at] = {id, table.count};
  return table.count++;
}

bool QXParamMgr::AddParam(int32_t id) {
  if (!AnimUtil::GetParam(id))
    Log::Warning("ERROR QXParamMgr AddParam can not find AnimParam in AnimUtil id {} so add it", id);
  const int slot = Slots::FindOrAdd(id);
  // May open gaps for ids that only other stores hold; without kPresent, Find treats those as
  // absent.
  if (slot >= std::ssize(params_)) params_.resize(slot + 1), initials_.resize(slot + 1);
  Param& param = params_[slot];
  if (!(param.bits & Param::kPresent)) {
    // Takes up watchers registered before the parameter existed or was cleared.
    param = {.bits = Param::kPresent | WatchersOf(id)};
    initials_[slot] = 0;
    ++epoch_;
  }
  return true;
}

uint32_t QXParamMgr::WatchersOf(int32_t id) const {
  const auto found = std::ranges::lower_bound(watched_, id, {}, &std::pair<int32_t, uint32_t>::first);
  return found != watched_.end() && found->first == id ? found->second : 0;
}

void QXParamMgr::Watch(int32_t id, int watcher) {
  // The insertion point keeps watched_ sorted by id, which the binary searches rely on.
  auto place = std::ranges::lower_bound(watched_, id, {}, &std::pair<int32_t, uint32_t>::first);
  if (place == watched_.end() || place->first != id) place = watched_.insert(place, {id, 0});
  place->second |= 1u << WatcherBit(watcher);
  if (Param* found = Find(id)) found->bits = Param::kPresent | place->second;
}

void QXParamMgr::SetValue(int32_t id, float value, bool is_default) {
  Param* found = Find(id);
  // Adding may reallocate params_, so the pointer is looked up again.
  if (!found) AddParam(id), found = Find(id);
  if (is_default) {
    initials_[found - params_.data()] = value;
    return;
  }
  // By the bits, so that whatever a blend tree could tell apart counts as a change.
  if (found->Watchers() && std::bit_cast<uint32_t>(found->current) != std::bit_cast<uint32_t>(value)) {
    // Clears the lowest set bit each round: bits 0 and 2 move on versions_[0] and versions_[2].
    for (uint32_t bits = found->Watchers(); bits; bits &= bits - 1) ++versions_[std::countr_zero(bits)];
  }
  found->current = value;
}

int QXParamMgr::GetIntValue(int32_t id, bool is_default) const {
  const float value = GetFloatValue(id, is_default);
  // The 0.1 is added away from zero: -2.95 becomes -3.05 and reads as -3, while 2.85 becomes 2.95
  // and reads as 2.
  return TruncateToInt(value > 0 ? value + 0.1f : value - 0.1f);
}

void QXParamMgr::RegistTrigger(int32_t id) {
  triggers_.insert(id);
  // The queue holds registered ids without duplicates, so this room is enough and queuing never
  // allocates.
  m_liTriggerIDToReset.reserve(triggers_.size());
}

void QXParamMgr::SetTriggerTobeReset(int32_t id) {
  if (triggers_.contains(id) && !std::ranges::count(m_liTriggerIDToReset, id))
    m_liTriggerIDToReset.push_back(id);
}

// Leaves the queue filled; ResetTriggerMask empties it. DoInverseTrig is set to false on every
// call, queued or not.
void QXParamMgr::ResetMaskedTrigger() {
  for (const int32_t id : m_liTriggerIDToReset) SetValue(id, false);
  SetValue(AnimUtil::DoInverseTrig, false);
}

void QXParamMgr::PrefetchValues() const { Prefetch(params_.data(), params_.size() * sizeof(Param)); }

}  // namespace qx
