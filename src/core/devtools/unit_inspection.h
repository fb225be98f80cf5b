#pragma once

#include "engine/scene/scene_object.h"

namespace qx {

class Camera;
class UnitBase;

// Shows its object's renderer bounds, and with a camera drives the renderer's shared frustum with it and
// tells whether a terrain tile with the object at one corner lies in view: green if so, white if not.
class ShowAABB : public Component {
 public:
  void Update() override;
  void OnDebugDraw() override;

  Handle<qx::Camera> Camera;
};

// Moves a unit with a hand-made target-move order, from the debug panel.
class UnitControllerDebuger : public Component {
 public:
  void SetOwner(UnitBase* owner);
  void Update() override;
  void OnDebugPanel() override;

  // The panel's two buttons.
  void SetToStart();
  void TestMove();

  Vector3 ServerPos{};
  Vector3 StartPos{};
  Vector3 TargetPos{};
  bool UsAcc = true;

 private:
  Handle<UnitBase> m_rOwner;
};

}  // namespace qx
