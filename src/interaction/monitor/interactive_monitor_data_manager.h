#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/containers/linked_list.h"
#include "interaction/monitor/interactive_monitor.h"

namespace qx {

struct InteractiveMonitorData;

// A target with the effect types under which a monitor wants it reported. It lives for a pass at most, and
// belongs to one list at a time: a monitor's output, a parent's offers, or the pool.
struct InteractiveMonitorProcessData {
  void ResetEffectTypeList() { InteractiveEffectTypeList.clear(); }

  std::vector<int> InteractiveEffectTypeList;
  InteractiveTarget CurrentInterface;
};

// The pool of process records and of reported records, which the passes reuse so that they stop allocating
// once warm. It lives as long as the process.
class InteractiveMonitorDataManager {
 public:
  static InteractiveMonitorDataManager& Instance();

  InteractiveMonitorProcessData* GetProcessData();
  void RecycleProcessData(InteractiveMonitorProcessData* processData);
  std::shared_ptr<InteractiveMonitorData> GetInteractiveMonitorData(
      InteractiveInterface* interactiveInterface, int effectType);
  void RecycleInteractiveMonitorData(std::shared_ptr<InteractiveMonitorData> interactiveMonitorData);

 private:
  std::deque<InteractiveMonitorProcessData> process_records_;  // Every one ever made; they never move.
  FLinkedList<InteractiveMonitorProcessData*> CurrentProcessDataList;
  FLinkedList<std::shared_ptr<InteractiveMonitorData>> CurrentInteractiveDataList;
};

}  // namespace qx
