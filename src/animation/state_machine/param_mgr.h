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
    return !found ? kMissing : is_default ? initials_[found - params_.data()] : found->current;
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
    std::ranges::fill(params_, Param());
    std::ranges::fill(initials_, 0.0f);
    ++epoch_;
  }

  // A blend tree is worked out again only once a parameter that it reads has changed, so each watcher (a
  // state machine) watches the parameters of its trees. A watcher's version moves on whenever the current
  // value of one of them changes, and also whenever a parameter is added or the store is cleared. Watchers
  // from kWatchers - 1 on share one version.
  static constexpr int kWatchers = 31;

  // Starts fetching the values, for a caller that reads them a while later. It reads only the store's first
  // line.
  void PrefetchValues() const;
  void Watch(int32_t id, int watcher);
  uint64_t WatchedVersion(int watcher) const { return epoch_ + versions_[WatcherBit(watcher)]; }

 private:
  // Eight to a line: a character's tick reads a dozen or so, from all over his table.
  struct Param {
    static constexpr uint32_t kPresent = 1u << kWatchers;
    uint32_t Watchers() const { return bits & (kPresent - 1); }

    float current = 0;
    uint32_t bits = 0;  // kPresent, and below it a bit for each watcher.
  };

  // Every store numbers its parameters alike: the first id that any store holds is 0, the next 1, and so on.
  // A character reads and writes dozens of parameters in every tick, and finding each one through this
  // table, which all characters share and which therefore stays in the cache, reads only the one line of the
  // character's own that holds its value.
  class Slots {
   public:
    // -1 for an id that no store has held.
    static int Find(int32_t id) {
      const Table& table = Get();
      for (uint32_t at = Start(id, table.mask);; at = (at + 1) & table.mask) {
        const Entry& entry = table.entries[at];
        if (entry.slot < 0 || entry.id == id) return entry.slot;
      }
    }
    static int FindOrAdd(int32_t id);

   private:
    struct Entry {
      int32_t id = 0;
      int slot = -1;  // -1 for an empty entry.
    };
    struct Table {
      std::vector<Entry> entries = std::vector<Entry>(64);
      uint32_t mask = 63;
      int count = 0;
    };

    static uint32_t Start(int32_t id, uint32_t mask) {
      return (static_cast<uint32_t>(id) * 0x9E3779B1u >> 16) & mask;
    }
    static Table& Get() {
      static Table table;
      return table;
    }
  };

  static int WatcherBit(int watcher) { return std::clamp(watcher, 0, kWatchers - 1); }
  uint32_t WatchersOf(int32_t id) const;

  const Param* Find(int32_t id) const {
    const int slot = Slots::Find(id);
    if (slot < 0 || slot >= std::ssize(params_)) return nullptr;
    const Param& param = params_[slot];
    return param.bits & Param::kPresent ? &param : nullptr;
  }
  Param* Find(int32_t id) { return const_cast<Param*>(std::as_const(*this).Find(id)); }

  // Each tick reads these, and then the versions of the first few watchers, which follow on the next line.
  uint64_t epoch_ = 0;
  std::vector<Param> params_;  // By slot.
  std::vector<int32_t> m_liTriggerIDToReset;
  std::array<uint64_t, kWatchers> versions_{};
  std::vector<float> initials_;                        // By slot.
  std::vector<std::pair<int32_t, uint32_t>> watched_;  // The watchers of each id, by id.
  std::unordered_set<int32_t> triggers_;
};

}  // namespace qx
