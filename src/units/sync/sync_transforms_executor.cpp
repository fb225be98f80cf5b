/*
 * Brings the physics scene up to date, notes the engine frame and then calls the receivers, in
 * that order, so that they find the new poses and the new frame number.
 */
#include "units/sync/sync_transforms_executor.h"

#include "engine/base/event.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"

namespace qx {
namespace {

Event<>& Receivers() {
  static Event<>& receivers = *new Event<>;
  return receivers;
}

Callback<void()> CallOf(ISyncTransformsEventReceiver& receiver) {
  return {Handle(&receiver), &ISyncTransformsEventReceiver::OnSyncTransformsExecute};
}

}  // namespace

void SyncTransformsExecutor::StartSyncTransforms() {
  Physics::SyncTransforms();
  ExecuteFrame = Time::FrameCount();
  Receivers().FireGuarded();
}

void SyncTransformsExecutor::RegistEventReceiver(ISyncTransformsEventReceiver& receiver) {
  // A call built anew must equal the one held for the same receiver, or registering twice would
  // add it twice.
  if (!Receivers().Contains(CallOf(receiver))) Receivers().Add(CallOf(receiver));
}

void SyncTransformsExecutor::UnregistEventReceiver(ISyncTransformsEventReceiver& receiver) {
  Receivers().Remove(CallOf(receiver));
}

}  // namespace qx
