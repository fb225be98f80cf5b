#include "movement/ground/sloper.h"

#include "core/game_util.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "units/unit_base.h"

namespace qx {
namespace {

// A unit that has moved and turned less than this, in metres and degrees, casts no rays.
constexpr float c_fSampleGate = 0.01f, kTurnGate = 1;
constexpr int kRingCount = 2;
constexpr float kRingTurn = 45;  // Degrees from one ring's points to the next one's.
constexpr float kRayLength = 100;
// Metres around the rays, more than their rounding.
constexpr float kRegionMargin = 0.05f;

}  // namespace

QX_TYPE(Sloper, Component) {
  type.Field("StepLength", &Sloper::StepLength)
      .Field("DetectUpOffset", &Sloper::DetectUpOffset)
      .Field("OwnerSphereCastDist", &Sloper::OwnerSphereCastDist)
      .Field("OwnerPosToStepPlanePosDistGate", &Sloper::OwnerPosToStepPlanePosDistGate)
      .Field("ForceUpdateOnce", &Sloper::ForceUpdateOnce)
      .Field("ForceUpdateEveryFrame", &Sloper::ForceUpdateEveryFrame);
}

void Sloper::SetOwner(UnitBase* owner) {
  m_rOwner = owner;
  if (!owner) return;
  for (SampleTriangle& triangle : triangles_) triangle.SetLayers(Object().Layer(), owner->GetDetectLayer());
}

void Sloper::OnStart() {
  m_vLastPosition = Object().Position();
  m_fLastDir = GameUtil::GetVectorAngle(Object().Forward());
}

void Sloper::Update() {
  // Units and models are pooled, and may since have found other partners.
  if (!m_rOwner || m_rOwner->MainObj() != &Object()) return;
  const Vector3 position = Object().Position();
  const float yaw = GameUtil::GetVectorAngle(Object().Forward());
  auto* mover = m_rOwner->GetController<CommonMoveController>();
  const bool is_still =
      Distance(position, m_vLastPosition) < c_fSampleGate && std::abs(m_fLastDir - yaw) <= kTurnGate;
  const bool is_forced = ForceUpdateOnce || ForceUpdateEveryFrame;
  // Near or far, seen or not: where it stands decides what scripts and other players see of it. Whether its
  // mover has a sampler is asked here only of one that would otherwise stay as it is.
  if (is_still && !is_forced && mover && mover->GetSloper()) return;

  // Its rays' neighbourhood lies about where the last one did.
  Physics::Neighbourhood::Prefetch(trail_);
  ForceUpdateOnce = false;
  m_vLastPosition = position;
  m_fLastDir = yaw;
  // Which sampler the mover has lies apart in the heap, and sampling neither reads nor changes it: a mover
  // takes its sampler only from here, and the rays and the triangles do not ask for it. So a mover without
  // one is bound after sampling, once that line has had the rays' time to arrive, as it would have been
  // before. Its sampler is mostly this one, whose lifeline the binding's test reads.
  if (mover) {
    mover->PrefetchSloperLink();
    Life().Prefetch();
  }

  FillSamplePoints();
  for (int i = 0; i < SampleTriangle::kCount; ++i) triangles_[i].SetupSampTriangle(i, samples_);
  m_rOwnerGroundDesc.Rebuild(triangles_);
  if (mover && !mover->GetSloper()) mover->SetSloper(this);
}

void Sloper::FillSamplePoints() {
  const Vector3 center = Object().Position();
  // The nine rays lie side by side: look for what they may meet once, and let each ray test only that.
  const float reach = StepLength * kRingCount + kRegionMargin;
  const Physics::Neighbourhood near(
      Bounds::FromMinMax(center - Vector3(reach, kRayLength - DetectUpOffset + kRegionMargin, reach),
                         center + Vector3(reach, DetectUpOffset + kRegionMargin, reach)),
      GameUtil::GetPlayerSampleStandLayers(MaskOf(Object().Layer())), &trail_);
  int index = 0;
  SampleGroundPoint(center, index++);
  m_rOwner->SetCurrentStayObject(samples_.objects[0]);
  // The same for every unit, and made once.
  static const std::array<Quaternion, kRingCount> kRingTurns = [] {
    std::array<Quaternion, kRingCount> turns;
    for (int ring = 0; ring < kRingCount; ++ring) turns[ring] = AngleAxis(kRingTurn * ring, kUp);
    return turns;
  }();
  for (int ring = 0; ring < kRingCount; ++ring) {
    const Quaternion turn = kRingTurns[ring] * Object().Rotation();
    for (const Vector3& direction : {kForward, kRight, kBack, kLeft})
      SampleGroundPoint(center + turn * direction * (StepLength * (ring + 1)), index++);
  }

  // To where the unit's feet would be if it stood there.
  if (!capsule_) capsule_ = Object().GetComponent<CharacterController>();
  for (Vector3& point : samples_.points) point.y += capsule_ ? capsule_->skin_width : 0.01f;
}

void Sloper::SampleGroundPoint(const Vector3& position, int index) {
  RaycastHit hit;
  const bool found = GameUtil::GetPlayerSampleStandHitResult(position, MaskOf(Object().Layer()), 0,
                                                             DetectUpOffset, kRayLength, hit, false);
  samples_.points[index] = found && Length(hit.point) >= 0.001f ? hit.point : position;
  samples_.objects[index] = found && hit.collider ? &hit.collider->Object() : nullptr;
}

}  // namespace qx
