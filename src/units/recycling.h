#pragma once

#include "core/game_util.h"
#include "engine/base/handle.h"

namespace qx {

// Parks a model that the resource manager made, and destroys any other.
void ReleaseModel(Handle<SceneObject> model);

void KeepUntilFrameEnds(std::shared_ptr<void> object);

// Moves a unit or a part of one to its pool. A script may have caused this from inside one of the object's
// own calls, so it outlives the frame even if the pool is full.
template <class T>
void Recycle(std::shared_ptr<T>& object) {
  if (!object) return;
  GameUtil::RecyclePoolObject(object);
  KeepUntilFrameEnds(std::exchange(object, nullptr));
}

}  // namespace qx
