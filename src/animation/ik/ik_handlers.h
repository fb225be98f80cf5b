#pragma once

#include "animation/smoother.h"
#include "engine/animation/ik_solvers.h"

namespace qx {

// Runs one solver under a weight that can fade. The solver always gets its base weights times that weight.
// Without a solver, every call is harmless.
class IKHandler {
 public:
  virtual ~IKHandler() = default;

  void Reset();
  float Weight() const { return m_rWeightSmoother.CurValue; }
  void SetWeight(float weight);
  void FadeCross(bool fade_in, float seconds, Smoother::Done done = {});
  // One solve, unless it has faded out. While the model's animator leaves its bones alone the weight only
  // moves on, and the solver gets it once the model is posed again.
  void Update(bool posed = true);

  // The target nodes lie beside the model, so they must not outlive its time in the scene.
  virtual void CreateTargets() = 0;
  virtual void DestroyTargets() = 0;

  bool IsActive = false;

 protected:
  // From here on the solver runs only when Update says so.
  void Adopt(IkSolver& solver);
  void ApplyWeight();
  SceneObject& CreateTarget(std::string name) const;
  virtual void InternalSetWeight(float weight) = 0;

  Handle<IkSolver> m_rIK;

 private:
  Smoother m_rWeightSmoother{0, 1};
};

class AimHandler final : public IKHandler {
 public:
  void Init(Handle<AimSolver> solver);
  Handle<SceneObject> AimTarget() const { return m_rAimTarget; }
  Handle<SceneObject> PoleTarget() const { return m_rPoleTarget; }

  // The getters give what the solver gets, and the setters take base weights.
  float IKPositionWeight() const { return m_fIKPositionWeight * Weight(); }
  float PoleWeight() const { return m_fPoleWeight * Weight(); }
  float ClampWeight() const { return m_fClampWeight * Weight(); }
  void SetIKPositionWeight(float weight) { m_fIKPositionWeight = weight, ApplyWeight(); }
  void SetPoleWeight(float weight) { m_fPoleWeight = weight, ApplyWeight(); }
  void SetBoneWeight(int index, float weight);

  void SetAimSource(Handle<SceneObject> node);
  void SetAimSourceAxis(const Vector3& axis);
  void SetAimPoleAxis(const Vector3& axis);
  void SetPolePosOffset(const Vector3& position);

  void CreateTargets() override;
  void DestroyTargets() override;

 private:
  AimSolver* Solver() const { return static_cast<AimSolver*>(m_rIK.Get()); }
  void InternalSetWeight(float weight) override;

  Handle<SceneObject> m_rAimTarget, m_rPoleTarget;
  float m_fIKPositionWeight = 0, m_fPoleWeight = 0, m_fClampWeight = 0;
  std::vector<float> m_afBoneWeights;
};

class LimbHandler final : public IKHandler {
 public:
  void Init(Handle<LimbSolver> solver);
  Handle<SceneObject> Target() const { return m_rTarget; }
  Handle<SceneObject> BendGoal() const { return m_rBendGoal; }

  float IKPositionWeight() const { return m_fIKPositionWeight * Weight(); }
  float IKRotationWeight() const { return m_fIKRotationWeight * Weight(); }
  float MaintainRotationWeight() const { return m_fMaintainRotationWeight * Weight(); }
  float BendModifierWeight() const { return m_fBendModifierWeight * Weight(); }
  void SetIKPositionWeight(float weight) { m_fIKPositionWeight = weight, ApplyWeight(); }

  void CreateTargets() override;
  void DestroyTargets() override;

 private:
  LimbSolver* Solver() const { return static_cast<LimbSolver*>(m_rIK.Get()); }
  void InternalSetWeight(float weight) override;

  Handle<SceneObject> m_rTarget, m_rBendGoal;
  float m_fIKPositionWeight = 0, m_fIKRotationWeight = 0, m_fMaintainRotationWeight = 0,
        m_fBendModifierWeight = 0;
};

}  // namespace qx
