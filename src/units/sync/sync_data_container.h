#pragma once

#include "units/sync/sync_data.h"

namespace qx {

class FrameExcutor;

// One controller's pooled records in order of their game frames, at most one for each frame.
class SyncDataList {
 public:
  static constexpr size_t MaxPredeleteCount = 32;
  static inline bool s_bShowLog = false;

  // The executor is the owning unit's.
  void Init(const FrameExcutor* executor, uint64_t dig_guid);
  bool IsValid() const { return m_rFrameExcutor; }
  int SyncDataCount() const { return static_cast<int>(m_lrProtoSyncData.size()); }

  // It replaces a record of the same frame that allows it, and otherwise moves on to the next free frame.
  bool AddNewProtoMoveData(std::shared_ptr<SyncDataInterface> record);
  // Pools the oldest records that are used up and some frames old. `current` and the newest always stay.
  void RecycleData(const SyncDataInterface& current);
  // Pools them all.
  void Reset();

 protected:
  explicit SyncDataList(const std::type_info& record_type) : record_type_(record_type) {}

  SyncDataInterface* Newest() const {
    return m_lrProtoSyncData.empty() ? nullptr : m_lrProtoSyncData.back().get();
  }
  SyncDataInterface* OldestDue() const;

 private:
  void LetGo(const std::shared_ptr<SyncDataInterface>& record);

  const std::type_info& record_type_;
  std::vector<std::shared_ptr<SyncDataInterface>> m_lrProtoSyncData;
  // The last record that it let go of, held back from the pool until the next one comes from there. Between
  // them, the lists keep a record for each that is on its way, however many arrive together.
  std::shared_ptr<SyncDataInterface> spare_;
  const FrameExcutor* m_rFrameExcutor = nullptr;
  uint64_t m_iGuid = 0;
};

template <class T>
class SyncDataContainer : public SyncDataList {
 public:
  SyncDataContainer() : SyncDataList(typeid(T)) {}

  T* GetLastDataRecord() const { return static_cast<T*>(Newest()); }
  // The oldest record that has not been taken and whose frame has come, or null.
  T* CatchCurProtoMoveData() const { return static_cast<T*>(OldestDue()); }
};

}  // namespace qx
