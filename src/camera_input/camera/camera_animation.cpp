/*
 * Plays camera moves described by table rows, each with an optional wait, a travel and a turn
 * towards a look point. StarMove loads a row and waits or calls CameraLookAt, which fixes the
 * start, direction, distance and speeds. OnUpdate then advances Travel or Turn until one reports
 * completion, and EndMove ends the sequence or starts the next row. CameraTransform must be set
 * before StarMove, and the selected role before a row that names nodes.
 */
#include "camera_input/camera/camera_animation.h"

#include "camera_input/camera/tpp_camera.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/role_records.h"

namespace qx {
namespace {

using Row = Data::CarmeraAnimition;

// A shorter travel only turns the view.
constexpr float kShortestTravel = 0.1f;

// The integer division drops the fraction before the cast: 1500 gives 1 and 999 gives 0.
float WholeSeconds(int milliseconds) { return static_cast<float>(milliseconds / 1000); }

// Metres by which the camera stays further back on a screen that is wider than 16:9 or has a notch.
float ScreenMargin() {
  // The left inset counts twice, as if the right side had the same. With an aspect of 2, an inset
  // of 60 and a height of 1200, the margin is 0.4 * (0.222 + 0.1), about 0.13.
  const float notch = 2 * Screen::SafeArea().x / static_cast<float>(Screen::Height());
  return 0.4f * (std::max(Screen::Aspect() - 16.0f / 9, 0.0f) + notch);
}

}  // namespace

void CameraAnimation::SetSelectedRole(Handle<SceneObject> role, std::string guid) {
  SelectedRoleTransform = role;
  mGUID = std::move(guid);
}

Handle<SceneObject> CameraAnimation::GetCacheTargetTrans(const std::string& name) {
  // The GUID in the key keeps equally named nodes of different roles apart. The lookup inserts an
  // empty entry, which is erased again on failure, and a handle that has become null is searched
  // for anew.
  Handle<SceneObject>& node = mCacheTargetTrans[mGUID + name];
  if (!node) node = SceneObjectHelper::GetSceneObject(SelectedRoleTransform, name);
  if (node) return node;
  mCacheTargetTrans.erase(mGUID + name);
  LogSubsystem::LogError("Workbench Camera animation name:{0} is not found", name);
  return nullptr;
}

Vector3 CameraAnimation::GetLookPos(int move_id) {
  const auto row = Data::GameTableManager::GetData<Row>(move_id);
  const Handle<SceneObject> node =
      row && !row->_LookAtName.empty() ? GetCacheTargetTrans(row->_LookAtName) : nullptr;
  return node ? node->Position() : kZero;
}

Vector3 CameraAnimation::GetCurCameraPos() const {
  return CameraTransform ? CameraTransform->Position() : kZero;
}

void CameraAnimation::StarMove(int move_id) {
  // A null row can thus mean a missing transform or missing data, which the error branch tells
  // apart.
  const auto row = CameraTransform ? Data::GameTableManager::GetData<Row>(move_id) : nullptr;
  if (!row) {
    MoveStage = E_MoveStage::Stop;
    if (!CameraTransform) return LogSubsystem::LogError("CameraAnimation Error -> CameraTransform is null");
    return LogSubsystem::LogError("CameraAnimation Error -> Data {0} is null", move_id);
  }

  mCurData = row;
  AccelerateSpeed = MoveTime = 0;
  // A delay of 1 to 999 passes this test but waits 0 seconds, so the move starts at the next
  // waiting check in OnUpdate.
  if (row->_DelayTime < 1) return CameraLookAt(*row);
  MoveStage = E_MoveStage::Waiting;
  mWaitTime = WholeSeconds(row->_DelayTime);
}

void CameraAnimation::CameraLookAt(const Row& row) {
  if (!CameraTransform) return;
  mOriginPos = CameraTransform->Position();
  Vector3 target = mOriginPos;
  if (!row._TargetName.empty()) {
    const Handle<SceneObject> node = GetCacheTargetTrans(row._TargetName);
    target = node ? node->Position() : kZero;
    if (node) mTargetUp = node->Up();
  }
  const Handle<SceneObject> look_node =
      row._LookAtName.empty() ? nullptr : GetCacheTargetTrans(row._LookAtName);
  const Vector3 look = look_node ? look_node->Position() : kZero;
  if (Approximately(target, mOriginPos) && Approximately(look, kZero))
    return LogSubsystem::LogError("CameraAnimation Error -> move targetPos or lookatPos not found");

  // The margin pushes the target away from the look point: looking at the origin from (0, 0, 5)
  // with a margin of 0.13 ends at (0, 0, 5.13).
  const Vector3 way = target + Normalized(target - look) * ScreenMargin() - mOriginPos;
  mTargetDir = Normalized(way);
  TargetDistance = mTargetDir == kZero ? 0 : Length(way);

  const float depth = Distance(look, mOriginPos);
  // The sweep starts from a point on the present view, as deep as the new look point, so the view
  // does not jump. Depth 0 would put that point on the camera and leave no direction, hence the 1.
  CurrentLookatPos = PresentLookPoint(depth == 0 ? 1 : depth);
  CameraLookatPos = look;
  mLookDist = Distance(CameraLookatPos, CurrentLookatPos);

  PlanSpeeds(row);
  MoveStage = E_MoveStage::Moveing;
}

Vector3 CameraAnimation::PresentLookPoint(float depth) const {
  if (!CurCamera) return mOriginPos + CameraTransform->Forward() * depth;
  return CurCamera->ScreenToWorldPoint({Vector2(TPPCamera::GetScreenAimPointPosition()), depth});
}

// A row with a duration fixes its start speed or else its acceleration, and the other follows from that.
void CameraAnimation::PlanSpeeds(const Row& row) {
  mLookSpeed = mInitSpeed = static_cast<float>(row._StartSpeed);
  AccelerateSpeed = static_cast<float>(row._AccelerateSpeed);
  // Without travel the row's start speed stays as mLookSpeed, which Turn uses as its rate.
  if (TargetDistance == 0) return;

  const float time = WholeSeconds(row._ElapsedTime), half_square = 0.5f * time * time;
  if (time == 0 || (time < 0 && row._StartSpeed == 0 && row._AccelerateSpeed == 0)) {
    // With no duration, the look point is timed to arrive with a travel at constant start speed:
    // 10 units at speed 5 take 2 seconds, so a look distance of 4 gets speed 2.
    if (mInitSpeed > 0) mLookSpeed = mLookDist / (TargetDistance / mInitSpeed);
  } else if (row._StartSpeed != 0) {
    // Solves distance = v * t + a * t * t / 2 for a: distance 10, speed 2 and time 2 give (10 - 4)
    // / 2 = 3.
    AccelerateSpeed = (TargetDistance - mInitSpeed * time) / half_square;
    mLookSpeed = mLookDist / time;
  } else {
    // The same equation solved for v: distance 10, acceleration 1 and time 2 give (10 - 2) / 2 =
    // 4.
    mInitSpeed = (TargetDistance - AccelerateSpeed * half_square) / time;
    mLookSpeed = mLookDist / time;
  }
  mInitSpeed = std::max(mInitSpeed, 0.0f);
}

void CameraAnimation::OnUpdate(float delta, float smooth_delta) {
  if (CameraTransform && MoveStage == E_MoveStage::Moveing) {
    if (TargetDistance != 0 ? Travel(smooth_delta) : Turn(smooth_delta)) EndMove();
  }
  // Checked after the move, so a delayed step started by EndMove begins its countdown in this same
  // call.
  if (MoveStage == E_MoveStage::Waiting && mCurData) {
    mWaitTime -= delta;
    if (mWaitTime <= 0) CameraLookAt(*mCurData);
  }
}

bool CameraAnimation::Travel(float elapsed) {
  MoveTime += elapsed;
  float covered = MoveTime * mInitSpeed + MoveTime * MoveTime * AccelerateSpeed * 0.5f;
  // The clamp does more than stop an overshoot: it makes covered equal TargetDistance exactly, as
  // std::min does for turned, and the float comparisons below rely on that.
  if (std::abs(covered) > TargetDistance) covered = TargetDistance;
  if (TargetDistance > kShortestTravel) CameraTransform->SetPosition(mOriginPos + mTargetDir * covered);

  const float turned = std::min(mLookDist, mLookSpeed * MoveTime);
  const Vector3 up = Lerp(CameraTransform->Up(), mTargetUp, mLookDist > 0 ? turned / mLookDist : 1);
  CameraTransform->LookAt(CurrentLookatPos + Normalized(CameraLookatPos - CurrentLookatPos) * turned, up);

  if (covered != TargetDistance || turned != mLookDist) return false;
  // Keeps the final roll, which Turn holds fixed in later steps that do not travel.
  LockZ = CameraTransform->EulerAngles().z;
  return true;
}

bool CameraAnimation::Turn(float elapsed) {
  // Each call covers a share of the remaining way, so the turn slows as it nears the end: speed 2
  // and 0.02 seconds give 0.06. The tolerance below is what finishes it.
  CurrentLookatPos = Slerp(CurrentLookatPos, CameraLookatPos, mLookSpeed * elapsed * 1.5f);
  CameraTransform->LookAt(CurrentLookatPos, mTargetUp);
  CameraTransform->SetEulerAngles({Vector2(CameraTransform->EulerAngles()), LockZ});
  return Distance(CurrentLookatPos, CameraLookatPos) <= 0.01f;
}

void CameraAnimation::EndMove() {
  LogSubsystem::Log("移动时间:{0},  距离:{1},  加速度:{2},  初始速度:{3}", MoveTime, TargetDistance,
                    AccelerateSpeed, mInitSpeed);
  // Set before the callbacks, so that a move started from OnEndMoveCallback is not stopped again
  // here.
  MoveStage = E_MoveStage::Stop;
  LogSubsystem::Log("End Move");

  const int next = mCurData->_NextStepID;
  if (next == 0) return OnEndMoveCallback();
  OnStepEndMoveCallback();
  StarMove(next);
}

}  // namespace qx
