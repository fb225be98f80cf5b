#pragma once

#include "engine/scene/component.h"

namespace qx {

class Camera;

// Holds the persistent object under which the scripts put all their panels.
class UIRootManager {
 public:
  // Makes it from its template, unless it exists. After a failure the next call tries again.
  static void InitUIRoot();
  static Handle<SceneObject> GetUIRoot() { return UIRootObj; }

 private:
  static inline Handle<SceneObject> UIRootObj;
};

// Hands the root and its camera, as they are at its creation, to the scripts: then, and again at its start.
class UIInitializer : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

 private:
  Handle<SceneObject> UIRoot;
  Handle<Camera> UICamera;
};

}  // namespace qx
