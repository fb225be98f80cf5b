#pragma once

#include <array>

#include "engine/scene/scene_object.h"

namespace qx {

class BoxCollider;

// Buttons of a test scene's screen, for the prototype actor of the scene.
class TestUI : public Component {
 public:
  void OnClickAttack();
  void OnClickJump();
  void OnClickSquat();
  void OnClickGrovel();
};

// Copies the position and rotation of another object every frame.
class FollowTransform : public Component {
 public:
  void Update() override;

  Handle<SceneObject> m_FollowObj;
};

// Keeps its object at another's position, late in the frame.
class CenterOfMassPositionSync : public Component {
 public:
  void LateUpdate() override;

  Handle<SceneObject> FakeCenterOfMass;
};

// Eight markers on the corners of its object's box collider.
class TestObb : public Component {
 public:
  void OnStart() override;
  void Update() override;

  const std::array<Handle<SceneObject>, 8>& Corners() const { return corners_; }

 private:
  std::array<Handle<SceneObject>, 8> corners_;
  Handle<BoxCollider> box_;
};

}  // namespace qx
