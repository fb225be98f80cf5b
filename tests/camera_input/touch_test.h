#pragma once

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "resources/sync_catalog.h"
#include "tests/support/engine_test.h"

namespace qx {

// On a screen whose pixels are the reference space's and the sample interface's units.
class TouchTest : public EngineTest {
 protected:
  TouchTest() {
    Screen::Resize(1920, 1080);
    SyncCatalog::s_Initialized = true;
  }

  // Each takes a frame. `Hold` also moves a finger that is down.
  void Hold(int finger, Vector2 at) {
    Input::InjectTouch(finger, fingers_[finger] = at, true);
    Step();
  }
  void Lift(int finger) {
    Input::InjectTouch(finger, fingers_[finger], false);
    Step();
  }
  void Drag(Vector2 from, Vector2 by) {
    Hold(0, from);
    Hold(0, from + by);
    Lift(0);
  }
  void Pinch(float from_span, float to_span) {
    Hold(0, {400, 900});
    Hold(1, {400 + from_span, 900});
    Hold(1, {400 + to_span, 900});
    Lift(1);
    Lift(0);
  }

 private:
  std::map<int, Vector2> fingers_;
};

}  // namespace qx
