#pragma once

#include "engine/animation/state_chart.h"

namespace qx {

// The animator parameters and layers that code knows. An id is the NameHash of a name, and 0 is no parameter.
class AnimUtil {
 public:
  static constexpr int MaxLayerCount = 6;
  enum AnimLayer : int { Base_Lower, Base_Upper, Mix_Upper, Mix_Lower, Base_Eye, Mix_ArmR, Count };

  struct AnimParam {
    int32_t ID;
    std::string Name;
    ParameterType PType;
  };

// clang-format off
#define QX_ANIM_PARAMS(X) \
  X(RecordInverseTrig, "recordInversetrig", Trigger) X(DoInverseTrig, "doinversetrig", Trigger) \
  X(Duration0, "duration0", Float) X(Duration1, "duration1", Float) X(Duration2, "duration2", Float) \
  X(Duration3, "duration3", Float) X(Duration4, "duration4", Float) X(Duration5, "duration5", Float) \
  X(Pose_Logic, "pose_Logic", Int) X(Pose_Display, "pose_Display", Float) \
  X(Pose_Status, "pose_Status", Float) X(Pose_Speed, "pose_Speed", Float) \
  X(Pose_Acceler, "pose_Acceler", Float) X(Pose_Quicklock, "pose_Quiklock", Float) \
  X(Pose_Forback, "pose_Forback", Float) X(Pose_Item, "pose_Item", Float) \
  X(Pose_ClimbDir, "pose_ClimbDir", Float) X(PoseReset, "PoseReset", Trigger) \
  X(pose_Deg, "pose_Deg", Float) X(Pose_Hip, "Pose_Hip", Float) \
  X(IsMove, "isMove", Bool) X(MoveTrig, "MoveTrig", Trigger) X(AttackTrig, "AttackTrig", Trigger) \
  X(DirX, "DirX", Float) X(DirY, "DirY", Float) X(TurnX, "TurnX", Float) X(TurnY, "TurnY", Float) \
  X(Pose_JumpType, "pose_JumpType", Int) X(IsJump, "isJump", Bool) X(SkillID, "Skill_ID", Int) \
  X(Reset, "Reset", Trigger) X(ResetJump, "ResetJump", Trigger) X(JumpTrig, "JumpTrig", Trigger) \
  X(GearHash, "Gear", Float) X(WarningHash, "Warning", Trigger) X(SearchHash, "Search", Trigger) \
  X(ActionHash, "Action", Float) X(ChooseHash, "Choose", Float) \
  X(BodyStateTrigHash, "Bodystatetrig", Trigger) X(BodyStateHash, "Bodystate", Int) \
  X(RotateOnlyHash, "rotateonly", Int)
  // clang-format on

#define QX_ID(field, name, type) static constexpr int32_t field = NameHash(name);
  QX_ANIM_PARAMS(QX_ID)
#undef QX_ID

  // These two are not registered.
  static constexpr int32_t WorkBenchUseHash = NameHash("WorkBenchUse");
  static constexpr int32_t EmptyStateHash = NameHash("empty");

  // How far each layer's state is into its present loop.
  static constexpr std::array<int32_t, MaxLayerCount> LayerCurrentDuration = {
      Duration0, Duration1, Duration2, Duration3, Duration4, Duration5};

  // 0, null and "Invalid" for what is not registered.
  static int32_t GetParamHash(std::string_view name);
  static const AnimParam* GetParam(int32_t id);
  static const AnimParam* GetParam(std::string_view name) { return GetParam(GetParamHash(name)); }
  static std::string_view GetParamName(int32_t id);
  // The first record of a name stays.
  static void AddParam(int32_t id, std::string name, ParameterType type);
  // Moves on with each record that is added. Records are never taken away.
  static size_t RegistryVersion();
};

// The values of "pose_Status".
struct PoseStatus {
  static constexpr float kOnGround = 0, kSwimming = 1, kClimbing = 2, kPredeath = 3, kDead = 4;
};

}  // namespace qx
