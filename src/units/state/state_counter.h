#pragma once

namespace qx {

// Lets several callers, each under its own key, ask for one state. It holds while anybody still asks.
class StateCounter {
 public:
  // A counting caller must withdraw as often as it asked; any other asks once, however often it calls.
  bool UpdateStateCounterMap(bool state, int key, bool counting) {
    if (counting) {
      if ((CounterMap[key] += state ? 1 : -1) < 0) CounterMap.erase(key);
    } else if (state) {
      CounterMap.try_emplace(key, 1);
    } else {
      CounterMap.erase(key);
    }
    current_state_ = std::ranges::any_of(CounterMap, [](const auto& entry) { return entry.second > 0; });
    return current_state_;
  }
  bool CurrentState() const { return current_state_; }
  void Clear() { *this = {}; }

 private:
  std::map<int, int> CounterMap;
  bool current_state_ = false;
};

}  // namespace qx
