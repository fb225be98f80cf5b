#pragma once

#include "engine/base/handle.h"
#include "engine/base/ordered_map.h"
#include "engine/math/vector.h"

namespace qx {

class SceneObject;

// A bone's own local pose, and how far a face feature has moved it from there.
struct BoneBaseInfo {
  // Takes the bone's present pose as the base.
  explicit BoneBaseInfo(SceneObject& bone);

  // Forgets the modification. SetDefault also puts the bone back.
  void Reset();
  void SetDefault();
  // Poses the bone, if it is modified.
  void Apply() const;

  Handle<SceneObject> Bone;
  Vector3 BaseLPos, BaseLScale, BaseLRotate;
  bool Modify = false;
  Vector3 ModifyLPos, ModifyLScale = kOne, ModifyLRotate;
};

using BoneBaseMap = OrderedMap<std::string, BoneBaseInfo>;

// clang-format off
enum class BoneType {
  Type_None,
  Type_Scale_X, Type_Scale_Y, Type_Scale_Z,
  Type_Pos_X, Type_Pos_Y, Type_Pos_Z,
  Type_Rot_X, Type_Rot_Y, Type_Rot_Z,
};
// clang-format on

// How a face feature moves one coordinate of one bone.
struct BoneInfo {
  float GetValue(float value) const { return Lerp(Min, Max, value); }
  void Apply(BoneBaseInfo& bone, float value) const;

  std::string BoneName;
  BoneType Type = BoneType::Type_None;
  // For the values 0 and 1, in hundredths: of the base scale, of a metre or of a degree.
  float Min = 0, Max = 0;
};

}  // namespace qx
