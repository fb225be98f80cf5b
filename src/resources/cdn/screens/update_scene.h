#pragma once

#include "camera_input/input/input_receivers.h"
#include "engine/scene/component.h"
#include "script/lua_proxy.h"

namespace qx {

class AudioTimeTask;
class Camera;
class MeshRenderer;

enum class CDNUpdateStage { CreateRole = 1, BigUpdate };

class CDNBigUpdateProxy final : public LuaProxy {
 public:
  Function<void(CDNUpdateStage stage)> SceneSwitchOnEvent{this, "SceneSwitch"};
  Function<void()> HideAnimationOnEvent{this, "HideAnimation"};

 private:
  std::string_view GetLuaName() const override { return "UI.CDN.CDNBigUpdateProxy"; }
};

// The camera of the small scene that is shown during a long update. It sways with the player's drags, and
// flies towards the role or the notice when that is tapped. Targets need a collider on the default layer.
class UpdateSceneCamera : public Component, public IInputMoveEventReceiver {
 public:
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::UpdateSceneCamera;
  }
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 beginPos, Vector3 currentPos,
                        Vector3 offset) override;

  // The centres of the targets; zero for one that is not set.
  Vector3 GetRoleScenePos() const { return RoleScenePos; }
  Vector3 GetNiticePos() const { return NoticePos; }

  void OnCreate() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  Handle<MeshRenderer> CarHornCollider, RoleSceneObj, NoticeObj;
  Handle<AudioTimeTask> AudioCarHorn;       // Sounds while it is enabled.
  float XLeftAngle = 15, XRightAngle = 15;  // The limits of the sway, in degrees.
  float DragSpeed = 1;                      // Degrees for ten pixels.
  float RotateLerpSpeed = 5, MoveRotateSpeed = 4;
  float MoveDisPercent = 30;  // A flight ends when this much of the way is left.
  float MoveTime = 0.3f;      // Seconds.

 private:
  enum class E_Event { None, CreateRole, Notice };

  Vector3 ScreenCentreAt(float depth) const;
  void CheckTap();
  void StartFlight(E_Event event, const Vector3& target);
  // False once it has arrived.
  bool Fly();
  void OnRoleReached();
  bool mIsFirst = true;  // The first switch of the listener is skipped.
  void SoundHorn();

  Handle<Camera> mCacheCamera;
  Vector3 RoleScenePos, NoticePos, OriginPos, OriginLookAtPos, OriginEuler;
  bool IsDisable = false;
  Vector3 PreviousPos;
  float sway_ = 0;
  Quaternion TargetRotation;

  E_Event OnCurEvent = E_Event::None;
  Vector3 CurCameraPos, MoveDir, CurrentLookatPos, TargetLookatPos;
  float MoveDistance = 0, CurrentDistance = 0;
  int mAudioTimeID = -1;
};

// Keeps two labels over that camera's targets.
class UpdateSceneUITips : public Component {
 public:
  void OnStart() override;
  void LateUpdate() override;

  Handle<SceneObject> UICreateRoleTips, UINoticeTips;

 private:
  void Place(Handle<SceneObject> label, const Vector3& target) const;

  Handle<UpdateSceneCamera> scene_camera_;
  Vector2 canvas_size_;
};

// The update scene brings its own ambient light, and the scripts put the game's back afterwards.
struct UpdateSwitchSceneProxy {
  // Only the first call counts.
  static void SaveRenderSettings();
  static void SetRenderSettings();
};

}  // namespace qx
