#pragma once

#include <typeindex>

#include "camera_input/camera/camera_misc.h"
#include "camera_input/camera/camera_processor_base.h"
#include "camera_input/camera/tpp_camera_parameter_type.h"
#include "engine/base/ordered_map.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class Collider;

// Owns one camera processor of each kind, and drives the current one.
class CameraController : public Component {
 public:
  static CameraController& Instance();
  // Destroys the processors, without creating the controller.
  static void Clear();

  // Dropped while the viewpoint stick has turned the view further right or up than is allowed.
  static void Shake(float position_x, float position_y, float position_z, float rotation_x, float rotation_y,
                    float rotation_z, float magnitude, float roughness, float fade_in, float fade_out,
                    float delay, bool enabled_random_seed, float random_seed,
                    std::optional<bool> ignore_viewport = {});
  static void SetArenaCameraShakeAllowAngle(float x, float y) { CameraShakeAllowAngle = {x, y}; }
  static void SetArenaCameraPitchLimitAngle(int up_limit, int down_limit);

  // These reach the third-person camera, current or not. Without one they do nothing, or give zero.
  static void SetArenaCameraParameter(TPPCameraParameterType type, float value);
  static void ApplyCameraParameter();
  static Vector3 GetAimPos(float scatter_angle, bool ignore_linecast);
  static Handle<Collider> GetAimPointTarget();

  // Made and bound on first use: to `camera`, or else to the main one.
  template <class T>
  T& InitCameraProcessor(Handle<Camera> camera = {}) {
    return static_cast<T&>(Init(
        typeid(T), []() -> CameraProcessorBase* { return new T(); }, camera));
  }
  template <class T>
  T* GetCameraProcessor() const {
    return static_cast<T*>(Find(typeid(T)));
  }
  template <class T>
  void SwitchCameraProcessor(const std::any& parameters = {}) {
    SwitchTo(typeid(T), parameters);
  }
  template <class T>
  void DestroyProcessor() {
    Remove(typeid(T));
  }
  void DestroyProcssors();
  void ResetProcssors();

  Handle<Camera> GetMainCamera() const { return CameraMisc::GetCachedCamera(); }
  // Makes the third-person camera current.
  void InitTppCamera();

  void Update() override;
  void LateUpdate() override;

  static inline Vector2 CameraShakeAllowAngle;  // Degrees.
  Handle<CameraProcessorBase> CurCameraProcessor;
  // The follow object's pose when the third-person camera took over.
  Vector3 PreviousFramePosition;
  Quaternion PreviousFrameRotation;

 private:
  CameraProcessorBase& Init(std::type_index kind, CameraProcessorBase* (*create)(), Handle<Camera> camera);
  CameraProcessorBase* Find(std::type_index kind) const;
  void SwitchTo(std::type_index kind, const std::any& parameters);
  void Remove(std::type_index kind);
  void BindCameraHelperResetEvent();
  void UnbindCameraHelperResetEvent();

  OrderedMap<std::type_index, std::unique_ptr<CameraProcessorBase>> CameraProcessors;
  // A processor may be destroyed from within its own step, so its memory lasts until the next one.
  std::vector<std::unique_ptr<CameraProcessorBase>> retired_;
};

}  // namespace qx
