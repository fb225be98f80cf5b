#pragma once

#include <memory>

#include "engine/base/callback.h"
#include "resources/cdn/cdn_error.h"
#include "resources/cdn/cdn_types.h"

namespace qx {

// What the update screens show. Scripts read it, so its enumerations are plain numbers.
struct CDNUpdateStateData {
  E_CDNUpdateStage UpdateState() const { return static_cast<E_CDNUpdateStage>(_UpdateState); }
  // The listener hears of a change before it is stored.
  void SetUpdateState(E_CDNUpdateStage state) {
    if (state != UpdateState()) OnChangeStateCallback(UpdateState(), state);
    _UpdateState = static_cast<int>(state);
  }
  // There is only one.
  void RegisterOnChangeStateCallback(Callback<void(E_CDNUpdateStage from, E_CDNUpdateStage to)> listener) {
    OnChangeStateCallback = std::move(listener);
  }

  int _UpdateState = 0;
  int UpdateResType = 0;
  float Progress = 0;
  std::string Name, DownloadedSize, TotalSizes, DownloadSpeed;
  int RemainTime = 0;
  bool IsRestart = false;
  int WaitingReason = static_cast<int>(E_CDNErrorLogCode::None);
  Callback<void(E_CDNUpdateStage, E_CDNUpdateStage)> OnChangeStateCallback;
};

struct CDNUpdateStater {
  // Never null.
  static std::shared_ptr<CDNUpdateStateData> CDNUpdateData() {
    if (!shared_) shared_ = std::make_shared<CDNUpdateStateData>();
    return shared_;
  }
  static void SetCDNUpdateData(std::shared_ptr<CDNUpdateStateData> data) { shared_ = std::move(data); }

 private:
  static inline std::shared_ptr<CDNUpdateStateData>& shared_ = *new std::shared_ptr<CDNUpdateStateData>;
};

}  // namespace qx
