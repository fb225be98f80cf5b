#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"

namespace qx {

// A persistent object "_CDNManager_" that calls one callback every frame, for updater work that has no
// component of its own.
class CDNFrameUtil : public Component {
 public:
  using OnDelegateCalllback = Callback<void()>;

  // Makes the object once, and gives it this callback in place of the one before.
  static CDNFrameUtil& CreateCDNFrameUtil(OnDelegateCalllback callback);
  // Destroys the object at once; the next CreateCDNFrameUtil makes a new one.
  static void Destroy();

  void Update() override;
};

}  // namespace qx
