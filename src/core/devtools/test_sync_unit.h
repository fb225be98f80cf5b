#pragma once

#include <memory>
#include <mutex>

#include "core/containers/linked_list.h"
#include "engine/assets/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"

namespace qx {

namespace ProtoMapLogic {
class UnitSyncData;
}
using ProtoMapLogic::UnitSyncData;

class Material;
class UnitBase;

// One record waiting to be replayed, with the delay that held when it was queued.
struct TestSyncInfo {
  std::shared_ptr<UnitSyncData> m_rData;
  float m_fDelayTime = 0;  // Seconds.
};

// Watching the receiving side of unit sync without a server. While the game is offline, the local player's
// sync controller hands its outgoing records here; they are replayed, in order and after a delay, on a ghost
// remote character held at a fixed height.
class TestSyncUnit : public Component {
 public:
  static TestSyncUnit* Instance() { return s_rInstance.Get(); }

  void OnStart() override;
  void LateUpdate() override;
  void OnDebugPanel() override;
  void OnDestroy() override;

  // Takes a copy of the record while IsReceive is on; otherwise does nothing.
  void ReceiveSyncData(const UnitSyncData& rData);
  void ProcessData(const UnitSyncData& rData);
  void OnEvent();

  // The panel's two buttons.
  void CreateSyncUnit();
  void TestSerializeData();

  UnitBase* SyncUnit() const { return m_rSyncUnit.Get(); }
  int Queued() const { return m_lrSyncInfos.Count(); }

  Ref<Material> SyncUnitMat;
  int32_t DelayAvgTime = 20;  // Milliseconds; below 10 counts as 10.
  float SyncUnitHeight = 5.5f;
  bool IsReceive = true;

 private:
  static inline Handle<TestSyncUnit> s_rInstance;

  void Schedule(float seconds);

  Handle<UnitBase> m_rSyncUnit;
  FLinkedList<std::shared_ptr<TestSyncInfo>> m_lrSyncInfos;
  std::mutex m_rLock;
  Scheduler::Id m_rSchedule = 0;
};

}  // namespace qx
