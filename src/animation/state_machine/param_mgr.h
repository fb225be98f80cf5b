#pragma once

namespace qx {

// One character's animator parameters. Every value is held as a float.
class QXParamMgr {
 public:
  // What a parameter that was never written reads as.
  static constexpr float kMissing = std::numeric_limits<float>::lowest();

  bool HasParam(int32_t id) const { return params_.contains(id); }
  bool AddParam(int32_t id);

  // A default is kept beside the current value and never becomes it.
  void SetValue(int32_t id, float value, bool is_default = false);
  void SetValue(int32_t id, int value, bool is_default = false) {
    SetValue(id, static_cast<float>(value), is_default);
  }
  void SetValue(int32_t id, bool value, bool is_default = false) { SetValue(id, value ? 1 : 0, is_default); }
  float GetFloatValue(int32_t id, bool is_default = false) const {
    const auto found = params_.find(id);
    return found == params_.end() ? kMissing : is_default ? found->second.initial : found->second.current;
  }
  // Forgives rounding: 2.95 reads as 3.
  int GetIntValue(int32_t id, bool is_default = false) const;
  bool GetBoolValue(int32_t id, bool is_default = false) const { return GetIntValue(id, is_default) == 1; }

  // A trigger that fires a transition is only queued, so that the tick's later state machines still see it.
  void RegistTrigger(int32_t id);
  void SetTriggerTobeReset(int32_t id);
  void ResetMaskedTrigger();
  void ResetTriggerMask() { m_liTriggerIDToReset.clear(); }

  void Clear() { params_.clear(); }

 private:
  struct Param {
    float current = 0, initial = 0;
  };

  std::unordered_map<int32_t, Param> params_;
  std::unordered_set<int32_t> triggers_;
  std::vector<int32_t> m_liTriggerIDToReset;
};

}  // namespace qx
