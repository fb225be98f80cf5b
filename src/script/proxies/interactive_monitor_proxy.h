#pragma once

#include "core/containers/linked_list.h"
#include "script/lua_kernel.h"

namespace qx {

struct InteractiveMonitorData;

// Tells the scripts which interaction targets were selected or let go of. They get the same list object every
// time, filled with the present notice's targets.
class LuaInteractiveMonitorProxy final : public LuaProxy {
 public:
  using Target = std::shared_ptr<InteractiveMonitorData>;

  void OnInteractiveEffect(int effectType, const FLinkedList<Target>& interactiveDataList) {
    Report(OnInteractiveEffectFunction, effectType, interactiveDataList);
  }
  void UnInteractiveEffect(int effectType, const FLinkedList<Target>& interactiveDataList) {
    Report(UnInteractiveEffectFunction, effectType, interactiveDataList);
  }

 private:
  using Targets = std::shared_ptr<std::vector<Target>>;
  using Notice = Function<void(int effectType, const Targets&)>;

  std::string_view GetLuaName() const override { return "Arena.InteractiveMonitorProxy"; }
  void Report(const Notice& notice, int effectType, const FLinkedList<Target>& targets);

  Notice OnInteractiveEffectFunction{this, "OnInteractiveEffect"};
  Notice UnInteractiveEffectFunction{this, "UnInteractiveEffect"};
  Function<void()> UpdateInteractiveStateFunction{this, "UpdateInteractiveState"};
  Targets CacheInteractiveDataList = std::make_shared<std::vector<Target>>();
};

}  // namespace qx
