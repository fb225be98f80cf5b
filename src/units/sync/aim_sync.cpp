#include "units/sync/aim_sync.h"

#include "animation/anim_controller.h"
#include "animation/anim_interfaces.h"
#include "core/game_util.h"
#include "engine/scene/scene_object.h"
#include "protocol/world/map_logic.host.h"
#include "units/sync/frame_clock.h"
#include "units/unit_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr float kFullTurn = 65535;
// A smaller change of pitch, of about 0.8 degrees, is not worth a message.
constexpr int kLeastChange = 150;
// Metres from a unit to the point that it aims at.
constexpr float kAimDistance = 30;
// The share of the remaining angle that another unit's aim covers in a frame.
constexpr float kAimSmoothing = 0.3f;

uint16_t PitchOf(const SyncDataInterface& record) {
  return static_cast<const AimPosData&>(record).GetAimDir();
}

}  // namespace

void AimPosData::CopyFrom(const SyncDataInterface& other) { m_sAimDir = PitchOf(other); }

// It does not wrap, so crossing the horizon always sends.
bool AimPosData::IsEqual(const SyncDataInterface& other, bool) const {
  return std::abs(m_sAimDir - PitchOf(other)) < kLeastChange;
}

uint64_t AimPosData::GetGameFrame() const { return EventSyncFrameCounter::Instance().GameFrame(); }

void AimPosData::FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool) {
  message.mutable_aimdata()->set_m_iaimposxz(PitchOf(next));
}

std::shared_ptr<SyncDataInterface> SyncAimController::NewDataRecord() const {
  return GameUtil::GetValidPoolObject<AimPosData>();
}

void SyncAimController::OnRecycle() {
  m_rAimPos.SetAimDir(0);
  m_vLastDir = kZero;
}

void SyncAimController::OnReceiveSyncData(const UnitSyncData& data, int) {
  if (data.has_aimdata()) m_rAimPos.SetAimDir(static_cast<uint16_t>(data.aimdata().m_iaimposxz()));
}

void SyncAimController::SetControllerAimPos(const Vector3& target) {
  const Handle<SceneObject> model = Owner() ? Owner()->MainObj() : nullptr;
  if (!model) return;
  const Vector3 to_target = SubSceneManager::ServerToClientPosition(target) - model->Position();
  const Vector3 in_pitch_plane = GameUtil::GetProjectVecToPlane(Normalized(to_target), model->Right());
  const float angle = std::acos(Dot(in_pitch_plane, model->Forward())) * kRadiansToDegrees;
  const float pitch = to_target.y <= 0 && angle > 0 ? 360 - angle : angle;
  // Rounding may take the cosine past 1. The angle is then not a number, which truncates to 0.
  m_rAimPos.SetAimDir(TruncateToInt<uint16_t>(pitch / 360 * kFullTurn));
}

Vector3 SyncAimController::GetCurAimDir() const {
  const Handle<SceneObject> model = Owner() ? Owner()->MainObj() : nullptr;
  if (!model) return kForward;
  const float pitch = static_cast<float>(m_rAimPos.GetAimDir()) / kFullTurn * 360 * kDegreesToRadians;
  return model->Rotation() * Vector3(0, std::sin(pitch), std::cos(pitch));
}

bool SyncAimController::SimUpdate(int) {
  const Handle<SceneObject> model = Owner() ? Owner()->MainObj() : nullptr;
  if (!model || Owner()->IsLocalPlayer()) return true;
  const Vector3 aim = GetCurAimDir();
  // Most units hold their aim, and then there is nothing to smooth.
  m_vLastDir =
      m_vLastDir == kZero || Approximately(m_vLastDir, aim) ? aim : Slerp(m_vLastDir, aim, kAimSmoothing);
  const Vector3 target = model->Position() + m_vLastDir * kAimDistance;
  // A unit that cannot aim, whose interface would refuse every frame, has nothing to show.
  const AnimController* animation = Owner()->GetController<AnimController>();
  IIkInterface* ik = animation ? animation->IKInterface() : nullptr;
  if (ik && ik != &EmptyIKInterface::Shared()) ik->SetAimIKTargetPos(target);
  return true;
}

}  // namespace qx
