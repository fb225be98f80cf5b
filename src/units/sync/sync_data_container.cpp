/*
 * Keeps one controller's records in game frame order from arrival until they return to the pool. A
 * new record is placed by its frame, the oldest untaken one is handed out once the executor has
 * reached that frame, and taken ones are dropped from the front. Until Init has supplied an
 * executor, adding, taking and recycling do nothing.
 */
#include "units/sync/sync_data_container.h"

#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/reflection/type_info.h"
#include "units/sync/frame_clock.h"

namespace qx {
namespace {

// Records that have been taken stay for this many game frames.
constexpr uint64_t kKeptFrames = 5;

void ReturnToPool(const std::shared_ptr<SyncDataInterface>& record) {
  record->Reset();
  GameUtil::RecyclePoolObject(record);
}

}  // namespace

void SyncDataList::Init(const FrameExcutor* executor, uint64_t dig_guid) {
  m_rFrameExcutor = executor;
  m_iGuid = dig_guid;
  // A list holds the records of its last few frames, and lets go of at most MaxPredeleteCount in a step:
  // room for that many up front spares it growing while the game runs.
  if (executor) m_lrProtoSyncData.reserve(MaxPredeleteCount);
}

void SyncDataList::LetGo(const std::shared_ptr<SyncDataInterface>& record) {
  if (spare_) return ReturnToPool(record);
  record->Reset();
  spare_ = record;
}

bool SyncDataList::AddNewProtoMoveData(std::shared_ptr<SyncDataInterface> record) {
  if (!record || !IsValid()) return false;
  if (spare_) ReturnToPool(std::exchange(spare_, nullptr));
  // A clash with a record that may not be replaced moves the new one on by a frame: with 5, 6 and
  // 8 held, a new 5 becomes 6, then 7, and goes in before 8.
  auto place = m_lrProtoSyncData.begin();
  for (; place != m_lrProtoSyncData.end() && (*place)->GetGameFrame() <= record->GetGameFrame(); ++place) {
    if ((*place)->GetGameFrame() < record->GetGameFrame()) continue;
    if ((*place)->CanReplaceWhenSameFrame(*record)) {
      LetGo(std::exchange(*place, std::move(record)));
      return true;
    }
    record->IncreaseGameFrame(1);
  }
  if (s_bShowLog && place == m_lrProtoSyncData.end()) {
    Log::Warning("GF {} GS {} Guid {} Add Data {} to last MoveData {}", Time::FrameCount(),
                 m_rFrameExcutor->ExcuteFrame(), m_iGuid, TypeInfo::Of(record_type_).name,
                 record->ToString());
  }
  m_lrProtoSyncData.insert(place, std::move(record));
  return true;
}

SyncDataInterface* SyncDataList::OldestDue() const {
  if (!IsValid()) return nullptr;
  if (m_lrProtoSyncData.empty()) {
    LogSubsystem::LogError(" CatchCurAndNextProtoMoveData ERROR Data {} is null or count < 1 ",
                           TypeInfo::Of(record_type_).name);
  }
  for (const auto& record : m_lrProtoSyncData) {
    // The order by frame lets the first untaken record decide: if it is not due yet, no later one
    // is.
    if (!record->IsPoped())
      return record->GetGameFrame() <= m_rFrameExcutor->ExcuteFrame() ? record.get() : nullptr;
  }
  return nullptr;
}

void SyncDataList::RecycleData(const SyncDataInterface& current) {
  if (!IsValid()) return;
  size_t count = 0;
  // Stopping one short keeps the newest record and makes the look at the next one valid.
  for (; count + 1 < m_lrProtoSyncData.size() && count < MaxPredeleteCount; ++count) {
    const SyncDataInterface& record = *m_lrProtoSyncData[count];
    const bool is_superseded = record.IsPoped() && m_lrProtoSyncData[count + 1]->IsPoped();
    // At frame 100 a record of frame 95 may go, while one of 96 has to stay.
    const bool is_old = record.GetGameFrame() + kKeptFrames <= m_rFrameExcutor->ExcuteFrame();
    // The first record that stays ends the loop, so what is erased below is an unbroken run from
    // the front.
    if (!is_superseded || !is_old || record.IsSame(current)) break;
    LetGo(m_lrProtoSyncData[count]);
  }
  m_lrProtoSyncData.erase(m_lrProtoSyncData.begin(), m_lrProtoSyncData.begin() + count);
}

void SyncDataList::Reset() {
  for (const auto& record : m_lrProtoSyncData) ReturnToPool(record);
  m_lrProtoSyncData.clear();
  if (spare_) ReturnToPool(std::exchange(spare_, nullptr));
}

}  // namespace qx
