/*
 * Steps a role fitted with a look-at solver through frames of a thirtieth of a second and reads
 * back how strongly and where it looks. The tests give the component a look object, switch it on
 * or off, and compare its weight factor and the solver's target after a known number of steps. The
 * weight carries over from step to step, so each expectation depends on the steps before it.
 */
#include "avatar/create_role_ik.h"
#include "engine/animation/ik_solvers.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class CreationLook : public EngineTest {
 protected:
  CreationLook() {
    head_.SetParent(role_, Keep::Local);
    head_.SetLocalPosition({0, 1.6f, 0});
    eye_.SetParent(head_, Keep::Local);
    eye_.SetLocalPosition({0, 0.1f, 0.1f});
    solver_.head = head_;
    solver_.eyes = {eye_};
    look_.SetPosition({3, 1.7f, 2});
  }

  static constexpr double kThirtieth = 1.0 / 30;
  SceneObject& role_ = SceneObject::Create("Role");
  SceneObject& head_ = SceneObject::Create("Head");
  SceneObject& eye_ = SceneObject::Create("Eye");
  SceneObject& look_ = SceneObject::Create("Camera");
  LookAtSolver& solver_ = role_.AddComponent<LookAtSolver>();
  CreateRoleIK& ik_ = role_.AddComponent<CreateRoleIK>();
};

TEST_F(CreationLook, TheWeightFadesInTurnsTheHeadAndFadesOutSlowly) {
  ik_.SetLookObj(look_);
  ik_.SetIKActive(true);
  Step(1, kThirtieth);
  EXPECT_FALSE(solver_.IsEnabled());  // Solved late by the look, once a frame.
  EXPECT_TRUE(solver_.fix_transforms);
  // One step from zero gives four times the step, 4/30 or about 0.133.
  EXPECT_NEAR(ik_.CurrentWeightFactor, 4.0 / 30, 1e-4);
  Step(90, kThirtieth);
  EXPECT_NEAR(ik_.CurrentWeightFactor, 1, 1e-3);
  const Vector3 toward = look_.Position() - head_.Position();
  EXPECT_LT(Angle(head_.Forward(), toward), Angle(kForward, toward) * 0.5f);
  // The point looked at lies two metres from between the eyes and the head, on the way to the camera.
  const Vector3 origin = (eye_.Position() + head_.Position()) / 2.0f;
  ASSERT_TRUE(solver_.target_position);
  EXPECT_NEAR(Distance(*solver_.target_position, origin), 2, 0.05f);

  ik_.SetIKActive(false);
  const float before = ik_.CurrentWeightFactor;
  Step(1, kThirtieth);
  // Fading out runs at 0.18 of the fade-in rate and takes a share of what is left: one step keeps
  // 1 - 0.024 = 0.976 of the weight.
  EXPECT_NEAR(ik_.CurrentWeightFactor, before * (1 - 0.18 * 4 / 30), 1e-4);

  // Enabling it again starts the fade from nothing.
  ik_.SetEnabled(false);
  ik_.SetEnabled(true);
  EXPECT_EQ(ik_.CurrentWeightFactor, 0);
}

TEST_F(CreationLook, ALookFarDownWeighsLessAndNoLookObjectKeepsTheLastAim) {
  ik_.SetLookObj(look_);
  ik_.SetIKActive(true);
  // Euler angles read back with x within 90 degrees of level.
  const struct {
    float pitch, limit, weight;
  } pitches[] = {{330, 120, 0.75f}, {300, 120, 0.5f}, {280, 120, 1 / 3.0f},
                 {30, 120, 1},      {300, 60, 0},     {280, 60, 0}};
  // A pitch over 180 counts as negative, and only such a pitch lowers the weight: 330 is -30,
  // which gives 1 - 30/120 = 0.75, while 30 leaves it at 1. At 280 with limit 60, 1 - 80/60 is
  // below zero and is held at 0.
  for (const auto& [pitch, limit, weight] : pitches) {
    ik_.MaxLookDownAngle = limit;
    look_.SetLocalEulerAngles({pitch, 0, 0});
    // The weight starts from the previous case's result, so ten seconds let it settle before it is
    // compared.
    Step(300, kThirtieth);
    EXPECT_NEAR(ik_.CurrentWeightFactor, weight, 1e-3) << pitch;
  }

  const Vector3 aimed = *solver_.target_position;
  const float head_weight = solver_.head_weight;
  ik_.SetLookObj(nullptr);
  look_.SetPosition({-5, 0, 0});
  Step(5, kThirtieth);
  EXPECT_LT(ik_.CurrentWeightFactor, 1);
  EXPECT_EQ(*solver_.target_position, aimed);
  EXPECT_EQ(solver_.head_weight, head_weight);
}

TEST_F(CreationLook, WithoutHeadAndEyesItAimsAtTheLookObjectItselfAndScriptsDriveIt) {
  solver_.head = nullptr;
  solver_.eyes.clear();
  RunScript(R"(
    local role = SceneObject.FindInScenes('Role')
    local ik = role:GetComponent(CreateRoleIK)
    ik:SetLookObj(SceneObject.FindInScenes('Camera'))
    ik:SetIKActive(true)
    ik.LookatDistance = 5
  )");
  Step(2, kThirtieth);
  ASSERT_TRUE(solver_.target_position);
  // The target is the camera's own position, so the LookatDistance of 5 has no part in it here.
  EXPECT_THAT(*solver_.target_position, IsNear(look_.Position()));
  EXPECT_EQ(ik_.LookatDistance, 5);
}

}  // namespace
}  // namespace qx
