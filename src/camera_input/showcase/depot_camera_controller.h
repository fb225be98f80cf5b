#pragma once

#include "camera_input/showcase/orbit_camera.h"

namespace qx {

// Glides the hall's camera between named points. The point "N" looks at "TargetN". Until one is chosen the
// camera stays where the scene put it.
class DepotCameraController : public OrbitCamera {
 public:
  static constexpr const char *AllBody = "All", *HalfBody = "Half";
  static Handle<DepotCameraController> Instance() { return _Instance; }

  // An empty name stops it. An unknown one changes nothing.
  void CameraLookAt(const std::string& name);
  void CameraLookAt(const Vector3& camera_pos, const Vector3& lookat_pos) { AimAt(camera_pos, lookat_pos); }
  void UpdateCamera(float lerp_time);
  // The first takes the present pose as the default, and the second snaps back to it.
  void RefreshDefaultLookatParameter();
  void SetToDefaultLookat();
  void SetCameraInfo(const Data::RoleCamera* row);

  void OnStart() override;
  void Update() override;

  Handle<SceneObject> m_DepotCameraPoint;  // Holds the points.
  bool IsEnable = true;                    // Ignores a request for the point that is chosen already.
  float CameraSpeed = 2.5f;

 private:
  Handle<SceneObject> Point(const std::string& name) const;
  // The position of the chosen point and of its look node.
  std::optional<std::pair<Vector3, Vector3>> ChosenView() const;

  static inline Handle<DepotCameraController> _Instance;
  Vector3 DefaultCameraPos, DefaultLookatPos;
};

// Both do nothing outside the hall.
struct DepotCameraSwitcher {
  static void CameraLookAtAll();
  static void CameraLookAtHalf();
};

}  // namespace qx
