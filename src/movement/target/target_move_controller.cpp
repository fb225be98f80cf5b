/*
 * Moves a unit along server orders in two layers. The sync step computes where the server has the
 * unit now and stores it in m_rParam; the sim step then walks the visual towards that point,
 * smoothed, frame by frame. An order is taken up once the visual is near enough to its start, and
 * until then the unit hurries there. Taking it up makes a running copy that may be altered, while
 * the order as filed stays intact for comparison.
 */
#include "movement/target/target_move_controller.h"

#include "engine/scene/scene_object.h"
#include "movement/move_data.h"
#include "movement/unit_access.h"
#include "units/state/actor_property.h"
#include "units/sync/frame_clock.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using enum ActPropDef;

// Metres from its target within which a unit has arrived.
constexpr float kArrival = 0.1f;
// Metres from an order's start within which it is taken up. The unit first hurries there otherwise.
constexpr float kSameTargetGate = 2, kNewTargetGate = 0.2f, kOnPieceGate = 0.01f;
// The share of the remaining turn that a walking unit makes in a second.
constexpr float kTurnRate = 2;
// A unit that faces further than this from where the server says is turned at once.
constexpr int kSnapAngle = 3000;

}  // namespace

// Puts both the server-side and the visual destination at the unit, or at zero without one. The
// last heading is carried over, as it is read before the assignment, and the remaining members go
// back to their defaults.
void TargetMoveLogicParam::Rest(const UnitBase* unit) {
  const Vector3 position = unit ? unit->Position() : kZero;
  *this = {position, CurProtoDestRot, position};
}

// A position near zero is reported but still stored.
void TargetMoveLogicParam::SetCurProtoDestPos(const Vector3& position, uint64_t dig_guid) {
  if (Length(position) < 0.001f)
    WarnInFrame("<--Guid {} --> FFFFFFFFFFFFFFFFFFFFFFFFFFFF CurProtoDestPos is set to 0 orig {} ", dig_guid,
                CurProtoDestPos);
  CurProtoDestPos = position;
}

void TargetMoveController::OnInit() {
  DataBasedSyncController::OnInit();
  Rest();
  SetActive(true);
}

void TargetMoveController::Reset() {
  DataBasedSyncController::Reset();
  Rest();
}

// Clears the state without consulting the owner, unlike Rest, which reads its position.
void TargetMoveController::OnRecycle() {
  DataBasedSyncController::OnRecycle();
  m_rParam = {};
}

// The smoothers are cleared too, or the first step of the next move would be bounded by the last
// step of this one.
void TargetMoveController::Rest() {
  m_rParam.Rest(Owner());
  m_rHorSmoother.Reset();
  m_rVerSmoother.Reset();
}

// An unsound record is dropped here and reported as false. A null record skips both checks and is
// passed on to ProcessData.
bool TargetMoveController::Move(std::shared_ptr<TargetMoveData> record) {
  if (record && !record->IsSound()) {
    WarnInFrame("dropped the target move {}", record->ToString());
    return false;
  }
  if (s_bUseTargetMoveLog && record && record->Gear > 100)
    WarnInFrame("target move in gear {}", record->Gear);
  return ProcessData(std::move(record), true);
}

// Walks straight to the target from where the unit stands. Angles of -1 and a turning speed of 0
// mean no turn before or after.
bool TargetMoveController::Move(const Vector3& target) {
  if (!Owner()) return false;
  const auto record = NewRecord();
  record->Init(Owner()->Position(), -1, -1, target, -1, 100, PropertyI(*Owner(), MaxMoveSpeed), 0,
               EventSyncFrameCounter::Instance().GameFrame(), true);
  return Move(record);
}

bool TargetMoveController::Move(const Vector3& target, int start_fit_angle, int target_fit_angle,
                                int rot_speed) {
  if (!Owner()) return false;
  const auto record = NewRecord();
  record->Init(Owner()->Position(), HeadingOf(Owner()->Direction()), start_fit_angle, target,
               target_fit_angle, 100, PropertyI(*Owner(), MaxMoveSpeed), rot_speed,
               EventSyncFrameCounter::Instance().GameFrame(), false);
  return Move(record);
}

// Gear is a percentage: with a MaxMoveSpeed of 5000, gear 50 gives 2500. `least_gear` raises a
// lower gear, so 100 yields at least the full speed.
int TargetMoveController::MaxSpeed(int least_gear) const {
  if (!Owner()) return 0;
  // In 64 bits: a large speed in a large gear must not wrap.
  const int64_t speed = int64_t{PropertyI(*Owner(), MaxMoveSpeed)} * std::max(CurData().Gear, least_gear);
  return TruncateToInt(static_cast<float>(speed) / 100);
}

int TargetMoveController::Acc() const { return Owner() ? PropertyI(*Owner(), MoveAccelerate) : 0; }
int TargetMoveController::Desc() const { return Owner() ? PropertyI(*Owner(), MoveDesc) : 0; }

// Describes the unit as standing still, with start and target both at its position. Missing
// properties are logged, but the record is still made.
std::shared_ptr<TargetMoveData> TargetMoveController::GetCurOwnerData() {
  if (!Owner()->GetActorProperty()) LogSubsystem::LogError(" ERROR TargetMove Owner ActorProperty is null");
  const auto record = NewRecord();
  record->StartPos = record->TargetPos = Owner()->Position();
  record->Speed = PropertyI(*Owner(), CurMoveSpeed);
  record->GameFrame = ExcuteFrame();
  return record;
}

void TargetMoveController::SetDestination(const Vector3& position) {
  m_rParam.SetCurProtoDestPos(position, Owner()->GetDigGuid());
}

bool TargetMoveController::StandsOnPiece() const {
  const Handle<SceneObject> ground = Owner()->GetCurrentStayObject();
  return ground && ground->Layer() == GameLayer::LAYER_PIECE;
}

// Decides whether the next order can begin. With the visual 0.5 m from its start, an order to the
// same target passes the 2 m gate, while a new target fails the 0.2 m one. On failure the start
// becomes the destination, so that the unit closes the gap.
bool TargetMoveController::CheckNextProtoDataFit(const TargetMoveData& candidate) {
  const bool same_target = GameUtil::DistanceWithoutY(candidate.TargetPos, CurData().TargetPos) < 0.01f;
  // On a building, a small error takes it off the floor or through a wall.
  const float gate = same_target ? kSameTargetGate : StandsOnPiece() ? kOnPieceGate : kNewTargetGate;
  if (GameUtil::DistanceWithoutY(candidate.StartPos, VisualPosOf(*Owner())) < gate) return true;
  SetDestination(candidate.StartPos);
  return false;
}

void TargetMoveController::OnCheckCurProtoData() {
  UnitBase& unit = *Owner();
  // Later steps change the running copy's angles, frame and positions. m_rCurProtoData must stay
  // as filed, because IsSimulateFinished compares it with the last record.
  m_rCurProtoRunningData.CopyFrom(m_rCurProtoData);
  const TargetMoveData& order = CurData();
  SetProperty(unit, CurMoveSpeed, order.Speed);

  // The heading of this way is where a turn on arrival starts from; a way too short to have a
  // direction falls back to the unit's own.
  const Vector3 way = order.TargetPos - order.StartPos;
  m_rParam = {.CurProtoDestPos = unit.Position(),
              .CurSimDestPos = unit.Position(),
              .StartAngle = order.StartAngle,
              .TargetAngle = HeadingOf(Length(way) < 0.01f ? unit.Direction() : way),
              .CurSpeed = order.Speed,
              .RotSpeed = order.RotSpeed};
  // Must follow the assignment above, which would otherwise overwrite it.
  SetDestination(order.StartPos);

  // Equal angles mean there is no first turn to play out, so a unit facing more than 3 degrees off
  // is corrected in one go.
  if (order.StartFitAngle >= 0 && order.StartFitAngle == order.StartAngle &&
      std::abs(order.StartFitAngle - HeadingOf(unit.Direction())) > kSnapAngle) {
    m_rParam.TargetAngle = order.StartFitAngle;
    TurnUnit(unit, DirectionOf(order.StartFitAngle));
  }
}

// Runs the order as first turn, walk and final turn, all derived from the time since the order's
// frame. It writes destinations and properties but leaves the unit's position to the sim step.
void TargetMoveController::UpdateDetailSyncTask(uint64_t frames) {
  UnitBase& unit = *Owner();
  TargetMoveData& order = m_rCurProtoRunningData;
  // At least 1, because the frame length is a divisor below.
  const int length = std::max(EventSyncFrameCounter::Instance().FrameLength(), 1);
  const int elapsed = length * static_cast<int>(frames);

  const TargetTurn first_turn{m_rParam.RotSpeed, m_rParam.StartAngle, order.StartFitAngle};
  // `walking` is negative while the first turn lasts, and the unit is held at the order's start.
  const int turn_time = first_turn.GetFitRotTime(), walking = elapsed - turn_time;
  m_rParam.CurProtoDestRot = turn_time >= 1 ? first_turn.GetDestAngle(elapsed) : -1;
  if (walking >= 0 && (order.StartAngle >= 0 || order.StartFitAngle >= 0)) {
    // From now on, time counts from the end of the turn.
    order.StartAngle = order.StartFitAngle = -1;
    // Shifts the order's start past the turn: 500 ms at 66 ms a frame moves it 7 + 1 = 8 frames.
    // Clearing the angles keeps this from happening twice.
    order.GameFrame += turn_time / length + 1;
  }

  const TargetMotion motion{order.Speed, MaxSpeed(), Acc(), Desc(), order.UseAcc};
  const int time = std::max(walking, 0);
  bool found = false;
  SetDestination(unit.FitPosHeight(motion.CalcDestPos(time, unit.Position(), order.StartPos, order.TargetPos),
                                   s_fLandOnGroundDetectOff, found));
  m_rParam.CurSpeed = motion.CalcDestSpeed(time);
  SetProperty(unit, CurMoveSpeed, m_rParam.CurSpeed);
  SetProperty(unit, MoveGear, order.Gear);
  unit.UpdateMoveState(m_rParam.CurProtoDestPos - m_rParam.CurSimDestPos, 0);

  // Positive once the walk should have ended. The final turn is timed from then and begins at the
  // heading of the walk.
  const int since_arrival = walking - motion.GetMoveTime(order.StartPos, order.TargetPos);
  if (since_arrival >= 1 && order.TargetFitAngle >= 0)
    m_rParam.CurProtoDestRot =
        TargetTurn{m_rParam.RotSpeed, m_rParam.TargetAngle, order.TargetFitAngle}.GetDestAngle(since_arrival);
}

// Takes one rendered step: choose a course, face it, limit the stride, then correct overshoot and
// height. A dead unit stays put, and one without a capsule goes straight to the destination.
void TargetMoveController::UpdateDetailSimTask(int) {
  UnitBase& unit = *Owner();
  if (unit.IsDead()) return;
  const Vector3 destination = m_rParam.CurProtoDestPos;
  if (!CapsuleOf(unit)) return PlaceUnit(unit, m_rParam.CurSimDestPos = destination);

  const TargetMoveData& order = CurData();
  const Vector3 from = m_rParam.CurSimDestPos = VisualPosOf(unit);
  // Steers by the order's final target rather than the moving destination, so the course does not
  // swing as the destination advances. While closing the gap to the next order, the destination
  // itself is the goal.
  const Vector3 way = Flattened((m_bFixingNextProtoData ? destination : order.TargetPos) - from);
  const bool has_arrived = Length(way) < kArrival;
  // On arrival the remaining way is too short to give a direction, so the visual's own is kept.
  const Vector3 course = Normalized(has_arrived ? unit.GetUnitVisual()->GetVisualDirection() : way);
  Face(course, has_arrived);

  // Passing true lets the stride shrink at once to the distance left instead of by a tenth per
  // frame.
  float stride = m_rHorSmoother.CalcSmoothMoveDist(destination, from, GetMaxSimMoveHor(), true);
  if (m_bFixingNextProtoData) {
    // The catch-up speed grows with distance beyond 5 m: 10 m away doubles it. This stride is not
    // smoothed, so WithoutOvershoot has to stop it at the destination.
    const float haste = std::max(GameUtil::DistanceWithoutY(destination, from) / 5, 1.0f);
    stride = Time::Delta() * (static_cast<float>(MaxSpeed(100)) / 1000) * haste;
  }
  // The vertical smoother reads the -10 only while jumping, so here it has no effect.
  const Vector3 step =
      course * stride + kUp * m_rVerSmoother.CalcSmoothMoveDist(destination, from, false, -10);
  const Vector3 next = WithoutOvershoot(from, course, from + step);

  // A ray would find the storey above or below.
  if (StandsOnPiece() && std::abs(order.TargetPos.y - order.StartPos.y) < 0.001f) {
    // On a level order over a building piece, the height is taken from the order's start.
    PlaceUnit(unit, {next.x, order.StartPos.y, next.z});
  } else {
    unit.SetPosition(next);
    unit.LandOnGround(false, s_fLandOnGroundDetectOff);
  }
  // Any step over 1 cm counts as at least gear 1, even if the order's gear is 0.
  SetProperty(unit, MoveGear, std::max(m_rCurProtoData.Gear, Length(step) > 0.01f ? 1 : 0));
}

// Picks one heading by priority: the course while walking, then the timed turn, then the order's
// final angle, then the current heading.
void TargetMoveController::Face(const Vector3& course, bool has_arrived) {
  UnitBase& unit = *Owner();
  int heading;
  if (!has_arrived) {
    const float from = HeadingOf(unit.GetUnitVisual()->GetVisualDirection()) / 1000.0f;
    heading = TruncateToInt(turn_(from, HeadingOf(course) / 1000.0f, kTurnRate * Time::Delta()) * 1000);
  } else if (m_rParam.RotSpeed >= 1 && m_rParam.CurProtoDestRot >= 0) {
    heading = m_rParam.CurProtoDestRot;
  } else if (CurData().TargetFitAngle >= 0) {
    // Also stored as the current rotation; otherwise IsSimulateFinished would see a turn still
    // pending and never end an order that has no turning speed.
    heading = m_rParam.CurProtoDestRot = CurData().TargetFitAngle;
  } else {
    // Its heading as it stands is measured only when nothing else turns it.
    heading = HeadingOf(unit.Direction());
  }
  TurnUnit(unit, DirectionOf(heading));
}

// Returns the destination itself if the course leads away from it or the step has passed it. With
// 0.3 m to go, a step of 0.4 m leaves the rest pointing backwards, so the dot product is negative.
Vector3 TargetMoveController::WithoutOvershoot(const Vector3& from, const Vector3& course, Vector3 next) {
  const Vector3 destination = m_rParam.CurProtoDestPos, way = Flattened(destination - from);
  const bool is_away = Length(way) > 0.01f;
  if (is_away && Dot(course, way) < 0) next = destination;

  const bool is_level = CurData().StartPos.y == destination.y && CurData().TargetPos.y == destination.y;
  // A unit below a level path is lifted onto it at once, and the vertical smoother forgets its
  // step so that the jump does not carry on.
  if (is_level && from.y < destination.y) {
    next.y = destination.y;
    m_rVerSmoother.Reset();
  }
  const Vector3 rest = Flattened(destination - next);
  return is_away && Length(rest) > 0.01f && Dot(rest, way) < 0 ? destination : next;
}

// What the unit's top speed covers in this frame, and more if the visual has fallen behind.
float TargetMoveController::GetMaxSimMoveHor() const {
  const float step =
      Owner()->GetActorProperty() ? Time::Delta() * PropertyF(*Owner(), MaxMoveSpeed) / 1000 : 1;
  const float lag = GameUtil::DistanceWithoutY(m_rParam.CurProtoDestPos, VisualPosOf(*Owner()));
  // At 5000 and a frame of 0.02 s the step is 0.1 m. A lag of 0.6 m exceeds 0.45 m, so the limit
  // rises to 0.04 + 0.11 = 0.15 m.
  return lag > 4.5f * step ? lag / 15 + 1.1f * step : step;
}

bool TargetMoveController::IsSimulateFinished() {
  const TargetMoveData& order = CurData();
  // A final turn counts as made within about a tenth of a degree.
  const bool is_turning =
      order.TargetFitAngle >= 0 && std::abs(m_rParam.CurProtoDestRot - order.TargetFitAngle) > 99;
  // The running copy forgets its first turn once that is made, so it is the order as filed that must still be
  // the last one. Otherwise a unit that turned first would walk on the spot after it had arrived.
  const bool has_turned_first = order.StartAngle < 0 && order.StartFitAngle < 0;
  return GameUtil::DistanceWithoutY(order.TargetPos, VisualPosOf(*Owner())) < kArrival && !is_turning &&
         has_turned_first && GetLastDataRecord() && m_rCurProtoData.IsSame(*GetLastDataRecord());
}

// Collapses the running order onto the unit's position at speed 0, so that it holds no way left to
// walk.
void TargetMoveController::OnRealFinish() {
  m_rCurProtoRunningData.StartPos = m_rCurProtoRunningData.TargetPos = Owner()->Position();
  m_rCurProtoRunningData.Speed = 0;
  SetProperty(*Owner(), CurMoveSpeed, 0);
  SetProperty(*Owner(), MoveGear, 0);
  m_rParam.Rest(Owner());
}

void TargetMoveController::OnStop() {
  if (Owner()) SetProperty(*Owner(), CurMoveSpeed, 0);
}

void TargetMoveController::SimUpdateOnNotStartOrFinished() {
  const UnitVisualBase* visual = Owner()->GetUnitVisual();
  if (visual && visual->IsValid()) Owner()->ClearUnitMoveState();
}

}  // namespace qx
