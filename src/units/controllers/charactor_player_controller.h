#pragma once

#include "units/controllers/controller_base.h"

namespace qx {

// Tells the renderer and the world streamer where the local player is, once a frame.
class CharactorPlayerController : public ControllerBase {
 public:
  static constexpr ControllerType kType = ControllerType::CT_CharactorPlayerCtrl;

  ControllerType GetControllerType() const override { return kType; }
  void Update(int delta) override;
  void LateUpdate(int) override {}
  bool HasLateStep() const override { return false; }
  void Reset() override {}

 protected:
  void OnInit() override;
};

}  // namespace qx
