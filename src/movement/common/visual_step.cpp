#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/ground/sloper.h"
#include "movement/unit_access.h"
#include "units/sync/unit_sync_controller.h"

namespace qx {
namespace {

// The share of the remaining turn that another player's visual makes in a frame.
constexpr float kTurnBlend = 0.3f;
// Beyond this a turn is made at half the rate, and within this it is over.
constexpr int kWideTurn = 30000, kTurnSnap = 99;
constexpr int kPitchPerMillisecond = 360;
// How much faster than usual a unit may hurry to a record that it has missed.
constexpr float c_fMaxDeltaSpeedMulWhenFixing = 0.5f;
// Millimetres a second from which a unit can pass through the terrain within a frame.
constexpr int kTunnellingSpeed = 40000;

int BlendHeading(SlerpAngleMemo& slerp, int from, int to, float t) {
  return TruncateToInt(slerp(static_cast<float>(from) / 1000, static_cast<float>(to) / 1000, t) * 1000);
}

}  // namespace

void CommonMoveController::UpdateDetailSimTask(int delta) {
  if (IsIdleNewcomer()) return;
  // The checks after the move read the sampler's planes: the work up to the move gives their places time to
  // arrive, and the move the planes.
  if (const Sloper* sloper = m_rSloper.Get()) sloper->OwnerGroundDesc().PrefetchSteps();
  PrefetchSizesMemo();
  SimVisualTransToLogicTrans(delta);
  CheckSwiming();
  PrefetchSizes();
  if (!CheckUnitVisualValidOnSim()) return;
  // A jump goes on rising and falling with its record even once the visual has passed it: were it to wait,
  // it would stand on the ground while the record rose, then leap to catch up and go higher than the jump.
  const bool waits = CheckSimPosIsOverProtoPos();
  if (waits && !IsJumping()) return;
  if (const Sloper* sloper = m_rSloper.Get()) sloper->OwnerGroundDesc().PrefetchPlanes();

  VisualStep step{.origin = VisualPos()};
  // In a frame without a logic step, nothing would press the unit to the ground.
  if (!IsJumping() && std::abs(step.origin.y - Running().Pos.y) < 0.001f && Running().FallSpeed == 0)
    CalcVerMove();
  step.planned = CalcSmoothedMoveDist(delta);
  if (waits) step.planned = kUp * step.planned.y;
  step.flags = AttemptMove(step.planned);
  CheckRealMoveValid(step);
  const Vector3 made = CollisionProcess(step);
  CheckPosBelowTerrain();
  FinalMoveLerp(step.origin);
  UpdateMoveState(GameUtil::Get2DMag(made) < 0.001f ? GetPredictMoveDistWhenOverSlopeGate() : made);
  if (s_bUseDebugFinalMoveDistLog)
    WarnInFrame("FinalMoveDist {} planned {}", VisualPos() - step.origin, step.planned);
}

void CommonMoveController::SimVisualTransToLogicTrans(int delta) {
  UnitBase& unit = *Owner();
  const MoveData& running = Running();
  MoveData& shown = m_rCurSimulateRunningData;
  if (!unit.GetUnitVisual()) {
    shown.Pos = running.Pos;
    return;
  }
  shown.Pos = VisualPos();
  unit.SetPosition(shown.Pos);

  float blend = PropertyF(unit, ActPropDef::VisualRotLerpSpeed, kTurnBlend);
  if (blend >= 1 && !unit.IsLocalPlayer()) blend = kTurnBlend;
  if (std::abs(shown.MoveDir - running.MoveDir) > kWideTurn) blend *= 0.5f;
  if (blend >= 1) {
    shown.MoveDir = shown.FaceDirYaw = running.FaceDirYaw;
    shown.SetFaceDirPitch(running.FaceDirPitch());
  } else {
    shown.MoveDir = BlendHeading(move_turn_, shown.MoveDir, running.MoveDir, blend);
    if (std::abs(running.MoveDir - shown.MoveDir) <= kTurnSnap) shown.MoveDir = running.MoveDir;
    shown.FaceDirYaw = BlendHeading(face_turn_, shown.FaceDirYaw, running.FaceDirYaw, kTurnBlend);
    const int reach = delta * kPitchPerMillisecond;
    shown.SetFaceDirPitch(
        Clamp(running.FaceDirPitch(), shown.FaceDirPitch() - reach, shown.FaceDirPitch() + reach));
  }

  TurnUnit(unit, shown.MoveDirV());
  unit.SetFacePitch(shown.FaceDirPitch());
  unit.SetFaceYaw(shown.FaceDirYaw);
  if (s_bShowLog)
    WarnInFrame("SimVisualTransToLogicTrans visualPos ClientPos = {} ServerPos {}", VisualClientPos(),
                shown.Pos);
}

bool CommonMoveController::CheckUnitVisualValidOnSim() {
  if (Capsule() && Capsule()->IsEnabled()) return true;
  m_rCurSimulateRunningData.Pos = Running().Pos;
  PlaceUnit(*Owner(), Running().Pos);
  UpdateMoveState(kZero);
  if (s_bShowLog)
    LogSubsystem::LogWarning("owner GUID {} CharactorController is null pos {}", Owner()->Guid(),
                             Running().Pos);
  return false;
}

// A visual that has got ahead of the logic waits for it, instead of turning back.
bool CommonMoveController::CheckSimPosIsOverProtoPos() const {
  const Vector3 way = GameUtil::Get2DDir(Running().Pos - m_rCurSimulateRunningData.Pos);
  return !m_bFixingNextProtoData && Dot(way, GetCurProtoRealMotionDir()) < -0.95f;
}

Vector3 CommonMoveController::CalcSmoothedMoveDist(int delta) {
  const Vector3 &to = Running().Pos, &from = m_rCurSimulateRunningData.Pos;
  const float jump_step = Time::Delta() * (static_cast<float>(-Running().FallSpeed) / 1000);
  float level = m_rHorSmoother.CalcSmoothMoveDist(to, from, GetMaxSimMoveDistHor(), IsSyncFinished());
  float rise = m_rVerSmoother.CalcSmoothMoveDist(to, from, IsJumping(), jump_step);
  if (m_bFixingNextProtoData) HurryToNextRecord(delta, level, rise);
  return GameUtil::Get2DDir(to - from) * level + kUp * rise;
}

void CommonMoveController::HurryToNextRecord(int delta, float& level, float& rise) {
  using enum ActPropDef;
  UnitBase& unit = *Owner();
  // So that it is seen to walk there.
  if (PropertyI(unit, MoveGear) == 0) SetProperty(unit, MoveGear, 100);
  if (PropertyI(unit, CurMoveSpeed) == 0) SetProperty(unit, CurMoveSpeed, PropertyF(unit, MaxMoveSpeed));

  const float gate = UnitSyncController::s_fMoveSyncDistGate;
  const float excess = Distance(Running().Pos, m_rCurSimulateRunningData.Pos) - 2 * gate;
  const float haste =
      excess > 0 ? 1 + c_fMaxDeltaSpeedMulWhenFixing * GameUtil::SinInterSlerp(3 * gate, excess, true) : 1;
  level *= haste;
  rise *= haste;

  const float speed = std::max(PropertyF(unit, CurMoveSpeed), PropertyF(unit, MaxMoveSpeed)) / 1000;
  float budget = speed * delta * haste / 1000;
  if (budget < 0.0001f) budget = 1;
  if (level > budget)
    level = budget + (level / budget > 2 ? GameUtil::SinInterSlerp(level, level - budget, false) : 0);
}

// What the unit's top speed covers in this frame, and more if the visual has fallen behind.
float CommonMoveController::GetMaxSimMoveDistHor() const {
  using enum MoveStateType;
  const MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  const auto reach = [&](const AccelerateParam& speed, uint32_t gear) {
    return Time::Delta() * std::max(static_cast<float>(gear) / 100, 1.0f) *
           PropertyF(*Owner(), speed.MaxSpeed) / 1000;
  };
  float step = 1;
  if (Owner()->GetActorProperty()) {
    const AccelerateParam& move = Has(Back) ? axes.RunningAccParamBackward : axes.RunningAccParamForward;
    const float ahead = Has(Back) || Has(Foward) ? reach(move, Running().MoveGear()) : 0;
    const float aside =
        Has(ShiftLeft) || Has(ShiftRight) ? reach(axes.RunningAccParamShift, Running().ShiftGear()) : 0;
    step = Length(Vector2(ahead, aside)) * (ahead > 0 && aside > 0 ? 0.7f : 1);
    if (step < 0.0001f) step = 0.5f;
  }

  const float lag = GameUtil::DistanceWithoutY(VisualPos(), Running().Pos);
  if (lag <= 4.5f * step) return step;
  const int waiting = m_rDataContainer.SyncDataCount() - 2;
  return step * (lag / (15 * step) + 1.1f) * (waiting > 0 ? waiting * 1.3f : 1);
}

// A step that would pass the running record ends on it.
Vector3 CommonMoveController::CheckDelta(const Vector3& step) const {
  const Vector3 before = Flattened(Running().Pos - VisualPos()), after = before - Flattened(step);
  const bool overshoots = Dot(before, after) < 0 || Dot(GameUtil::Get2DDir(step), after) < 0;
  return overshoots ? before + kUp * step.y : step;
}

CollisionFlags CommonMoveController::AttemptMove(const Vector3& step) {
  const Vector3 motion = CheckDelta(step);
  if (m_bFixingNextProtoData) return MoveWhileFixing(motion);
  const bool moves = GameUtil::Get2DMag(motion) > 0.001f || MustMoveWhileStanding();
  const CollisionFlags flags = moves ? Capsule()->Move(motion) : kCollidedBelow;
  if (IsSwimming()) SetVisualHeight(Running().Pos.y);
  return flags;
}

// The sender has been where the record says, so nothing in between may stop the visual.
CollisionFlags CommonMoveController::MoveWhileFixing(const Vector3& step) {
  CharacterController& capsule = *Capsule();
  const Vector3 origin = VisualPos();
  if (IsJumping()) {
    const CollisionFlags flags = capsule.Move(step);
    SetVisualPos(origin + step);
    return flags & ~kCollidedSides;
  }

  bool found = false;
  const Vector3 ground = Owner()->GetGroundPos(found, origin + step, capsule.Object().Layer(),
                                               Owner()->GetDetectLayer(), true, 1, false);
  const bool is_aloft = Running().Pos.y - ground.y > capsule.Height() / 2;
  const float height = is_aloft ? Running().Pos.y : Lerp(origin.y, ground.y + 0.001f, 0.3f);
  SetVisualPos({ground.x, height, ground.z});
  if (origin.y - height > 0.2f) WarnInFrame("Fixing Next ProtoData DeltaY {}", origin.y - height);
  return kCollidedBelow;
}

bool CommonMoveController::MustMoveWhileStanding() const {
  return IsJumping() || Has(MoveStateType::PreJump) || !Capsule()->IsGrounded() ||
         (m_rSloper && (m_rSloper->ForceUpdateEveryFrame || m_rSloper->ForceUpdateOnce)) ||
         Running().GetFallOrder() == ControlEvent::FallBegin ||
         (unsafe_footing_ && unsafe_footing_->Layer() == GameLayer::LAYER_ACTOR);
}

// A capsule that is squeezed out of an overlap can come out on the wrong side of a wall.
void CommonMoveController::CheckRealMoveValid(const VisualStep& step) {
  const Vector3 result = VisualPos();
  const float real = GameUtil::DistanceWithoutY(result, step.origin),
              planned = GameUtil::Get2DMag(step.planned);
  const bool was_stopped = step.flags != 0 && planned > 0.001f;
  if (real <= 1.1f * planned && real <= planned + 0.01f) {
    if (was_stopped && step.flags != kCollidedBelow && IsCrossWall(step.origin, result))
      WarnInFrame("444444444 predictMove {} realMove {} ", planned, real);
    return;
  }
  if (!IsCrossWall(step.origin, result)) return;

  SetVisualPos(step.origin);
  if (was_stopped) {
    Running().Pos = step.origin;
    WarnInFrame("invalidLength And PhyTest true Check Failed Cross the invalid Layer realMove {} move {}",
                real, planned);
  } else {
    WarnInFrame("invalidLength And PhyTest true and collision flag is None predictMove {} realMove {} ",
                planned, real);
  }
}

bool CommonMoveController::IsCrossWall(const Vector3& from, const Vector3& to) const {
  const float girth = Capsule() ? Capsule()->Radius() + Capsule()->skin_width : 0.31f;
  const Ray knee_high(ToClient(from) + kUp * 0.5f, to - from);
  return Physics::Raycast(knee_high, Distance(from, to) + girth, SceneryLayers(), Triggers::Ignore)
      .has_value();
}

void CommonMoveController::CheckPosBelowTerrain() {
  if (PropertyI(*Owner(), ActPropDef::MaxMoveSpeed) < kTunnellingSpeed || !Owner()->MainObj()) return;
  const Vector3 position = VisualClientPos();
  if (Physics::Raycast({position, kDown}, 1000, MaskOf(GameLayer::LAYER_TREEAIN))) return;

  bool found = false;
  Vector3 ground = position;
  for (int i = 1; i <= 9 && !found; ++i) {
    ground = Owner()->GetGroundPos(found, position, Owner()->MainObj()->Layer(),
                                   UnitBase::GetCommonDetectLayer(), false, 2 * i * i * i, false);
  }
  SetVisualPos(ToServer(ground + kUp * 0.02f));
}

// In the air, each level step is the mean of what was asked for and the step before.
void CommonMoveController::FinalMoveLerp(const Vector3& origin) {
  if (!IsJumping() || !Capsule()) return;
  const Vector3 step = VisualPos() - origin;
  m_vLastFinalDelta = Flattened(Lerp(m_vLastFinalDelta, step, 0.5f)) + kUp * step.y;
  SetVisualPos(origin + m_vLastFinalDelta);
}

}  // namespace qx
