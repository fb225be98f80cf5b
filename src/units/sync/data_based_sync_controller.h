#pragma once

#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/reflection/type_info.h"
#include "units/sync/frame_clock.h"
#include "units/sync/input_order_info.h"
#include "units/sync/sync_controller.h"
#include "units/sync/sync_data_container.h"
#include "units/unit_base.h"

namespace qx {

// Plays frame-stamped records of class T. The logic step takes the record that is due and advances a working
// copy by whole game frames; the visual step moves the visual after that copy in every engine frame.
//
// A run starts with the first record that is processed, and ends when both sides have nothing left to do.
template <class T>
class DataBasedSyncController : public SyncController {
 public:
  enum class ProcessResult { Success, Ingore, Buffered };

  static inline bool s_bShowLog = false;

  // From the pool, and reset.
  static std::shared_ptr<T> NewRecord() {
    std::shared_ptr<T> record = GameUtil::GetValidPoolObject<T>();
    record->Reset();
    return record;
  }
  static std::shared_ptr<T> CopyOf(const T& original) {
    std::shared_ptr<T> record = NewRecord();
    record->CopyFrom(original);
    return record;
  }

  bool Started() const { return m_bStarted; }
  bool Stoped() const { return m_bStop; }
  bool Finished() const { return m_bFinished; }
  // The record that is due does not fit yet.
  bool FixingNextProtoData() const { return m_bFixingNextProtoData; }
  bool IsProcessingFirstDataPack() const { return m_iProcessedDataPack < 3; }

  // Ignored while the controller is inactive.
  void ReceiveInputOrder(ControlEvent order, uint32_t gear) {
    if (Actived()) m_lrInputOrderInfoList.push_back({order, gear, ExcuteFrame()});
  }
  void ProcessBufferedInputOrders();
  void ClearInputInfo() { m_lrInputOrderInfoList.clear(); }

  // Files a pooled record, which belongs to the container from then on.
  bool ProcessData(std::shared_ptr<T> record, bool count);
  // The local player's prediction of his own movement.
  bool ProcessDataPerspect(std::shared_ptr<T> record) {
    return Owner() && Owner()->IsLocalPlayer() && ProcessData(std::move(record), true);
  }
  void Start(const T& record);
  void Stop() override;
  virtual void StopImmidate() = 0;
  virtual bool IsOwnerAllowToSendSyncMessage() = 0;

  void SyncUpdate() override;
  bool SimUpdate(int delta) override;
  void Reset() override;
  void OnRecycle() override;

  T* GetCurrentDataRecord() override { return &m_rCurProtoRunningData; }
  T* GetLastDataRecord() override { return m_rDataContainer.GetLastDataRecord(); }
  std::shared_ptr<SyncDataInterface> NewDataRecord() const override { return NewRecord(); }

 protected:
  void OnInit() override;

  virtual void OnStart(const T& record) = 0;
  virtual void OnStop() = 0;
  virtual bool IsSyncFinished() = 0;
  virtual bool IsSimulateFinished() = 0;
  virtual void OnRealFinish() = 0;
  // Applies the order to the logic copy. After Success the base files that copy as a record.
  virtual ProcessResult ProcessInputOrderInfo(InputOrderInfo& order) = 0;
  // A new record of the owner's present state.
  virtual std::shared_ptr<T> GetCurOwnerData() = 0;
  virtual bool CheckNextProtoDataFit(const T& candidate) = 0;
  // m_rCurProtoData has a new record.
  virtual void OnCheckCurProtoData() = 0;
  virtual void UpdateDetailSyncTask(uint64_t frames) = 0;
  virtual void UpdateDetailSimTask(int delta) = 0;
  virtual void SimUpdateOnNotStartOrFinished() = 0;

  // The owner's game frame; 0 once he is reset.
  uint64_t ExcuteFrame() const {
    const FrameExcutor* executor = Owner() ? Owner()->GetFrameExcutor() : nullptr;
    return executor ? executor->ExcuteFrame() : 0;
  }
  void CheckCurProtoData(T* candidate);

  // First, in the lines that the units' pass fetches ahead of each controller's steps, which begin with them.
  bool m_bStarted = false, m_bStop = false, m_bFinished = false, m_bFixingNextProtoData = false;
  SyncDataContainer<T> m_rDataContainer;
  T m_rCurProtoData;            // The record that was taken last.
  T m_rCurProtoRunningData;     // The logic copy.
  T m_rCurSimulateRunningData;  // The visual copy.
  std::vector<InputOrderInfo> m_lrInputOrderInfoList, m_lrBufferedOrderInfoList;
  int m_iProcessedDataPack = 0;

 private:
  // True if the order wants to be tried again later.
  bool ApplyOrder(InputOrderInfo& order);
  void ProcessInputOrders();
  void UpdateProto();
  void CheckFinish();
};

template <class T>
void DataBasedSyncController<T>::OnInit() {
  if (!Owner()) {
    return LogSubsystem::LogWarning(
        " ERROR DataBasedSyncController Template {} Init failed Owner is null or owner.Owner is null ",
        TypeOf<T>().name);
  }
  m_rDataContainer.Init(Owner()->GetFrameExcutor(), Owner()->GetDigGuid());
  m_iProcessedDataPack = 0;
  std::shared_ptr<T> present = GetCurOwnerData();
  if (present) m_rCurProtoRunningData.CopyFrom(*present);
  m_rCurSimulateRunningData.CopyFrom(m_rCurProtoRunningData);
  ProcessData(std::move(present), false);
}

template <class T>
void DataBasedSyncController<T>::Reset() {
  m_rCurProtoRunningData.Reset();
  m_rCurSimulateRunningData.Reset();
  m_rDataContainer.Reset();
  m_bStarted = m_bStop = m_bFinished = m_bFixingNextProtoData = false;
  m_iProcessedDataPack = 0;
}

template <class T>
void DataBasedSyncController<T>::OnRecycle() {
  m_rDataContainer.Init(nullptr, 0);
  m_rCurProtoData.Reset();
  m_lrInputOrderInfoList.clear();
  m_lrBufferedOrderInfoList.clear();
}

template <class T>
bool DataBasedSyncController<T>::ProcessData(std::shared_ptr<T> record, bool count) {
  if (!record) {
    LogSubsystem::LogWarning(" Data  {} is null can not process gameframe = {} ownerID = {} ",
                             TypeOf<T>().name, ExcuteFrame(), Owner() ? Owner()->Guid() : "");
    return false;
  }
  Start(*record);
  m_iProcessedDataPack += count;
  return m_rDataContainer.AddNewProtoMoveData(std::move(record));
}

template <class T>
void DataBasedSyncController<T>::Start(const T& record) {
  if (std::exchange(m_bStarted, true)) return;
  m_bFinished = false;
  OnStart(record);
}

template <class T>
void DataBasedSyncController<T>::Stop() {
  if (!m_bStarted) return;
  m_bStop = true;
  OnStop();
  if (s_bShowLog) LogSubsystem::LogWarning("Stop {}", static_cast<int>(GetControllerType()));
}

template <class T>
bool DataBasedSyncController<T>::ApplyOrder(InputOrderInfo& order) {
  const ProcessResult result = ProcessInputOrderInfo(order);
  if (result == ProcessResult::Success) ProcessData(CopyOf(m_rCurProtoRunningData), true);
  return result == ProcessResult::Buffered;
}

// Both loops go by index and work on copies, because applying an order may add to the lists or clear them.
template <class T>
void DataBasedSyncController<T>::ProcessInputOrders() {
  for (size_t i = 0; i < m_lrInputOrderInfoList.size(); ++i) {
    InputOrderInfo order = m_lrInputOrderInfoList[i];
    if (ApplyOrder(order)) m_lrBufferedOrderInfoList.push_back(order);
  }
  m_lrInputOrderInfoList.clear();
}

template <class T>
void DataBasedSyncController<T>::ProcessBufferedInputOrders() {
  auto& orders = m_lrBufferedOrderInfoList;
  for (size_t left = orders.size(); left > 0 && !orders.empty(); --left) {
    InputOrderInfo order = orders.front();
    orders.erase(orders.begin());
    order.GameFrame = ExcuteFrame();
    if (ApplyOrder(order)) orders.push_back(order);
  }
}

template <class T>
void DataBasedSyncController<T>::SyncUpdate() {
  if (!Owner()) return;
  m_rDataContainer.RecycleData(m_rCurProtoData);
  ProcessInputOrders();
  if (m_bStarted && !m_bFinished) UpdateProto();
}

template <class T>
void DataBasedSyncController<T>::UpdateProto() {
  if (!Owner()->GetFrameExcutor()) return;
  CheckCurProtoData(m_rDataContainer.CatchCurProtoMoveData());

  const uint64_t now = ExcuteFrame(), reached = m_rCurProtoRunningData.GetGameFrame();
  if (reached > now) {
    LogSubsystem::LogWarning(" DeltaTime is nagetive  curExcuteFrame {} curRunningProtoGameFrame {} ", now,
                             reached);
  } else if (m_bFixingNextProtoData) {
    m_rCurProtoRunningData.IncreaseGameFrame(now - reached);
  } else {
    UpdateDetailSyncTask(now - reached);
  }
}

template <class T>
void DataBasedSyncController<T>::CheckCurProtoData(T* candidate) {
  if (!candidate || (candidate->IsPoped() && candidate->IsSame(m_rCurProtoData))) return;
  m_bFixingNextProtoData = !CheckNextProtoDataFit(*candidate);
  if (m_bFixingNextProtoData) return;
  candidate->Poped();
  m_rCurProtoData.CopyFrom(*candidate);
  if (s_bShowLog) LogSubsystem::LogWarning("GSF {} Poped data {}", ExcuteFrame(), candidate->ToString());
  OnCheckCurProtoData();
}

template <class T>
bool DataBasedSyncController<T>::SimUpdate(int delta) {
  if (!Owner()) return false;
  if (!m_bStarted || m_bFinished) {
    SimUpdateOnNotStartOrFinished();
    return false;
  }
  UpdateDetailSimTask(delta);
  CheckFinish();
  return true;
}

template <class T>
void DataBasedSyncController<T>::CheckFinish() {
  const bool logic_is_done = IsSyncFinished(), visual_is_done = IsSimulateFinished();
  if (s_bShowLog) {
    LogSubsystem::LogWarning("GF {} CheckFinish protoFinish {} simFinish {}", ExcuteFrame(), logic_is_done,
                             visual_is_done);
  }
  if (!logic_is_done || !visual_is_done) return;
  m_rCurProtoData.CopyFrom(m_rCurProtoRunningData);
  m_rCurSimulateRunningData.CopyFrom(m_rCurProtoRunningData);
  m_bFinished = true;
  m_bStarted = m_bStop = m_bFixingNextProtoData = false;
  OnRealFinish();
}

}  // namespace qx
