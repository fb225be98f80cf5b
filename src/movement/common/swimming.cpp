#include "core/game_manager.h"
#include "engine/base/text.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/unit_access.h"
#include "units/sync/pose_sync.h"

namespace qx {
namespace {

using enum MoveStateType;

constexpr LayerMask kWaterLayers = MaskOf(GameLayer::LAYER_WATER);
constexpr LayerMask kWaterFallLayers =
    kWaterLayers | MaskOf(GameLayer::LAYER_BUNKER, GameLayer::LAYER_BUNKER_FAR);
// With what can roof a unit off from the water above it.
constexpr LayerMask kWaterProbeLayers =
    kWaterFallLayers |
    MaskOf(GameLayer::LAYER_TREEAIN, GameLayer::LAYER_BUILDING, GameLayer::LAYER_BUILDING_FAR);

// Degrees from which a waterfall carries a unit, and from which that counts as a fall.
constexpr float kCarryingSlope = 20, kFallingSlope = 40;

bool IsWater(const RaycastHit& hit) { return hit.collider->Object().Layer() == GameLayer::LAYER_WATER; }

// The share of the swimming depth that the pose can breathe in.
float HeadroomOf(PoseStateType pose) {
  return pose == PoseStateType::Crouch ? 0.5f : pose == PoseStateType::Prone ? 0.2f : 1;
}

}  // namespace

void CommonMoveController::SetWaterFall(Handle<WaterFall> fall, WaterFall::WaterFallType type) {
  if (HasIndex(m_rWaterFall, static_cast<int>(type))) m_rWaterFall[static_cast<size_t>(type)] = fall;
}

WaterFall* CommonMoveController::GetCurrentWaterFall() const {
  for (const Handle<WaterFall>& fall : m_rWaterFall) {
    if (fall) return fall.Get();
  }
  return nullptr;
}

void CommonMoveController::CheckSwiming() {
  const StepPlane* bed = GetStepPlane(GroundDesc::StepType::Center);
  if (!bed) return;
  UnitBase& unit = *Owner();
  if (PropertyI(unit, ActPropDef::WaterFallSpeed) >= 1 &&
      m_rWaterFall[static_cast<size_t>(WaterFall::WaterFallType::Middle)])
    return Set(Swiming, true);

  const Vector3 feet = m_rCurSimulateRunningData.Pos;
  const float reach = Capsule() ? 1.5f * Capsule()->Height() : 2.5f;
  const Ray probe(ToClient(feet) + kUp * reach, kDown);
  // Most units walk far from water. A ray that meets no water by itself cannot find water nearest among the
  // layers that may roof it off either, and nothing else that it finds is used: those layers are searched
  // only where there is water.
  const auto hit = Physics::Raycast(probe, 2 * reach, kWaterLayers, Triggers::Ignore)
                       ? Physics::Raycast(probe, 2 * reach, kWaterProbeLayers, Triggers::Ignore)
                       : std::nullopt;
  if (!hit || !IsWater(*hit)) {
    LeaveWater();
    return SetProperty(unit, ActPropDef::WaterDepth, 0);
  }

  Set(InWater, true);
  const float surface = hit->point.y, depth = surface - bed->Position.y;
  const auto* poses = unit.GetController<SyncPoseController>();
  if (poses && depth >= HeadroomOf(poses->GetPoseStateType()) * s_fSwimHeightGate) ForceChangePoseToStand();
  SetProperty(unit, ActPropDef::WaterDepth, TruncateToInt(depth * 1000));

  const bool swims = feet.y < surface - 1 && depth >= s_fSwimHeightGate;
  Set(Swiming, swims);
  if (!swims) return SetProperty(unit, ActPropDef::WaterFallSpeed, 0);
  if (IsJumping() && Running().FallSpeed > 0) LandOnGround();
  Running().Pos.y = surface - s_fSwimHeightGate;
  Running().FallSpeed = m_rCurSimulateRunningData.FallSpeed = 0;
}

void CommonMoveController::LeaveWater() {
  Set(InWater, false);
  Set(Swiming, false);
  SetProperty(*Owner(), ActPropDef::WaterFallSpeed, 0);
}

Vector3 CommonMoveController::ProcessInWaterFall(bool& may_stand) {
  if (!Has(InWater) || !Capsule()) return kZero;
  const bool is_flowing = PropertyI(*Owner(), ActPropDef::WaterFallSpeed) != 0;
  const WaterFall* fall = GetCurrentWaterFall();
  if (!fall) {
    // Where the water has left the unit is news that no order tells of.
    if (is_flowing && Owner()->IsLocalPlayer()) {
      const auto present = GetCurOwnerData();
      present->Pos = Running().Pos;
      ProcessDataPerspect(present);
    }
    SetProperty(*Owner(), ActPropDef::WaterFallSpeed, 0);
    return kZero;
  }

  const Vector3 face = fall->Object().Up(), before = VisualPos();
  const float slope = GameUtil::GetNormalAngleToHori(face);
  const bool was_jumping = IsJumping();
  if (slope > kFallingSlope && !was_jumping) Fall();

  bool has_landed = false;
  if (slope > kCarryingSlope || is_flowing) {
    may_stand = has_landed = RideWaterFall(face, slope);
    WarnInFrame("WaterFall Move  waterFallSpeed {} t_fAngleToHori {} jump {}",
                PropertyI(*Owner(), ActPropDef::WaterFallSpeed), slope, BoolText(was_jumping));
  }
  if (has_landed || (slope <= kCarryingSlope && was_jumping)) LandOnGround();
  return VisualPos() - before;
}

bool CommonMoveController::RideWaterFall(const Vector3& face, float slope) {
  UnitBase& unit = *Owner();
  const float gain = 0.3f * (1 - std::cos(slope * kDegreesToRadians)) *
                     (Time::Delta() * TruncateToInt(1000 * GameManager::GetGravity()));
  const int speed = PropertyI(unit, ActPropDef::WaterFallSpeed) + TruncateToInt(gain);
  CharacterController* capsule = Capsule();
  if (!capsule) return false;
  capsule->Move(GameUtil::GetFowardFromNormal(face) * (Time::Delta() * speed / 1000));

  // The unit is held just under the water's face, or stands where the fall has brought it onto the bank.
  // Where the ray finds neither, it stays where the capsule went.
  const auto hit =
      Physics::Raycast({VisualClientPos() + face * 50.0f, -face}, 100, kWaterFallLayers, Triggers::Ignore);
  const bool has_landed = hit && !IsWater(*hit);
  Running().Pos =
      hit ? ToServer(hit->point) + kDown * (has_landed ? 0 : 1.1f * s_fSwimHeightGate) : VisualPos();
  Running().FallSpeed = 0;
  PlaceUnit(unit, Running().Pos);
  SetProperty(unit, ActPropDef::WaterFallSpeed, speed);
  if (has_landed) LeaveWater();
  return has_landed;
}

void CommonMoveController::OnMoveStateChange(ActorState&, int flag, bool on) {
  if (flag == static_cast<int>(Swiming)) m_rCurProtoRunningMoveParam.ChangeSwiming(on);
}

void CommonMoveController::OnPoseStateChange(ActorState&, int flag, bool on) {
  if (on) m_rCurProtoRunningMoveParam.ChangePose(static_cast<PoseStateType>(flag));
}

}  // namespace qx
