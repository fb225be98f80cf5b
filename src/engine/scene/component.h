#pragma once

#include <string_view>

#include "engine/reflection/declaration.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/routine.h"

namespace qx {

class SceneObject;

// A piece of behaviour or data on a scene object. A constructor only sets fields: it also runs for templates,
// and on loading threads. Everything else starts in OnCreate.
class Component : public Tracked {
 public:
  SceneObject& Object() const { return *object_; }
  const TypeInfo& Type() const { return *type_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy: between OnEnable and OnDisable.
  bool IsRunning() const { return running_; }

  // At the end of the frame, or at once. Either way its memory lasts until the frame ends.
  void Destroy();
  void DestroyNow();

  // The first step runs inside this call. A routine ends with its component, and when the object is
  // deactivated; disabling the component does not stop it.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // The engine's calls. An error in one is logged and ends that call only.

  // Once, when its object is first active, whether or not it is enabled. Stored fields are loaded by then.
  virtual void OnCreate() {}
  // Both run inside the call that enables, activates or destroys.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, in a frame's first-run stage, before any of the three per-frame calls.
  virtual void OnStart() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // Only if OnCreate ran. Handles to it and to its object are still true.
  virtual void OnDestroy() {}

  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}
  // Every frame while it is running: immediate-mode panels, and debug shapes while those are shown.
  virtual void OnDebugPanel() {}
  virtual void OnDebugDraw() {}
  // See SceneObject::SendMessage. True if it has such a method.
  virtual bool OnMessage(std::string_view /*method*/, std::string_view /*argument*/) { return false; }

  // A script or the inspector wrote a stored field.
  virtual void OnFieldsChanged() {}
  // Its object, or one above it, got another parent or another place among its siblings.
  virtual void OnHierarchyChanged() {}
  // Its object's layer changed.
  virtual void OnLayerChanged() {}
  // After WatchPose(true): the object's world pose is about to go stale. It comes once, and not again until
  // the pose has been read. Only take a note here; the hierarchy is in mid-change.
  virtual void OnPoseChanged() {}
  // After WatchPose(true), too: its object's own active flag has just changed, before any component hears of
  // a change of activity. Only take a note here.
  virtual void OnActiveSelfChanged() {}

  // One bit for each per-frame call that T overrides, so that the others cost it nothing.
  enum FrameCall : uint8_t { kFixedUpdate, kUpdate, kLateUpdate, kDebugPanel, kDebugDraw, kFrameCallCount };
  template <class T>
  static constexpr uint8_t FrameCallsOf() {
    using Inherited = void (Component::*)();
    // clang-format off
    return !requires { { &T::FixedUpdate } -> std::same_as<Inherited>; } << kFixedUpdate |
           !requires { { &T::Update } -> std::same_as<Inherited>; } << kUpdate |
           !requires { { &T::LateUpdate } -> std::same_as<Inherited>; } << kLateUpdate |
           !requires { { &T::OnDebugPanel } -> std::same_as<Inherited>; } << kDebugPanel |
           !requires { { &T::OnDebugDraw } -> std::same_as<Inherited>; } << kDebugDraw;
    // clang-format on
  }

 protected:
  void WatchPose(bool watch);

 private:
  friend SceneObject;
  friend class ComponentCalls;
  friend Declaration<Component>;

  // Makes the calls that bring it in line with its own and its object's flags.
  void Refresh();
  void Shutdown();

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false, running_ = false, started_ = false, dying_ = false;
  bool watches_pose_ = false, has_routines_ = false;
  uint8_t listed_ = 0;  // The per-frame lists that hold it.
};

}  // namespace qx
