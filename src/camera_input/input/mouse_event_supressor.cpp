/*
 * Runs an optional callback at the start and in each update, and does nothing while it is empty.
 */
#include "camera_input/input/mouse_event_supressor.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(MouseEventSupressor, Component) {}

void MouseEventSupressor::OnStart() {
  if (SetMouseMoved) SetMouseMoved();
}

void MouseEventSupressor::Update() {
  if (SetMouseMoved) SetMouseMoved();
}

}  // namespace qx
