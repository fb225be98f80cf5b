/*
 * Drives a camera that either sways with drags or flies towards a tapped target. Drags only change
 * TargetRotation, and LateUpdate turns the camera towards it; during a flight LateUpdate moves the
 * camera instead and takes no taps. Reaching the role makes the scripts switch scenes, while
 * reaching the notice just ends the flight. UpdateSceneUITips reads the targets' centres from the
 * camera to place its labels. The ambient light is separate: SaveRenderSettings has to come before
 * SetRenderSettings for the game's values to return.
 */
#include "resources/cdn/screens/update_scene.h"

#include "audio_fx/table_sounds.h"
#include "camera_input/input/input_event_dispatcher.h"
#include "core/services/timer_task.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "script/lua_kernel.h"
#include "sdk/analytics/reports.h"

namespace qx {
namespace {

constexpr float kTapReach = 100;  // Metres.
constexpr int kDefaultLayerOnly = 1;
constexpr float kHornSeconds = 1;

// Only the ambient light is put back.
std::optional<Environment> saved_ambient;

}  // namespace

QX_TYPE(UpdateSceneCamera, Component) {
  using Self = UpdateSceneCamera;
  type.Field("CarHornCollider", &Self::CarHornCollider).Field("AudioCarHorn", &Self::AudioCarHorn);
  type.Field("RoleSceneObj", &Self::RoleSceneObj).Field("NoticeObj", &Self::NoticeObj);
  type.Field("XLeftAngle", &Self::XLeftAngle).Field("XRightAngle", &Self::XRightAngle);
  type.Field("DragSpeed", &Self::DragSpeed).Field("RotateLerpSpeed", &Self::RotateLerpSpeed);
  type.Field("MoveDisPercent", &Self::MoveDisPercent).Field("MoveTime", &Self::MoveTime);
  type.Field("MoveRotateSpeed", &Self::MoveRotateSpeed);
}

void UpdateSceneCamera::OnCreate() {
  mCacheCamera = Object().GetComponent<Camera>();
  InputEventDispatcher::RegisteInputMoveEventHandler(this);
  OriginPos = Object().Position();
  // A point straight ahead, from which OnEnable restores the first view by looking at it. Without
  // a camera, the object's forward direction serves the same purpose.
  OriginLookAtPos = mCacheCamera ? ScreenCentreAt(1) : OriginPos + Object().Forward();
  // Taken once, so neither the flight nor the labels follow a target that moves later.
  if (RoleSceneObj) RoleScenePos = RoleSceneObj->WorldBounds().center;
  if (NoticeObj) NoticePos = NoticeObj->WorldBounds().center;
}

void UpdateSceneCamera::OnDestroy() { InputEventDispatcher::UnregisteInputMoveEventHandler(this); }

void UpdateSceneCamera::OnEnable() {
  OnCurEvent = E_Event::None;
  // Drags are ignored until the first LateUpdate after enabling.
  IsDisable = true;
  Object().SetPosition(OriginPos);
  Object().LookAt(OriginLookAtPos);
  TargetRotation = Object().Rotation();
  // Read after LookAt, so that the sway is measured from the restored view.
  OriginEuler = Object().EulerAngles();
  sway_ = 0;
}

void UpdateSceneCamera::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3, Vector3 currentPos,
                                         Vector3) {
  if (IsDisable) return;
  if (type == ScreenInputMoveOnEventType::InputMoveBegin) PreviousPos = currentPos;
  if (type != ScreenInputMoveOnEventType::InputMoving || currentPos == PreviousPos) return;
  // With a DragSpeed of 1, a drag of 50 pixels adds 50 * 0.1 = 5 degrees. From 12 that would be
  // 17, which is held at 15. Since the clamped sum is stored, dragging back takes effect at once,
  // with no excess to undo first.
  sway_ = Clamp(sway_ + (currentPos.x - PreviousPos.x) * DragSpeed * 0.1f, -XLeftAngle, XRightAngle);
  PreviousPos = currentPos;
  TargetRotation = Euler(OriginEuler.x, OriginEuler.y + sway_, 0);
}

void UpdateSceneCamera::LateUpdate() {
  IsDisable = false;
  if (!mCacheCamera) return;
  if (OnCurEvent != E_Event::None) {
    // The event is cleared only on arrival, and before OnRoleReached runs, so one flight reports
    // once.
    if (!Fly() && std::exchange(OnCurEvent, E_Event::None) == E_Event::CreateRole) OnRoleReached();
    return;
  }
  CheckTap();
  // Turns by a share of what is left: at 0.02 seconds and a speed of 5, a tenth per frame.
  const Vector3 angles =
      EulerAngles(Lerp(Object().Rotation(), TargetRotation, Time::SmoothDelta() * RotateLerpSpeed));
  // Interpolating between two rotations can tilt the camera sideways, so the roll is set to zero.
  Object().SetEulerAngles({angles.x, angles.y, 0});
}

Vector3 UpdateSceneCamera::ScreenCentreAt(float depth) const {
  return mCacheCamera->ScreenToWorldPoint(Vector3(Screen::Width() / 2, Screen::Height() / 2, depth));
}

void UpdateSceneCamera::CheckTap() {
  const std::span<const Touch> touches = Input::Touches();
  // Only the first touch counts, in the frame it begins. Without RoleSceneObj the notice and the
  // horn do not react either.
  if (!RoleSceneObj || touches.empty() || touches[0].phase != TouchPhase::Began) return;
  const auto hit =
      Physics::Raycast(mCacheCamera->ScreenPointToRay(touches[0].position), kTapReach, kDefaultLayerOnly);
  const auto was_hit = [&](const Handle<MeshRenderer>& target) {
    // Compared by object name, since the ray finds a collider and the target is a renderer. The
    // targets therefore need names that differ from each other and from other objects the ray can
    // hit.
    return hit && target && target->Object().Name() == hit->collider->Object().Name();
  };
  if (was_hit(RoleSceneObj)) {
    if (const auto proxy = LuaKernel::GetProxy<CDNBigUpdateProxy>()) proxy->HideAnimationOnEvent();
    StartFlight(E_Event::CreateRole, RoleScenePos);
  } else if (was_hit(NoticeObj)) {
    StartFlight(E_Event::Notice, NoticePos);
  } else if (was_hit(CarHornCollider)) {
    SoundHorn();
  }
}

void UpdateSceneCamera::StartFlight(E_Event event, const Vector3& target) {
  OnCurEvent = event;
  CurCameraPos = Object().Position();
  MoveDistance = Distance(target, CurCameraPos);
  MoveDir = Normalized(target - CurCameraPos);
  CurrentDistance = 0;
  // The point now in view at the target's distance, so the turn starts without a jump.
  CurrentLookatPos = ScreenCentreAt(MoveDistance);
  TargetLookatPos = target;
}

bool UpdateSceneCamera::Fly() {
  const float stop_short = MoveDistance * MoveDisPercent / 100;
  // Used as a share of the remaining way per second. For a way of 10 and 30 percent, stop_short is
  // 3 and the rate 7 / 0.3, about 23.3. A frame of 0.02 seconds then covers some 47 percent: 10,
  // 5.3, 2.8, and the flight ends. MoveDisPercent has to be above zero, because the remainder
  // shrinks without passing zero, and MoveTime must not be zero.
  const float rate = (MoveDistance - stop_short) / MoveTime;
  CurrentDistance = Lerp(CurrentDistance, MoveDistance, Time::SmoothDelta() * rate);
  Object().SetPosition(CurCameraPos + MoveDir * CurrentDistance);
  if (Distance(CurrentLookatPos, TargetLookatPos) > 0.01f) {
    CurrentLookatPos = Slerp(CurrentLookatPos, TargetLookatPos, Time::SmoothDelta() * MoveRotateSpeed);
    Object().LookAt(CurrentLookatPos);
  }
  // Keeps the sway from turning the camera back once the flight is over.
  TargetRotation = Object().Rotation();
  return MoveDistance - CurrentDistance >= stop_short;
}

void UpdateSceneCamera::OnRoleReached() {
  const Handle<SoundListener> listener = Object().GetComponent<SoundListener>();
  // The exchange comes first, so the first arrival uses up mIsFirst even without a listener.
  if (!std::exchange(mIsFirst, false) && listener) listener->is_default = false;
  NormalDataReport::BigUpdateOnClickMirror();
  if (const auto proxy = LuaKernel::GetProxy<CDNBigUpdateProxy>())
    proxy->SceneSwitchOnEvent(CDNUpdateStage::CreateRole);
}

void UpdateSceneCamera::SoundHorn() {
  if (!AudioCarHorn) return;
  AudioCarHorn->Object().SetActive(true);
  // Enabling it anew starts the sound again.
  AudioCarHorn->SetEnabled(false);
  AudioCarHorn->SetEnabled(true);
  // Otherwise the timer of an earlier tap would cut this sound short: after taps at 0 and 0.6
  // seconds, the horn would stop at 1 and not at 1.6.
  TimerTask::RemoveTimer(mAudioTimeID);
  mAudioTimeID = TimerTask::NewTimer(kHornSeconds, 1, [horn = AudioCarHorn](int) {
    // OnDestroy does not remove the timer, so it holds a handle instead of the camera component
    // and tests it when it fires.
    if (horn) horn->SetEnabled(false);
  });
}

QX_TYPE(UpdateSceneUITips, Component) {
  type.Field("UICreateRoleTips", &UpdateSceneUITips::UICreateRoleTips);
  type.Field("UINoticeTips", &UpdateSceneUITips::UINoticeTips);
}

void UpdateSceneUITips::OnStart() {
  scene_camera_ = Scenes::FindComponent<UpdateSceneCamera>();
  const Handle canvas = Object().GetComponentInParent<Canvas>();
  const Handle area = canvas ? canvas->Object().GetComponent<UiRect>() : nullptr;
  if (!area) {
    scene_camera_ = nullptr;  // The labels stay where they are.
    return Log::Error("UpdateSceneUITips on {} lies on no canvas with a rectangle", Object().Name());
  }
  // Measured once; a canvas resized later would put the labels off their targets.
  canvas_size_ = area->Size();
}

void UpdateSceneUITips::LateUpdate() {
  if (!scene_camera_ || !scene_camera_->Object().IsActiveInHierarchy()) return;
  Place(UICreateRoleTips, scene_camera_->GetRoleScenePos());
  Place(UINoticeTips, scene_camera_->GetNiticePos());
}

void UpdateSceneUITips::Place(Handle<SceneObject> label, const Vector3& target) const {
  // Zero stands for a target that is not set, so one centred exactly on the world's origin gets no
  // placing either.
  if (!label || target == kZero) return;
  const Vector2 share = scene_camera_->Object().GetComponent<Camera>()->WorldToViewportPoint(target);
  // Viewport positions run from 0 to 1 with the centre at 0.5: a share of 0.75 on a canvas 1920
  // wide gives 0.25 * 1920 = 480 to the right of the centre.
  label->SetLocalPosition({(share - 0.5f) * canvas_size_, 0});
}

void UpdateSwitchSceneProxy::SaveRenderSettings() {
  if (!saved_ambient) saved_ambient = Environment::Current();
}

void UpdateSwitchSceneProxy::SetRenderSettings() {
  Environment& environment = Environment::Current();
  // If nothing was saved, the colours become kClear and the intensity 0. What was saved is kept,
  // so this can be called again.
  const Environment saved = saved_ambient.value_or(Environment{.ambient_sky = kClear,
                                                               .ambient_ground = kClear,
                                                               .ambient_equator = kClear,
                                                               .ambient_light = kClear,
                                                               .ambient_intensity = 0});
  environment.ambient_mode = saved.ambient_mode;
  environment.ambient_light = saved.ambient_light;
  environment.ambient_sky = saved.ambient_sky;
  environment.ambient_equator = saved.ambient_equator;
  environment.ambient_ground = saved.ambient_ground;
  environment.ambient_intensity = saved.ambient_intensity;
}

}  // namespace qx
