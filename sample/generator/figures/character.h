#pragma once

#include "sample/generator/figures/skeleton.h"

// The players' figure, 1.8 m tall.
namespace qx::sample::character {

inline const std::string kFolder = "Figures/Character";

// clang-format off
enum Bone {
  kRoot, kCameraAnchor, kPelvis, kSpine, kSpine1, kSpine2, kNeck, kHead,
  kEyes, kLeftEye, kRightEye, kBrows, kNose, kJaw,
  kLeftUpperArm, kLeftForearm, kLeftHand, kLeftProp, kLeftThigh, kLeftCalf, kLeftFoot,
  kRightUpperArm, kRightForearm, kRightHand, kRightProp, kRightThigh, kRightCalf, kRightFoot,
};
// clang-format on

// The limbs of one half of the body.
struct Side {
  float x;  // -1 on the left.
  int upper_arm, forearm, hand, thigh, calf, foot, eye;
};
constexpr Side kLeftSide{-1,         kLeftUpperArm, kLeftForearm, kLeftHand,
                         kLeftThigh, kLeftCalf,     kLeftFoot,    kLeftEye};
constexpr Side kRightSide{1,           kRightUpperArm, kRightForearm, kRightHand,
                          kRightThigh, kRightCalf,     kRightFoot,    kRightEye};
constexpr Side kSides[] = {kLeftSide, kRightSide};

// When the left foot lands in a gait's cycle. The right one follows half a cycle later.
constexpr float kLeftFootfall = 0.25f;

// What scripts hear of, and the value of "Skill_ID" that swings the right arm.
constexpr int kFootstepSound = 1, kSwingSound = 2, kStrokeSound = 3, kLandingSound = 4;
constexpr int kLeftFootPart = 1, kRightFootPart = 2;
constexpr int kAttackAction = 1001;

const Skeleton& Bones();
const std::vector<Clip>& Clips();

}  // namespace qx::sample::character
