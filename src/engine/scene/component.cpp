/*
 * Takes a component through its life. SetEnabled and Shutdown change a flag and then call Refresh,
 * which compares the flags with the object's activity and makes the calls that are due. Per-frame
 * lists, routines and deferred destruction are left to ComponentCalls.
 */
#include "engine/scene/component.h"

#include "engine/reflection/declare.h"
#include "engine/scene/component_calls.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(Component) { type.Field("enabled", &Component::enabled_); }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Refresh();
}

void Component::Refresh() {
  if (!created_ && !dying_ && object_->IsActiveInHierarchy()) {
    // Set before the call, as running_ is below, so that a SetEnabled inside the callback cannot
    // make the same call again.
    created_ = true;
    Guarded([this] { OnCreate(); });
  }
  // Read only now, as OnCreate may have changed any of these.
  const bool active = object_->IsActiveInHierarchy() && !dying_;
  if (!active) StopAllRoutines();
  if (running_ == (active && enabled_)) return;

  running_ = !running_;
  if (running_) ComponentCalls::Enlist(*this);
  Guarded([this] { running_ ? OnEnable() : OnDisable(); });
}

void Component::Shutdown() {
  if (std::exchange(dying_, true)) return;
  // With dying_ set, this stops the routines and, if it was running, calls OnDisable ahead of
  // OnDestroy.
  Refresh();
  if (created_) Guarded([this] { OnDestroy(); });
}

void Component::Destroy() { ComponentCalls::DestroyAtEndOfFrame(*this); }

void Component::DestroyNow() {
  if (dying_) return;
  Shutdown();
  object_->Bury(*this);
}

void Component::StartRoutine(Routine routine) {
  if (dying_ || !object_->IsActiveInHierarchy())
    throw Error("a routine cannot start on the inactive \"{}\"", object_->Name());
  has_routines_ = true;
  ComponentCalls::StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (std::exchange(has_routines_, false)) ComponentCalls::StopRoutines(*this);
}

void Component::WatchPose(bool watch) {
  if (std::exchange(watches_pose_, watch) != watch) object_->ListPoseWatcher(*this, watch);
}

}  // namespace qx
