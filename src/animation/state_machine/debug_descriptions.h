#pragma once

#include "animation/state_machine/controller_const.h"

namespace qx {

// The names of enumerators; empty for a number that has none.
struct EnumHelper {
  static std::string_view ConditionModeToString(ConditionMode mode);
  static std::string_view BlendTypeToString(BlendType type);
  static std::string_view LayerBlendingModeToString(LayerBlendingMode mode) {
    return mode == LayerBlendingMode::Additive ? "Additive" : "Override";
  }
};

// A controller's records in words, for logs and the debugger.
struct EditorITOS {
  // The name behind an id. Assets hold only the hashes and no tool fills the lookup, so there is none, and
  // the operations that would keep it do nothing.
  static std::string_view GetValue(int32_t) { return ""; }
  static void Init() {}
  static bool IsInited() { return true; }
  static void PreSerialize() {}
  static void AfterDeserialize() {}
  static void Add(int32_t /*id*/, std::string_view /*name*/) {}
  static void Remove(int32_t /*id*/) {}
  template <typename Record>
  static void GenerateConstDataDesc(const Record&) {}

  static std::string GetDataDesc(const TransitionConst& transition);
  static std::string GetDataDesc(const ConditioncConst& condition);
  static std::string GetDataDesc(const SelectorTransitionConst& branch);
  static std::string GetDataDesc(const BlendTreeConst& tree);
  static std::string GetDataDesc(const BlendTreeNodeConst& node);
  static std::string GetDataDesc(const SelectorStateConst& selector);
  static std::string GetDataDesc(const StateConst& state);
  static std::string GetDataDesc(const StateMachineConst& machine);
  static std::string GetDataDesc(const LayerConst& layer);
  static std::string GetDataDesc(const ControllerConst& controller);
  static std::string GetDataDesc(const BlendDirectDataConst& data);
  static std::string GetDataDesc(const Blend1DDataConst& data);
  static std::string GetDataDesc(const Blend2DDataConst& data);
};

}  // namespace qx
