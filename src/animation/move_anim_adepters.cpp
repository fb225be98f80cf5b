/*
 * Turns a unit's movement into animator parameters, one update at a time. The character adapter
 * reads the move flags, the gears and the move direction, while the monster adapter derives a gear
 * from its speed and the distance it has covered. Move flags and direction are written straight to
 * the animator; blends such as the gear are handed to smoothers, which get their targets here but
 * are not advanced here. Updates do nothing until Init has bound the owner, the modifier and the
 * smoothers.
 */
#include "animation/move_anim_adepters.h"

#include "animation/anim_controller.h"
#include "core/game_util.h"
#include "core/util/float_compare.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "units/state/actor_property.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

constexpr float kRestingSpeed = 0.001f;
// Metres in one update beyond which a monster is being carried, although its speed reads 0.
constexpr float kCarriedDistance = 0.08f;
constexpr float kTopGear = 2, kGearLerpTime = 1;

}  // namespace

void UnitMoveAnimAdepterBase::Init(UnitBase* owner, IAnimControlInterface* control,
                                   IAnimParamModifier* modifier, AnimParamSmootherManager* smoothers) {
  // Clearing first means that a refused Init leaves the adapter unbound instead of attached to its
  // earlier unit.
  Reset();
  if (!owner || !control || !modifier || !smoothers) {
    return Log::Error("Error AnimAdepter Init Invalid Owner {} AnimCtrlInterface {} AnimParamModifier {}",
                      owner ? owner->Guid() : "", fmt::ptr(control), fmt::ptr(modifier));
  }
  m_rOwner = owner;
  m_rAnimModifier = modifier;
  m_rAnimParamSmootherMgr = smoothers;
}

void UnitMoveAnimAdepterBase::Reset() {
  m_rOwner = nullptr;
  m_rAnimModifier = nullptr;
  m_rAnimParamSmootherMgr = nullptr;
}

void CharactorMoveAnimAdepter::Init(UnitBase* owner, IAnimControlInterface* control,
                                    IAnimParamModifier* modifier, AnimParamSmootherManager* smoothers) {
  UnitMoveAnimAdepterBase::Init(owner, control, modifier, smoothers);
  // A last direction of zero makes CheckDirXDirY treat the next direction as a start, so nothing
  // blends over from an earlier unit.
  m_vCurDir = m_vLastDir = Vector2(0);
  m_fDirReleaseBegin = kNotReleased;
  m_eDirXYLerpType = DirXYLerpType::Slerp;
}

float CharactorMoveAnimAdepter::Property(ActPropDef id, float fallback) const {
  const ActorProperty* properties = m_rOwner->GetActorProperty();
  return properties ? properties->GetActorPropertyF(id) : fallback;
}

void CharactorMoveAnimAdepter::Update() {
  if (!IsBound()) return;
  const ActorProperty* properties = m_rOwner->GetActorProperty();
  m_bShowLog = properties && properties->GetActorPropertyB(ActPropDef::ShowAnimAdepterLog);
  const AnimController* controller = m_rOwner->GetController<AnimController>();
  m_vCurDir = controller ? controller->GetAnimMoveDir() : Vector2(0);
  UpdateIsMove();
  UpdateRush();
  // Scripts hear of the rush angle, and may recycle the unit.
  if (IsBound()) UpdateDirXYAndForbackValue();
}

void CharactorMoveAnimAdepter::UpdateIsMove() {
  using enum MoveStateType;
  if (m_rOwner->IsDead()) return m_rAnimModifier->SetAnimParam(AnimUtil::IsMove, false);
  // The unit keeps a copy of its move record's flags beside it, which is zero while it has no record: the
  // record lies apart in the heap.
  const UnitBase& owner = *m_rOwner;
  if (owner.HasState(LandOnGroundLock) || owner.HasState(Climb)) return;
  const bool moves = owner.HasState(Foward) || owner.HasState(Back) || owner.HasState(ShiftLeft) ||
                     owner.HasState(ShiftRight);
  // The old value has to be read before the new one is written: MoveTrig fires only on the change
  // from resting to moving, and afterwards the two would always agree.
  const bool moved = std::abs(m_rAnimModifier->GetAnimParamValue(AnimUtil::IsMove)) > 0.01f;
  m_rAnimModifier->SetAnimParam(AnimUtil::IsMove, moves);
  if (moves && !moved) m_rAnimModifier->SetAnimParam(AnimUtil::MoveTrig, true);
}

void CharactorMoveAnimAdepter::UpdateRush() {
  ActorProperty* properties = m_rOwner->GetActorProperty();
  // Gears of 3 and 4 make a vector of length 5, which passes a gate of 4 but not one of 5. Without
  // properties the length is about 141 against a gate of 100, so the angle alone decides.
  const Vector2 gears = properties ? Vector2(properties->GetActorPropertyI(ActPropDef::ShiftGear),
                                             properties->GetActorPropertyI(ActPropDef::MoveGear))
                                   : Vector2(100);
  // For a direction of length 1 this is the angle from straight ahead: (0, 1) gives 0 and (0.6,
  // 0.8) about 37 degrees. No direction gives 90. The clamp keeps a y rounded to just above 1 from
  // making acos return NaN.
  const float off_ahead = std::acos(Clamp(m_vCurDir.y, -1, 1)) * kRadiansToDegrees;
  const bool rushes = Property(ActPropDef::RushGearGate, 100) < std::trunc(Length(gears)) &&
                      off_ahead < Property(ActPropDef::RushAngleGate, 15);
  RunBlend(AnimUtil::Pose_Speed, rushes, Property(ActPropDef::PoseSpeedLerpTime, 1));
  // This write stays last, because the scripts that hear of it may recycle the unit and leave no
  // owner for a later step.
  if (properties)
    properties->SetActorProperty(ActPropDef::RushAngle, rushes ? GameUtil::GetVector2Angle(m_vCurDir) : 0);
}

void CharactorMoveAnimAdepter::RunBlend(int32_t param, bool on, float full_range_time) {
  // Restarting in each update does not stretch the blend, since the time shrinks with the distance
  // left: from 0.4 to 1 takes 0.6 of the full time, which keeps the rate even.
  m_rAnimParamSmootherMgr->GetParamSmoother(param, 0, 1).StartToTargetValue(on ? 1 : 0, full_range_time);
}

void CharactorMoveAnimAdepter::UpdateDirXYAndForbackValue() {
  if (m_vCurDir == Vector2(0) && !(Length(m_vLastDir) > 0)) return;
  // Measured before CheckDirXDirY, which may set the last direction to the current one and so hide
  // the turn.
  const float delta_angle = GameUtil::GetDeltaAngle(m_vCurDir, m_vLastDir);
  if (m_rOwner->GetActorProperty()) CheckDirXDirY();
  UpdateForback();
  UpdateDirLerpType(delta_angle);
  UpdateDirXY();
}

// A start snaps to the new direction. After a release the old one is held for a while, and then dropped.
void CharactorMoveAnimAdepter::CheckDirXDirY() {
  if (!(Length(m_vLastDir) > 0)) {
    m_vLastDir = m_vCurDir;
    if (m_bShowLog) Log::Warning("GF {} DirXY Start ", Time::FrameCount());
  } else if (m_vCurDir != Vector2(0)) {
    m_fDirReleaseBegin = kNotReleased;
  } else {
    // The first update of a release lifts the -1 to 0 before adding. With a sustain of 0.1 and
    // frames of 0.04 seconds the count reads 0.04, 0.08 and 0.12, and the third update drops the
    // direction.
    m_fDirReleaseBegin = std::max(m_fDirReleaseBegin, 0.0f) + Time::Delta();
    if (m_fDirReleaseBegin < Property(ActPropDef::DirXYReleaseSustain, 0)) return;
    m_vLastDir = Vector2(0);
    m_fDirReleaseBegin = kNotReleased;
    if (m_bShowLog) Log::Warning("GF {} JoyStick Released ", Time::FrameCount());
  }
}

// The line between forward and back is tilted, so that neither pure left nor pure right lies on it.
void CharactorMoveAnimAdepter::UpdateForback() {
  const float tilt = Property(ActPropDef::ForbackAngleGate, 15) * kDegreesToRadians;
  // With a tilt of 15 degrees the vector is about (-0.26, 0.97). The direction (1, 0) gives -0.26
  // and counts as backwards, (-1, 0) gives 0.26 and does not, and neither does no direction at
  // all.
  const bool backwards = Dot(m_vCurDir, Vector2(-std::sin(tilt), std::cos(tilt))) < 0;
  RunBlend(AnimUtil::Pose_Forback, backwards, Property(ActPropDef::ForbackLerpTime, 1));
}

// A sharp turn passes through the centre instead of swinging round.
void CharactorMoveAnimAdepter::UpdateDirLerpType(float delta_angle) {
  if (m_eDirXYLerpType == DirXYLerpType::Slerp) {
    if (std::abs(delta_angle) > Property(ActPropDef::DirXYForbackImmedChangeGate, -kInfinity))
      m_eDirXYLerpType = DirXYLerpType::Line;
  } else if (std::abs(delta_angle) < Property(ActPropDef::DirXYNearlySameGate, 10)) {
    m_eDirXYLerpType = DirXYLerpType::Slerp;
    // The straight path cuts inside the circle: halfway from (0, 1) to (1, 0) lies (0.5, 0.5),
    // with a length of only 0.71. The full length is restored before the swing resumes.
    m_vLastDir = Normalized(m_vLastDir);
  }
}

void CharactorMoveAnimAdepter::UpdateDirXY() {
  // The value is in thousandths: 100 covers a tenth of the remaining way, so on a straight path
  // 0.9 of it is left after one update and about 0.35 after ten.
  const float share = Property(ActPropDef::DirXYLerpSpeed, 100) / 1000;  // For each update, not each second.
  const bool straight = m_eDirXYLerpType == DirXYLerpType::Line;
  m_vLastDir = straight ? Lerp(m_vLastDir, m_vCurDir, share)
                        : Vector2(Slerp(Vector3(m_vLastDir, 0), Vector3(m_vCurDir, 0), share));
  m_rAnimModifier->SetAnimParam(AnimUtil::DirX, m_vLastDir.x);
  m_rAnimModifier->SetAnimParam(AnimUtil::DirY, m_vLastDir.y);
  if (m_bShowLog) {
    Log::Warning("GF {} DirXY LerpType {} DirX {} DirY {} forback {} ", Time::FrameCount(),
                 straight ? "Line" : "Slerp", m_vLastDir.x, m_vLastDir.y,
                 m_rAnimModifier->GetAnimParamValue(AnimUtil::Pose_Forback));
  }
}

void CharactorMoveAnimAdepter::CheckClimb() {
  if (!IsBound() || m_rOwner->IsDead() || m_rOwner->HasState(BodyStateType::PreDeath)) return;
  if (!m_rOwner->HasState(MoveStateType::Climb)) return;
  // The parameter is a float, so its fraction is dropped before comparing. Returning here avoids a
  // write and a log line in each call.
  if (std::trunc(m_rAnimModifier->GetAnimParamValue(AnimUtil::Pose_Status)) == PoseStatus::kClimbing) return;
  m_rAnimModifier->SetAnimParam(AnimUtil::Pose_Status, PoseStatus::kClimbing);
  Log::Warning("GF {} AnimAdepter CheckClimb Set State to 2", Time::FrameCount());
}

void MonsterMoveAnimAdepter::Init(UnitBase* owner, IAnimControlInterface* control,
                                  IAnimParamModifier* modifier, AnimParamSmootherManager* smoothers) {
  UnitMoveAnimAdepterBase::Init(owner, control, modifier, smoothers);
  if (IsBound()) m_vLastPos = VisualPosition();
}

Vector3 MonsterMoveAnimAdepter::VisualPosition() const {
  const UnitVisualBase* visual = m_rOwner->GetUnitVisual();
  return visual ? visual->GetVisualPos(true) : m_rOwner->ClientPosition();
}

void MonsterMoveAnimAdepter::Update() {
  const ActorProperty* properties = IsBound() && !m_rOwner->IsDead() ? m_rOwner->GetActorProperty() : nullptr;
  if (!properties) return;
  const float speed = properties->GetActorPropertyF(ActPropDef::CurMoveSpeed);
  const float animated_speed = properties->GetActorPropertyF(ActPropDef::MaxMoveSpeedByAnim);
  // Stored before the later return, so that the distance below spans one update whatever becomes
  // of the gear.
  const Vector3 last_position = std::exchange(m_vLastPos, VisualPosition());
  // Height is left out of the distance. At 60 updates a second the limit of 0.08 metres amounts to
  // 4.8 metres a second.
  const bool is_carried = speed < kRestingSpeed &&
                          m_rOwner->GetController(ControllerType::CT_SyncTargetMove) &&
                          Distance(XZ(last_position), XZ(m_vLastPos)) > kCarriedDistance;

  float gear = is_carried ? 1 : 0;
  // A speed of 3 with a run animated for 6 gives gear 1; a speed of 9 gives 3, which is cut to 2
  // below. Without an animated speed the gear is 1 when carried and 0 otherwise.
  if (FloatCompareExtend::GT(animated_speed, 0))
    gear = is_carried ? kTopGear : speed / animated_speed * kTopGear;
  if (gear < 0) return;
  m_rAnimParamSmootherMgr->GetParamSmoother(AnimUtil::GearHash, 0, kTopGear)
      .StartToTargetValue(std::min(gear, kTopGear), kGearLerpTime);
}

}  // namespace qx
