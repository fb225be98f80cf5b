/*
 * Goes out with each move command to tell the lock button from the stick.
 */
#pragma once

namespace qx {

enum class ActiveFastMoveReason { LockFastMoveButton = 1, Joystick };

}  // namespace qx
