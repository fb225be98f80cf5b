#pragma once

namespace qx {

// One character's animator parameters. Every value is held as a float.
class alignas(64) QXParamMgr {
 public:
  // What a parameter that was never written reads as.
  static constexpr float kMissing = std::numeric_limits<float>::lowest();

  bool HasParam(int32_t id) const { return Find(id) != nullptr; }
  bool AddParam(int32_t id);

  // A default is kept beside the current value and never becomes it.
  void SetValue(int32_t id, float value, bool is_default = false);
  void SetValue(int32_t id, int value, bool is_default = false) {
    SetValue(id, static_cast<float>(value), is_default);
  }
  void SetValue(int32_t id, bool value, bool is_default = false) { SetValue(id, value ? 1 : 0, is_default); }
  float GetFloatValue(int32_t id, bool is_default = false) const {
    const Param* found = Find(id);
    return !found ? kMissing : is_default ? found->initial : found->current;
  }
  // Forgives rounding: 2.95 reads as 3.
  int GetIntValue(int32_t id, bool is_default = false) const;
  bool GetBoolValue(int32_t id, bool is_default = false) const { return GetIntValue(id, is_default) == 1; }

  // A trigger that fires a transition is only queued, so that the tick's later state machines still see it.
  void RegistTrigger(int32_t id);
  void SetTriggerTobeReset(int32_t id);
  void ResetMaskedTrigger();
  void ResetTriggerMask() { m_liTriggerIDToReset.clear(); }

  void Clear() {
    params_.clear();
    ++epoch_;
  }

  // A blend tree is worked out again only once a parameter that it reads has changed, so each watcher (a
  // state machine) watches the parameters of its trees. A watcher's version moves on whenever the current
  // value of one of them changes, and also whenever a parameter is added or the store is cleared. Watchers
  // from kWatchers - 1 on share one version.
  static constexpr int kWatchers = 32;
  void Watch(int32_t id, int watcher);
  uint64_t WatchedVersion(int watcher) const { return epoch_ + versions_[WatcherBit(watcher)]; }

 private:
  struct Param {
    int32_t id;
    float current = 0, initial = 0;
    uint32_t watchers = 0;  // A bit for each.
  };

  static int WatcherBit(int watcher) { return std::clamp(watcher, 0, kWatchers - 1); }
  uint32_t WatchersOf(int32_t id) const;

  // A character reads and writes dozens of these in every tick, so they lie side by side.
  const Param* Find(int32_t id) const {
    const auto found = std::ranges::lower_bound(params_, id, {}, &Param::id);
    return found != params_.end() && found->id == id ? &*found : nullptr;
  }
  Param* Find(int32_t id) { return const_cast<Param*>(std::as_const(*this).Find(id)); }

  // Each tick reads the versions of the first few watchers, so they share a line with the epoch.
  uint64_t epoch_ = 0;
  std::array<uint64_t, kWatchers> versions_{};
  std::vector<Param> params_;                          // By id.
  std::vector<std::pair<int32_t, uint32_t>> watched_;  // The watchers of each id, by id.
  std::unordered_set<int32_t> triggers_;
  std::vector<int32_t> m_liTriggerIDToReset;
};

}  // namespace qx
