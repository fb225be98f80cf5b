#pragma once

#include "engine/base/function_ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_listener.h"

namespace qx::physics {

// Has the collider tested against triggers for as long as it runs, if it is a controller or has a rigid body.
void WatchForTriggers(Collider& collider);
// Reports who has entered and left since the last call.
void UpdateTriggers();

// Calls the listeners on the collider's object and on its rigid body's. They may destroy anything.
void TellListeners(const Handle<Collider>& collider, FunctionRef<void(ContactListener&)> tell);

}  // namespace qx::physics
