#include "script/proxies/interactive_monitor_proxy.h"

#include "interaction/interactive_monitor_data.h"

namespace qx {

void LuaInteractiveMonitorProxy::Report(const Notice& notice, int effectType,
                                        const FLinkedList<Target>& targets) {
  if (!notice) return;
  CacheInteractiveDataList->clear();
  for (const Target& target : targets) CacheInteractiveDataList->push_back(target);
  notice(effectType, CacheInteractiveDataList);
}

}  // namespace qx
