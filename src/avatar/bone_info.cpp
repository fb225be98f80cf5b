/*
 * Reshapes bones by offsets from a stored base pose. BoneInfo::Apply writes one coordinate of an
 * offset, and BoneBaseInfo::Apply then combines all offsets with the base, so repeated calls do
 * not accumulate. The base is read on construction, which must therefore precede any reshaping.
 */
#include "avatar/bone_info.h"

#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

using enum BoneType;

QX_ENUM(BoneType, {"Type_None", Type_None}, {"Type_Scale_X", Type_Scale_X}, {"Type_Scale_Y", Type_Scale_Y},
        {"Type_Scale_Z", Type_Scale_Z}, {"Type_Pos_X", Type_Pos_X}, {"Type_Pos_Y", Type_Pos_Y},
        {"Type_Pos_Z", Type_Pos_Z}, {"Type_Rot_X", Type_Rot_X}, {"Type_Rot_Y", Type_Rot_Y},
        {"Type_Rot_Z", Type_Rot_Z});

QX_TYPE(BoneInfo) {
  type.Field("BoneName", &BoneInfo::BoneName).Field("Type", &BoneInfo::Type);
  type.Field("Min", &BoneInfo::Min).Field("Max", &BoneInfo::Max);
}

BoneBaseInfo::BoneBaseInfo(SceneObject& bone)
    : Bone(bone),
      BaseLPos(bone.LocalPosition()),
      BaseLScale(bone.LocalScale()),
      BaseLRotate(bone.LocalEulerAngles()) {}

void BoneBaseInfo::Reset() {
  Modify = false;
  ModifyLPos = ModifyLRotate = kZero;
  ModifyLScale = kOne;
}

void BoneBaseInfo::SetDefault() {
  // Clearing the offsets alone would not move the bone, as Apply skips an unmodified one.
  Reset();
  if (Bone) Bone->SetLocalPose(BaseLPos, Euler(BaseLRotate), BaseLScale);
}

void BoneBaseInfo::Apply() const {
  if (Modify && Bone)
    Bone->SetLocalPose(BaseLPos + ModifyLPos, Euler(BaseLRotate + ModifyLRotate), BaseLScale * ModifyLScale);
}

void BoneInfo::Apply(BoneBaseInfo& bone, float value) const {
  if (!bone.Bone) return;
  bone.Modify = true;
  if (Type < Type_Scale_X || Type > Type_Rot_Z) return;
  Vector3* const vectors[] = {&bone.ModifyLScale, &bone.ModifyLPos, &bone.ModifyLRotate};
  // Relies on consecutive enumerators in the order registered above: Type_Pos_Y gives 4, so 4 / 3
  // = 1 picks the position and 4 % 3 = 1 its y.
  const int coordinate = static_cast<int>(Type) - static_cast<int>(Type_Scale_X);
  (*vectors[coordinate / 3])[coordinate % 3] = GetValue(value) * 0.01f;
}

}  // namespace qx
