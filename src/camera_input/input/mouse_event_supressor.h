#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"

namespace qx {

// Keeps the engine from sending mouse presses, enters and exits to scene objects. Our engine sends none: the
// mouse reaches the game only as finger 0, through the input dispatcher and the canvases' events. So there is
// no routine to mark the mouse as handled, `SetMouseMoved` stays empty, and the component keeps its place in
// the scenes that carry it.
class MouseEventSupressor : public Component {
 public:
  void OnStart() override;
  void Update() override;

  Callback<void()> SetMouseMoved;
};

}  // namespace qx
