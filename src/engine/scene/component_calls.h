#pragma once

#include "engine/scene/component.h"

namespace qx {

// The bookkeeping behind components' per-frame calls, routines and deferred destruction. Only this folder
// uses it.
class ComponentCalls {
 public:
  // The component has begun running.
  static void Enlist(Component& component);
  static void RunFirstCalls();
  static void Run(Component::FrameCall call);

  static void StartRoutine(Component& owner, Routine routine);
  static void StopRoutines(const Component& owner);
  static void ResumeRoutines(bool end_of_frame);

  // Destroys it at the end of the frame, in order of asking, unless it has gone by then.
  static void DestroyAtEndOfFrame(SceneObject& object);
  static void DestroyAtEndOfFrame(Component& component);
  // Keeps a destroyed thing's memory until the frame ends, since its own code may still be running.
  static void Retire(std::unique_ptr<Tracked> destroyed);
  static void FinishFrame();

 private:
  static void AddToLists(Component& component);
  // Takes out those that were destroyed, before their memory goes.
  static void DropDestroyed(Component::FrameCall call);
};

}  // namespace qx
