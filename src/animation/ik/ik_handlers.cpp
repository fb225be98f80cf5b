/*
 * Runs aim and limb solvers by hand, under one weight that can fade. Init adopts a solver, gives
 * it target nodes and copies its weights as base weights. From then on Update moves the fade,
 * writes base weight times fading weight into the solver, and solves. The base class settles when
 * that happens; the derived handlers own the targets and spread the weight.
 */
#include "animation/ik/ik_handlers.h"

#include "engine/base/numbers.h"

namespace qx {
namespace {

constexpr float kShortestFade = 0.01f;  // Seconds; anything shorter is a jump.
constexpr float kFadedOut = 0.0001f;

void Discard(Handle<SceneObject>& node) {
  if (node) node->Destroy();
  node = nullptr;
}

}  // namespace

// CreateTargets makes nothing while an old target stands, so changing to another solver needs a
// Reset first.
void IKHandler::Adopt(IkSolver& solver) {
  m_rIK = solver;
  solver.SetEnabled(false);
  CreateTargets();
}

void IKHandler::Reset() {
  IsActive = false;
  m_rIK = nullptr;
  m_rWeightSmoother.ImmidSet(0);
  DestroyTargets();
}

void IKHandler::ApplyWeight() {
  if (m_rIK) InternalSetWeight(Weight());
}

// Leaves IsActive alone, so a weight by itself starts no solving; fading in does.
void IKHandler::SetWeight(float weight) {
  m_rWeightSmoother.ImmidSet(weight);
  ApplyWeight();
}

void IKHandler::FadeCross(bool fade_in, float seconds, Smoother::Done done) {
  // Fading out leaves IsActive on, since the solver has to go on until the weight is down.
  if (fade_in) IsActive = true;
  const float target = fade_in ? 1 : 0;
  // A fade in progress ends where it stands. Jumping to its target would make the body snap.
  m_rWeightSmoother.SetPredictValue(Weight());
  // Exactly 0.01 seconds still jumps. A real fade leaves the solver's weights to the next Update.
  if (seconds > kShortestFade) return m_rWeightSmoother.Start(target, seconds, std::move(done));
  m_rWeightSmoother.ImmidSet(target, std::move(done));
  ApplyWeight();
}

void IKHandler::Update(bool posed) {
  if (!posed) {
    m_rWeightSmoother.Update();
    return;
  }
  if (!m_rIK) return;
  CreateTargets();
  // The fade's callback may Reset this handler, which is why the solver is tested again below.
  m_rWeightSmoother.Update();
  ApplyWeight();
  // A weight near 0 is not enough to stop: a fade in starts there too, so the fade must also be
  // over.
  if (m_rIK && IsActive && !(m_rWeightSmoother.IsOver() && Weight() < kFadedOut)) m_rIK->Solve();
}

SceneObject& IKHandler::CreateTarget(std::string name) const {
  SceneObject& model = m_rIK->Object();
  return SceneObject::Create(std::move(name), model.Parent() ? model.Parent() : Handle(model));
}

void AimHandler::Init(Handle<AimSolver> solver) {
  if (!solver) return;
  Adopt(*solver);
  // These must still be unscaled. At half weight a position weight of 0.8 stands in the solver as
  // 0.4, and reading that back would make 0.4 the new base.
  m_fIKPositionWeight = solver->position_weight;
  m_fPoleWeight = solver->pole_weight;
  m_fClampWeight = solver->clamp_weight;
  m_afBoneWeights.clear();
  for (const AimSolver::Bone& bone : solver->bones) m_afBoneWeights.push_back(bone.weight);
}

void AimHandler::CreateTargets() {
  if (!m_rIK || m_rAimTarget) return;
  const SceneObject& model = m_rIK->Object();
  Solver()->target = m_rAimTarget = CreateTarget("AimTarget");
  m_rAimTarget->SetPosition(model.Position() + model.Forward() * 3.0f + kUp * 2.0f);
  Solver()->pole_target = m_rPoleTarget = CreateTarget("PoleTarget");
  m_rPoleTarget->SetLocalPosition(kUp * 3.0f);
}

void AimHandler::DestroyTargets() { Discard(m_rAimTarget), Discard(m_rPoleTarget); }

void AimHandler::InternalSetWeight(float weight) {
  AimSolver& solver = *Solver();
  solver.position_weight = m_fIKPositionWeight * weight;
  solver.pole_weight = m_fPoleWeight * weight;
  solver.clamp_weight = m_fClampWeight * weight;
  for (size_t i = 0; i < std::min(solver.bones.size(), m_afBoneWeights.size()); ++i)
    solver.bones[i].weight = m_afBoneWeights[i] * weight;
}

// An index beyond the solver's bones is ignored, so a caller may offer more weights than there are
// bones.
void AimHandler::SetBoneWeight(int index, float weight) {
  if (HasIndex(m_afBoneWeights, index)) m_afBoneWeights[index] = weight, ApplyWeight();
}

void AimHandler::SetAimSource(Handle<SceneObject> node) {
  if (m_rIK && node) Solver()->aimed = node;
}

void AimHandler::SetAimSourceAxis(const Vector3& axis) {
  if (m_rIK) Solver()->axis = axis;
}

void AimHandler::SetAimPoleAxis(const Vector3& axis) {
  if (m_rIK) Solver()->pole_axis = axis;
}

void AimHandler::SetPolePosOffset(const Vector3& position) {
  if (m_rPoleTarget) m_rPoleTarget->SetLocalPosition(position);
}

void LimbHandler::Init(Handle<LimbSolver> solver) {
  if (!solver) return;
  Adopt(*solver);
  m_fIKPositionWeight = solver->position_weight;
  m_fIKRotationWeight = solver->rotation_weight;
  m_fMaintainRotationWeight = solver->maintain_rotation_weight;
  m_fBendModifierWeight = solver->bend_weight;
}

void LimbHandler::CreateTargets() {
  if (!m_rIK || m_rTarget) return;
  Solver()->target = m_rTarget = CreateTarget(fmt::format("LimbTarget_{}", Solver()->GoalName()));
  Solver()->bend_goal = m_rBendGoal = CreateTarget(fmt::format("BendGoal_{}", Solver()->GoalName()));
  // Both start at the world's origin, wherever the model stands, so they have to be placed before
  // a fade in.
  m_rTarget->SetPosition(kZero);
  m_rBendGoal->SetPosition(kZero);
}

void LimbHandler::DestroyTargets() { Discard(m_rTarget), Discard(m_rBendGoal); }

void LimbHandler::InternalSetWeight(float weight) {
  LimbSolver& solver = *Solver();
  solver.position_weight = m_fIKPositionWeight * weight;
  solver.rotation_weight = m_fIKRotationWeight * weight;
  solver.maintain_rotation_weight = m_fMaintainRotationWeight * weight;
  solver.bend_weight = m_fBendModifierWeight * weight;
}

}  // namespace qx
