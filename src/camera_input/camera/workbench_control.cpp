/*
 * Flies the camera between the views of a workbench and turns it under a drag until the release
 * settles where it goes next. OnSwitch picks the first view and starts the flight; when the flight
 * ends, OnEndMoveCallback measures the angle and axis towards each neighbour and stores the
 * resting rotation. OnInputMoveEvent turns the camera within those limits, and Release then flies
 * on to a neighbour or back. These steps share mCurCameraID, which has to name the target view
 * before its flight starts, because the callbacks at the end read it.
 */
#include "camera_input/camera/workbench_control.h"

#include "camera_input/camera/camera_misc.h"
#include "camera_input/input/input_event_dispatcher.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "script/lua_kernel.h"
#include "script/proxies/workbench_proxy.h"
#include "script/tables/building_records.h"
#include "script/tables/game_table_manager.h"

namespace qx {
namespace {

using ViewRow = Data::WorkBenchCarmera;
using BenchRow = Data::WorkBenchUnit;
using Dir = WorkbenchControl::E_SlideDir;

// Steps faster than this, in pixels, make a release a flick.
constexpr float kFlickSpeed = 20;

std::shared_ptr<const ViewRow> ViewRowOf(int id) { return Data::GameTableManager::GetData<ViewRow>(id); }

std::shared_ptr<const ViewRow> ViewOrLog(int id) {
  auto row = ViewRowOf(id);
  if (!row) LogSubsystem::Log("WorkBenchCarmera Table ID {0} not exist", id);
  return row;
}

// None would give 4, one past the end of the four-entry arrays; the callers here pass only real
// directions.
int Index(Dir dir) { return static_cast<int>(dir); }

// The actor layers, whose objects the workbench camera draws on its own layer.
bool IsBenchActorLayer(int layer) {
  return layer == GameLayer::LAYER_PLAYER || layer == GameLayer::LAYER_ACTOR ||
         layer == GameLayer::LAYER_LOCALPLAYER;
}

}  // namespace

// The ends of the screen's edges in pixels, with y growing upwards, against which OnLinearAlgebra
// clips the line to a tip.
WorkbenchControl::WorkbenchControl() {
  const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  la = {-margin, -margin};
  lb = {-margin, height + margin};
  ra = {width + margin, -margin};
  rb = {width + margin, height + margin};
}

void WorkbenchControl::Register(bool registered) {
  // The dispatcher appends an entry for each registration, so without this check a second one
  // would deliver every drag twice. It also lets Exit and OnDestroy both unregister.
  if (registered == receiving_) return;
  receiving_ = registered;
  if (registered) return InputEventDispatcher::RegisteInputMoveEventHandler(this);
  InputEventDispatcher::UnregisteInputMoveEventHandler(this);
}

void WorkbenchControl::Announce(int id) {
  const auto proxy = LuaKernel::GetProxy<LuaWorkbenchProxy>();
  // Without a proxy the id is not stored either, so it can still be announced later.
  if (!proxy || id == mCurSelectedID) return;
  mCurSelectedID = id;
  proxy->WorkbenchOnEvent(mWorkbenchID, mWorkbenchMetadataID, id);
}

void WorkbenchControl::OnSwitch(const std::any& parameters) {
  CameraAnimation::OnSwitch(parameters);
  // The pointer form of any_cast yields null for a payload of another type instead of throwing;
  // the ids of the previous switch then stay.
  if (const auto* data = std::any_cast<WorkbenchTransData>(&parameters)) {
    mWorkbenchID = data->m_Guid;
    mWorkbenchMetadataID = data->m_MateDataID;
    OnEnterCallback = data->mCallback;
    SetSelectedRole(data->m_Transform, data->m_Guid);
    if (data->m_Transform) {
      data->m_Transform->Walk(Inactive::Include, [](SceneObject& object) {
        if (IsBenchActorLayer(object.Layer())) object.SetLayer(GameLayer::LAYER_Workbench);
        return true;
      });
    }
  }
  if (const auto bench = Data::GameTableManager::GetData<BenchRow>(mWorkbenchMetadataID)) {
    // A bench whose row names no view starts at view 1.
    mCurCameraID = bench->_CarmeraId == 0 ? 1 : bench->_CarmeraId;
    if (const auto view = ViewRowOf(mCurCameraID)) StarMove(view->_AnimiID);
    mDefaultCameraID = mCurCameraID;
  }
  Register(true);
  // Forgets the last announcement, so that the first view is reported even if it was also the last
  // one of an earlier visit.
  mCurSelectedID = 0;
}

void WorkbenchControl::OnStepEndMoveCallback() {
  if (const auto view = ViewOrLog(mCurCameraID)) Announce(view->_ID);
}

void WorkbenchControl::OnEndMoveCallback() {
  auto view = ViewOrLog(mCurCameraID);
  if (!view) return;
  const auto proxy = LuaKernel::GetProxy<LuaWorkbenchProxy>();
  // Compared before _EndID can replace mCurCameraID below; afterwards the default view might no
  // longer match.
  if (proxy && mCurCameraID == mDefaultCameraID) proxy->WorkbenchEnterSuccess(mWorkbenchID);
  // Such a row only leads the camera here: its successor supplies the neighbours and the announced
  // id. If view 1 has _EndID 5, the drags that follow start from view 5.
  if (view->_EndID != 0) {
    mCurCameraID = view->_EndID;
    view = ViewRowOf(mCurCameraID);
  }
  if (view) {
    GetAngle(view->_UpID, mLimitAngle[Index(Dir::Up)], mAllRotateAxis[Index(Dir::Up)], Dir::Up);
    GetAngle(view->_DownID, mLimitAngle[Index(Dir::Down)], mAllRotateAxis[Index(Dir::Down)], Dir::Down);
    GetAngle(view->_LeftID, mLimitAngle[Index(Dir::Left)], mAllRotateAxis[Index(Dir::Left)], Dir::Left);
    GetAngle(view->_RightID, mLimitAngle[Index(Dir::Right)], mAllRotateAxis[Index(Dir::Right)], Dir::Right);
  }
  // RotationCamera measures its turns from this rotation, so it must be taken at rest.
  if (CameraTransform) mOriginQuaternion = CameraTransform->Rotation();
  // The callback is emptied before it runs, so it fires once even if it starts another flight.
  if (OnEnterCallback) std::exchange(OnEnterCallback, nullptr)();
  if (view) Announce(view->_ID);
}

// Measures, from the camera's present position, how far the current look-at point lies from the
// neighbour's. Without a neighbour the angle is 0, which GetSlideDir takes as closed, and the axis
// keeps its old value.
void WorkbenchControl::GetAngle(int ID, float& angle, Vector3& axis, E_SlideDir dir) {
  const auto neighbour = ID == 0 ? nullptr : ViewRowOf(ID);
  if (!neighbour) {
    angle = 0;
    return;
  }
  const Vector3 camera = GetCurCameraPos();
  const Vector3 look = GetCurLookPos() - camera, next = GetLookPos(neighbour->_AnimiID) - camera;
  angle = Angle(look, next);
  // Down and left get a flipped axis so that a negative turn leads to them. With a left neighbour
  // 30 degrees away, a mRotationX of -30 looks straight at it.
  const float sign = dir == Dir::Up || dir == Dir::Right ? 1.0f : -1.0f;
  axis = Normalized(Cross(look, next)) * sign;
}

// When just one axis has neighbours on both sides, every drag counts along it: with only up and
// down open, a step of (9, 2) is Up. Otherwise the larger component decides, and a tie goes to the
// vertical.
WorkbenchControl::E_SlideDir WorkbenchControl::GetSlideDir(const Vector3& dir) const {
  const auto limit = [&](Dir d) { return mLimitAngle[Index(d)]; };
  if (limit(Dir::Up) > 0 && limit(Dir::Down) > 0 && limit(Dir::Left) <= 0 && limit(Dir::Right) <= 0)
    return dir.y > 0 ? Dir::Up : Dir::Down;
  if (limit(Dir::Up) <= 0 && limit(Dir::Down) <= 0 && limit(Dir::Left) > 0 && limit(Dir::Right) > 0)
    return dir.x > 0 ? Dir::Right : Dir::Left;
  if (std::abs(dir.x) > std::abs(dir.y)) return dir.x > 0 ? Dir::Right : Dir::Left;
  return dir.y > 0 ? Dir::Up : Dir::Down;
}

// A drag over the full width makes 220 degrees before sensitivity and limits. On a screen 1100
// pixels wide, a step of 50 turns by 10.
float WorkbenchControl::GetTouchMoveZoomFactor() { return 220.0f / static_cast<float>(Screen::Width()); }

float WorkbenchControl::ClampAngle(float angle, float min, float max) {
  // fmod keeps the sign, so -370 becomes -10 before the clamp.
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

// The direction from p1 to p2 in degrees, counted from the x axis and kept non-negative: straight
// down is 270, not -90.
float WorkbenchControl::PointToAngle(const Vector2& p1, const Vector2& p2) {
  const float degrees = std::atan2(p2.y - p1.y, p2.x - p1.x) * 57.29578f;
  return degrees < 0 ? degrees + 360 : degrees;
}

void WorkbenchControl::RotationCamera(float RotateSpeed) {
  // The whole turn since the drag began, not one step. The first limit bounds the negative side
  // and the second the positive one.
  mRotationX = ClampAngle(mRotationX + sensitivityAmt * RotateSpeed, -mCurLimitAngle[0], mCurLimitAngle[1]);
  if (!CameraTransform) return;
  const Quaternion target = AngleAxis(mRotationX, mRotateAxis) * mOriginQuaternion;
  // Covers a share of the remaining way: at smoothSpeed 5 and 0.02 seconds, a tenth.
  CameraTransform->SetRotation(Slerp(CameraTransform->Rotation(), target, smoothSpeed * Time::SmoothDelta()));
  const Vector3 euler = CameraTransform->EulerAngles();
  // Turning about a slanted axis also rolls the camera, so the roll is put back to LockZ.
  CameraTransform->SetEulerAngles({euler.x, euler.y, LockZ});
}

void WorkbenchControl::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos,
                                        Vector3 current_pos, Vector3) {
  // The limits and the origin rotation belong to a camera at rest, so events during a flight are
  // ignored.
  if (MoveStage != E_MoveStage::Stop) return;
  if (type == ScreenInputMoveOnEventType::InputMoveBegin) {
    mIsValidSensitivity = false;
    PreviousMousePos = begin_pos;
    return;
  }
  if (type != ScreenInputMoveOnEventType::InputMoving) return Release();

  const Vector3 step = current_pos - PreviousMousePos;
  const float length = Length(step);
  mLastSpeed[static_cast<size_t>(mLastSpeedIndex % 2)] = length;
  // PreviousMousePos stays put until the threshold is met, so a slow drag adds up: at 4, 8 and
  // then 12 pixels from the start, the third event counts. After that, smaller steps count too.
  if (!mIsValidSensitivity && length < fingerActionSensitivity) return;
  mIsValidSensitivity = true;
  PreviousMousePos = current_pos;
  ++mLastSpeedIndex;
  // A pause has no direction, but its zero speed is already recorded and calms a later flick
  // check.
  if (step == kZero) return;

  SetItemActive(true);
  const Dir slide = GetSlideDir(step);
  const bool sideways = slide == Dir::Left || slide == Dir::Right;
  const bool was_sideways = mMoveDir == Dir::Left || mMoveDir == Dir::Right;
  const bool was_upright = mMoveDir == Dir::Up || mMoveDir == Dir::Down;
  // A step across the locked direction turns about the locked axis.
  const bool changes_lock = mMoveDir == Dir::None || (sideways && was_sideways) || (!sideways && was_upright);
  if (changes_lock && sideways) {
    // Stored as negative side, then positive side. With 30 degrees to the left and 40 to the
    // right, mRotationX stays within -30 and 40.
    mCurLimitAngle = {mLimitAngle[Index(Dir::Left)], mLimitAngle[Index(Dir::Right)]};
    mSign = slide == Dir::Left ? -1 : 1;
  } else if (changes_lock) {
    mCurLimitAngle = {mLimitAngle[Index(Dir::Down)], mLimitAngle[Index(Dir::Up)]};
    mSign = slide == Dir::Down ? -1 : 1;
  }
  if (changes_lock) {
    mIsValid = true;
    mRotateAxis = mAllRotateAxis[Index(slide)];
    mMoveDir = slide;
  }
  if (mIsValid) RotationCamera(GetTouchMoveZoomFactor() * length * static_cast<float>(mSign));
}

void WorkbenchControl::Release() {
  mIsValid = false;
  // The full angle on the side the camera has turned to; with no turn it is 0, and only a flick
  // can change the view.
  const float limit = mRotationX > 0 ? mCurLimitAngle[1] : mRotationX < 0 ? mCurLimitAngle[0] : 0;
  auto view = ViewOrLog(mCurCameraID);
  if (view) {
    // The mean of the last two steps: 30 and 14 pixels give 22, a flick.
    const bool flick = (mLastSpeed[0] + mLastSpeed[1]) / 2 > kFlickSpeed;
    // Without a flick the turn must pass half way: towards a neighbour at 40 degrees, 25 flies on
    // and 15 goes back.
    if (flick || std::abs(mRotationX) > limit * 0.5f) {
      int target = 0;
      // The side turned to wins over the drag's last direction, which decides only at exactly 0.
      // If that side names the current view itself, the opposite one is taken.
      const auto pick = [&](int negative, int positive, bool negative_drag) {
        if (mRotationX < 0) return negative == mCurCameraID ? positive : negative;
        if (mRotationX > 0) return positive == mCurCameraID ? negative : positive;
        return negative_drag ? negative : positive;
      };
      if (mMoveDir == Dir::Left || mMoveDir == Dir::Right)
        target = pick(view->_LeftID, view->_RightID, mMoveDir == Dir::Left);
      else if (mMoveDir == Dir::Up || mMoveDir == Dir::Down)
        target = pick(view->_DownID, view->_UpID, mMoveDir == Dir::Down);
      if (target != 0) {
        view = ViewOrLog(target);
        if (view) {
          mCurCameraID = view->_ID;
          if (view->_AnimiID != 0) StarMove(view->_AnimiID);
        }
      }
    } else if (view->_AnimiID != 0) {
      // Too short a drag replays the current view's own flight, which brings the camera back.
      StarMove(view->_AnimiID);
    }
    if (view) {
      if (const auto proxy = LuaKernel::GetProxy<LuaWorkbenchProxy>()) proxy->WorkbenchHideTip(view->_ID);
    }
  }
  mLastSpeed = {0, 0};
  mLastSpeedIndex = 0;
  // The next drag counts from zero and may lock onto either axis.
  mRotationX = 0;
  mMoveDir = Dir::None;
}

void WorkbenchControl::OnUpdate(float delta, float smooth_delta) {
  // The base goes first, so that the tips are projected with the camera's pose of this frame.
  CameraAnimation::OnUpdate(delta, smooth_delta);
  UpdateTipsPos();
}

void WorkbenchControl::Exit() {
  Register(false);
  mTipsWorldPos.clear();
  mTipItems.clear();
  mTipContent.clear();
  mTipLine.clear();
  has_tips_ = false;
}

void WorkbenchControl::OnDestroy() {
  CameraAnimation::OnDestroy();
  Register(false);
}

}  // namespace qx
