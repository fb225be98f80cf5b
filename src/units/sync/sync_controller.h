#pragma once

#include "units/sync/sync_data.h"

namespace qx {

// A controller whose state is exchanged with the server. Its unit gives it a logic step whenever the game
// frame has advanced, and a visual step in every engine frame.
class SyncController : public ControllerBase {
 public:
  // The present state, which is what the local player sends.
  virtual SyncDataInterface* GetCurrentDataRecord() = 0;
  virtual SyncDataInterface* GetLastDataRecord() = 0;
  // A pooled record of its class.
  virtual std::shared_ptr<SyncDataInterface> NewDataRecord() const = 0;

  virtual void SyncUpdate() = 0;
  // True if a simulation step ran.
  virtual bool SimUpdate(int delta) = 0;
  virtual void Stop() = 0;
  virtual void OnReceiveSyncData(const UnitSyncData& data, int delta_frames) = 0;

  void Update(int delta) override {
    SyncUpdate();
    SimUpdate(delta);
  }
  void LateUpdate(int) override {}
};

}  // namespace qx
