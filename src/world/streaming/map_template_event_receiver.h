#pragma once

#include "engine/base/handle.h"

namespace qx {

class SceneObject;

// Hears when an object that was placed in the map editor is streamed in and out.
class MapTemplateEventReceiver {
 public:
  virtual ~MapTemplateEventReceiver() = default;

  virtual void TemplateObjAppear(Handle<SceneObject> object) = 0;
  virtual void TemplateObjDisappear() = 0;
};

}  // namespace qx
