#pragma once

#include "units/controllers/controller_base.h"

namespace qx {

namespace ProtoMapLogic {
class UnitSyncData;
}
using ProtoMapLogic::UnitSyncData;

// A record of what a unit does from some game frame on. The other record of a call is of the same class.
class SyncDataInterface {
 public:
  virtual ~SyncDataInterface() = default;

  virtual void CopyFrom(const SyncDataInterface& other) = 0;
  // Within the record's tolerances. With `sync`, fields that alone do not call for a message are left out.
  virtual bool IsEqual(const SyncDataInterface& other, bool sync) const = 0;
  // The same content for the same frame.
  virtual bool IsSame(const SyncDataInterface& other) const = 0;
  virtual uint64_t GetGameFrame() const = 0;
  virtual void Reset() = 0;
  virtual bool CompareDuplicate(const SyncDataInterface& other) const = 0;
  virtual void IncreaseGameFrame(uint64_t frames) = 0;
  // Called on the record that was sent last: writes `next` into this class's part of the message.
  virtual void FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool by_difference) = 0;
  // Marks it as taken by its controller.
  virtual void Poped() = 0;
  virtual bool IsPoped() const = 0;
  virtual bool CanReplaceWhenSameFrame(const SyncDataInterface& newer) const = 0;
  virtual ControllerType GetDataControllerType() const = 0;

  // For trace lines.
  virtual std::string ToString() const { return fmt::format("Frame {}", GetGameFrame()); }
};

class SyncDataBase : public SyncDataInterface {
 public:
  void Reset() override {
    m_bPoped = false;
    OnReset();
  }
  void Poped() override { m_bPoped = true; }
  bool IsPoped() const override { return m_bPoped; }

 protected:
  virtual void OnReset() = 0;

 private:
  bool m_bPoped = false;
};

}  // namespace qx
