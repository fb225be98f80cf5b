#pragma once

#include "engine/assets/asset.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

// Authored changes to a character's aim IK, opened and closed by id or by occasion.
namespace qx {

class RoleIKManager;

// clang-format off
enum class IKPart {
  None = -1, Root, Pelvis, Spine, Spine1, Spine2, Neck, Head,
  LeftClavicle, LeftUpperArm, LeftFoream, LeftHand, RightClavicle, RightUpperArm, RightFoream, RightHand,
  LeftThigh, LeftCalf, LeftFoot, RightThigh, RightCalf, RightFoot,
  Custom1, Custom2, Custom3, Custom4, Custom5, Count,
};
// clang-format on

class IKGoalContainer {
 public:
  virtual ~IKGoalContainer() = default;
  virtual Handle<SceneObject> GetGoal(IKPart part) const = 0;
  virtual void SetGoal(IKPart part, Handle<SceneObject> node) = 0;
};

class IKOperatorBase {
 public:
  // Bits: the occasions on which an operator applies.
  enum IKOpExeType : int {
    Ignore = 1,
    OnAnimCallback = 2,
    OnHitOpen = 4,
    OnHitClose = 8,
    OnFireOpen = 16,
    OnFireClose = 32,
    OnClear = OnFireClose | Ignore,
  };
  static constexpr int OrigBodyIKOpIDGate = 20000, ItemBodyIKOpIDGate = 10000;
  static inline bool s_bUseIKLog = true;

  virtual ~IKOperatorBase() = default;
  virtual void ExecuteIKOperator(bool open, RoleIKManager* manager, const IKGoalContainer* goals,
                                 bool keeping) = 0;
  virtual bool CanBeKeepingExecuting() const = 0;

  bool IsExeTypeFit(IKOpExeType type) const { return (m_eOpExeType & type) == type; }
  bool CanBeExecute(IKOpExeType type) const { return IsExeTypeFit(type) || (type & Ignore); }

  int m_iID = 0;
  IKOpExeType m_eOpExeType = IKOpExeType(Ignore | OnAnimCallback);
  float m_fSlerpTime = 1;  // Seconds of fade.
  bool IsActive = false;   // It was last run open.
};

// Aims with a part of the body.
class IKOperatorBody final : public IKOperatorBase {
 public:
  enum class IKOpMethod { None, Aim, All };

  void ExecuteIKOperator(bool open, RoleIKManager* manager, const IKGoalContainer* goals,
                         bool keeping) override;
  bool CanBeKeepingExecuting() const override { return false; }

  IKOpMethod m_eOpMethod = IKOpMethod::None;
  IKPart m_eOpSource = IKPart::None;
  // A zero axis keeps the solver's. "Control" is the pole.
  Vector3 m_vSourceAxis = kForward, m_vControlAxis = kForward, m_vControlOffset;
  float m_fSourceWeight = 1, m_fControlWeight = 0;
  float m_fSpineWeigth = 0.5f, m_fSpine1Weigth = 0.5f, m_fSpine2Weigth = 0.5f, m_fNeckWeigth = 0.9f;
};

class IKOperatorBodyAsset : public DataAsset {
 public:
  using ExeType = IKOperatorBase::IKOpExeType;

  // Refuses an id that is used twice.
  void OnLoaded() override;
  IKOperatorBody* GetIKOperator(int id);
  // OnClear stands for all of them.
  std::vector<IKOperatorBody*> GetIKOperators(ExeType type);

  void ExecuteIKOperatorByID(bool open, RoleIKManager* manager, const IKGoalContainer* goals, int id,
                             ExeType type);
  void ExecuteIKOperatorByExeType(bool open, RoleIKManager* manager, const IKGoalContainer* goals,
                                  ExeType type);
  void KeepExecuting(RoleIKManager* manager, const IKGoalContainer* goals);
  // An occasion that is itself an opening or a closing overrules the caller.
  static bool FitOpOpenClose(bool open, ExeType type);

  std::vector<IKOperatorBody> IKOperatorInfos;
};

// Weights that model tools keep on bones. The game only loads them.
struct Effector : Component {
  float positionWeight = 0, rotationWeight = 0, pullWeight = 0;
};
struct HintEffector : Component {
  float weight = 0;
};
struct LookAtEffector : Component {
  float eyesWeight = 0, headWeight = 0, bodyWeight = 0, clampWeight = 0;
};

}  // namespace qx
