#pragma once

#include "camera_input/input/input_receivers.h"
#include "camera_input/joystick/active_fast_move_reason.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "units/state/unit_state_define.h"

namespace qx {

class LocalCharactor;
enum class Key;

// Turns the movement stick, drags of the view and keys into orders for the local player. A world scene has
// one.
//
// When that scene is run on its own, without signing in, it also starts the game and makes a player, and the
// settings marked "offline" take the place of the scripts'.
class LocalPlayerController : public Component, public IInputMoveEventReceiver {
 public:
  static Handle<LocalPlayerController> Instance() { return s_Instance; }
  // Offline: millimetres a second, and metres a second squared.
  static inline int s_iJumpSpeed = 1500;
  static inline float s_iGravity = 4;

  // Steering (local_player_controller.cpp)

  // `offset` is a unit direction on the screen, or zero on release. `angle` is degrees from straight up, and
  // `power` runs from 0 to 1.
  void JoystickOnMove(const Vector3& offset, float angle, float power, bool fast_move,
                      ActiveFastMoveReason reason);
  float GetFastMoveSpeedFactor() const;
  // Degrees from north: the camera's within [0, 360), and the player's within [-180, 180].
  float GetMainCameraAngle() const;
  float GetPlayerAngle() const;

  int MouseButton() const override { return 1; }
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::Turn;
  }
  bool ConfirmIsReceiveThisMoveEvent(Vector3 position, int finger_id) override;
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin, Vector3 current,
                        Vector3 offset) override;

  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

  // Placing the player, and debugging aids (local_player_offline.cpp). Positions are in server coordinates.

  // Online, this asks the server.
  void AppearPlayer(const Vector3& position);
  void RandomAppearPlayer();
  void CreatePlayer(const Vector3& position);
  // Bound to no key: dresses the player in one of DebugParts.
  void KeyCode8OnEvent(Key key, KeyboardOnEventType type);
  // Shows where he is in the frame-rate overlay.
  void UpdateAllAroundInfo(const LocalCharactor& player) const;

  float FastMoveSpeedFactor = 1.5f;  // Unless the player has his own.
  bool IsFastMoveByShift = false;
  Vector2 JoystickScreenRangeProportion{0.4f, 0.6f};
  // Thousandths of a degree for each reference pixel. The curve, if it has keys, scales it by the length of a
  // step.
  float DragScreenSpeedFactor = 10, DragScreenVerticalSpeedScale = 1;
  Curve ScreenMoveSpeedCurve;
  float BowAimTargetDistance = 0;
  float RandomTransmitRadius = 100;
  bool EditorSceneStreaming = false;
  std::string StreamingMapName;

  // Offline: the interface, as an object or a path.
  Handle<SceneObject> UIRoot;
  std::string OfflineGameUITemplatePath;
  // Offline: the player's skeleton and parts, as objects or as paths with the skeleton first.
  Handle<SceneObject> MainBone;
  std::vector<Handle<SceneObject>> BodyTemplates;
  std::vector<std::string> DefaultModels, DebugParts;
  // Offline: his movement, in millimetres a second.
  int MoveSpeed = 2500, ShiftSpeed = 2500, JumpInitYSpeed = 1500;
  int SwimingMaxSpeed = 3000, SwimingMaxBackSpeed = 2000, SwimingMaxShiftSpeed = 2000;
  float TestGravity = 4;
  // Offline: the third-person camera.
  float CamOffX = 0, CamOffY = 3, CamOffZ = 3;
  float CamLookAtOffX = 2, CamLookAtOffY = 2, CamLookAtForwardDist = 20;
  float CamOffLerpSpeed = 5, CamLerpSpeed = 12.5f, SwtichCameraSpeed = 2;
  float CamCollideJoinedLerpSpeed = 8, CamCollideLeaveLerpSpeed = 8;
  float PushDistance = 0, PushDistanceLerpSpeed = 1;
  float HorizontalFOV = 72.5f;
  Vector2 CameraShakeAllowAngle;
  int PitchAngleUp = 75, PitchAngleDown = -60;

 private:
  struct Stick {
    Vector3 offset;
    float power = 0;
    bool fast = false;
  };

  // False only online, while there is no connection.
  static bool MayAct();

  void UpdateJoystickOnMove(const Stick& stick);
  void OnUpdateJoystickMove(LocalCharactor& player);
  void ReportFastMove(bool fast);
  float GetDragScreenSpeed(float distance) const;

  // local_player_keys.cpp
  void ListenToKeys(bool listen);
  void OnKey(Key key, KeyboardOnEventType type);

  // local_player_offline.cpp
  void BuildOfflineUi();
  void UpdateOfflineCamera() const;
  void UpdateOfflineSpeed(float move_speed, float shift_speed) const;

  static inline Handle<LocalPlayerController> s_Instance;

  Stick last_stick_;
  ActiveFastMoveReason LastActiveFastMoveReason = ActiveFastMoveReason::Joystick;
  std::array<bool, 4> MoveStates{};  // Which of forward, left, back and right are held.
  bool LastNormalMoveAllowState = true, LastFastMoveAllowState = true;
  MoveBehaviorType PreviouMoveBehaviorType = MoveBehaviorType::Empty;
  std::optional<double> FastMoveTimestamp;  // When he began to run, in real seconds.
  Vector3 PreviousMovePos;
};

}  // namespace qx
