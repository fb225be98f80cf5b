/*
 * Exposes the camera, input and joystick types to Lua. RegisterCameraInput runs the three local
 * binding functions and then BindShowcaseCameras. Each local function hands the binder a script
 * name together with an enumerator or a member pointer, so the compiler checks the C++ side while
 * the strings are a contract with the scripts.
 */
#include "camera_input/camera/camera_controller.h"
#include "camera_input/input/input_event_ui_object_filter.h"
#include "camera_input/joystick/joystick_controller.h"
#include "camera_input/joystick/viewpoint_controller.h"
#include "engine/graphics/camera.h"
#include "engine/lua/binder.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace qx {

// Declared outside the unnamed namespace below; inside it, this would name a different function,
// local to this translation unit.
void BindShowcaseCameras();

namespace {

void BindCameraController() {
  using enum TPPCameraParameterType;
// Makes a name and value pair from one token, so the two cannot drift apart: QX_NAMED(FOV) becomes
// {"FOV", FOV}. The bare enumerator resolves through the using enum at the top of each function
// that uses the macro, and a new function needs its own. The macro stays defined for the functions
// further down.
#define QX_NAMED(Name) {#Name, Name}
  // The values come from the C++ enum, so reordering it changes the numbers the scripts receive
  // without any edit here. A new enumerator, on the other hand, has to be added to this list by
  // hand to get a name.
  lua::Enum<TPPCameraParameterType>("TPPCameraParameterType", {QX_NAMED(CameraOffsetX),
                                                               QX_NAMED(CameraOffsetY),
                                                               QX_NAMED(CameraOffsetZ),
                                                               QX_NAMED(LookatOffsetX),
                                                               QX_NAMED(LookatOffsetY),
                                                               QX_NAMED(LookAtForwardDist),
                                                               QX_NAMED(CameraLerpSpeed),
                                                               QX_NAMED(CameraOffsetLerpSpeed),
                                                               QX_NAMED(ViewportAngleLerpSpeed),
                                                               QX_NAMED(ColliderJoinedLerpSpeed),
                                                               QX_NAMED(ColliderLeaveLerpSpeed),
                                                               QX_NAMED(PushDistance),
                                                               QX_NAMED(WithoutLerpParameterBegin),
                                                               QX_NAMED(SwitchCameraPosLerpSpeed),
                                                               QX_NAMED(PushDistanceLerpSpeed),
                                                               QX_NAMED(PushDistanceLerpSpeedCoefficient),
                                                               QX_NAMED(FOV),
                                                               QX_NAMED(HorizontalOffsetAngle),
                                                               QX_NAMED(VerticalOffsetAngle),
                                                               QX_NAMED(FadeInSpeed),
                                                               QX_NAMED(SensitivityCoefficient),
                                                               QX_NAMED(Max)});

  // Bound by name alone, with no members listed.
  lua::Class<CameraProcessorBase>("CameraProcessorBase");
  // Static entries belong to the class and Method entries to an instance. The strings
  // DestroyProcssors and ResetProcssors follow the spelling of the C++ members; respelling a
  // string would break scripts that look up the present name, even though the C++ would still
  // compile.
  lua::Class<CameraController>("CameraController")
      .Singleton()
      .StaticField("CameraShakeAllowAngle", &CameraController::CameraShakeAllowAngle)
      .Static("Clear", &CameraController::Clear)
      .Static("Shake", &CameraController::Shake)
      .Static("SetArenaCameraParameter", &CameraController::SetArenaCameraParameter)
      .Static("ApplyCameraParameter", &CameraController::ApplyCameraParameter)
      .Static("SetArenaCameraShakeAllowAngle", &CameraController::SetArenaCameraShakeAllowAngle)
      .Static("SetArenaCameraPitchLimitAngle", &CameraController::SetArenaCameraPitchLimitAngle)
      .Static("GetAimPos", &CameraController::GetAimPos)
      .Static("GetAimPointTarget", &CameraController::GetAimPointTarget)
      .Method("DestroyProcssors", &CameraController::DestroyProcssors)
      .Method("ResetProcssors", &CameraController::ResetProcssors)
      .Method("GetMainCamera", &CameraController::GetMainCamera)
      .Method("InitTppCamera", &CameraController::InitTppCamera)
      .Field("CurCameraProcessor", &CameraController::CurCameraProcessor);
}

void BindReceivers() {
  using enum ScreenInputMoveOnEventType;
  lua::Enum<ScreenInputMoveOnEventType>(
      "ScreenInputMoveOnEventType",
      {QX_NAMED(None), QX_NAMED(InputMoveBegin), QX_NAMED(InputMoving), QX_NAMED(InputMoveEnd)});
  // No enumerators are listed in this call, unlike the enum above, so it passes on just the type
  // and its name.
  lua::Enum<InputEventUIObjectFilterType>("InputEventUIObjectFilterType");
  lua::Class<InputEventUIObjectFilter>("InputEventUIObjectFilter")
      .Method("SetEnabled", &InputEventUIObjectFilter::SetEnabled)
      .Method("IsFilterType", &InputEventUIObjectFilter::IsFilterType);
  // Neither receiver chain lists a New, so no constructor is bound for them here. MouseButton and
  // UIObjectFilterType go through Property, not through Field as CurCameraProcessor does.
  lua::Class<IInputMoveEventReceiver>("IInputMoveEventReceiver")
      .Property("MouseButton", &IInputMoveEventReceiver::MouseButton)
      .Property("UIObjectFilterType", &IInputMoveEventReceiver::UIObjectFilterType)
      .Method("ConfirmIsReceiveThisMoveEvent", &IInputMoveEventReceiver::ConfirmIsReceiveThisMoveEvent)
      .Method("OnInputMoveEvent", &IInputMoveEventReceiver::OnInputMoveEvent);
  lua::Class<IInputScaleEventReceiver>("IInputScaleEventReceiver")
      .Method("GetTouchZoomFactor", &IInputScaleEventReceiver::GetTouchZoomFactor)
      .Method("OnInputScaleEvent", &IInputScaleEventReceiver::OnInputScaleEvent);
}

void BindSticks() {
  using enum ActiveFastMoveReason;
  lua::Enum<ActiveFastMoveReason>("ActiveFastMoveReason", {QX_NAMED(LockFastMoveButton), QX_NAMED(Joystick)});
  // The empty parameter list of New binds construction without arguments; it is the one type in
  // these three functions that gets a constructor entry.
  lua::Class<JoystickSection>("JoystickSection").New<>();
  // Each member is named without a signature, which works while the name has a single overload.
  // Adding a second overload in C++ makes the address ambiguous, and the entry then needs a cast
  // to the wanted signature.
  lua::Class<JoystickController>("JoystickController")
      .Static("GetAngle", &JoystickController::GetAngle)
      .Method("InitEffectPath", &JoystickController::InitEffectPath)
      .Method("LockJoystick", &JoystickController::LockJoystick)
      .Method("InvertLockState", &JoystickController::InvertLockState)
      .Method("Reset", &JoystickController::Reset)
      .Method("SetJoystickOnMoveEventHandler", &JoystickController::SetJoystickOnMoveEventHandler)
      .Method("SetJoystickOnChangeEventHandler", &JoystickController::SetJoystickOnChangeEventHandler)
      .Method("FingerIdIsEnter", &JoystickController::FingerIdIsEnter);
  // SetEnabled and Reset repeat names used by other classes above; each chain registers them for
  // its own class, so they do not collide.
  lua::Class<ViewpointController>("ViewpointController")
      .Method("SetEnabled", &ViewpointController::SetEnabled)
      .Method("Reset", &ViewpointController::Reset);
}

}  // namespace

// The local functions have internal linkage and are reached through this one. A new binding
// function must be called here too, or its types never get to Lua.
void RegisterCameraInput() {
  BindCameraController();
  BindReceivers();
  BindSticks();
  BindShowcaseCameras();
}

}  // namespace qx
