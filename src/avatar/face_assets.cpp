/*
 * Stores values for face features by ID and applies them to the bones that the features name.
 * Setting a value only records it; the bones are reached when a caller passes its bone map to the
 * other overload of UpdateFaceBone. Work on bones goes through one shared walk that matches
 * records to the map by name.
 */
#include "avatar/face_assets.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(FaceBoneInfo) {
  type.Field("Foldup", &FaceBoneInfo::Foldup).Field("FoldupBones", &FaceBoneInfo::FoldupBones);
  type.Field("Desc", &FaceBoneInfo::Desc)
      .Field("ID", &FaceBoneInfo::ID)
      .Field("NeedDel", &FaceBoneInfo::NeedDel);
  type.Field("Bones", &FaceBoneInfo::Bones);
  type.Field("Value", &FaceBoneInfo::Value).Field("ReplaceValue", &FaceBoneInfo::ReplaceValue);
}

QX_TYPE(FaceAssets, DataAsset) { type.Field("Bones", &FaceAssets::Bones); }

bool FaceAssets::IsFaceBone(std::string_view name) const {
  return std::ranges::any_of(Bones, [&](const FaceBoneInfo& feature) {
    return std::ranges::count(feature.Bones, name, &BoneInfo::BoneName) > 0;
  });
}

// The first feature with the ID takes the value; an unknown ID is ignored.
void FaceAssets::UpdateFaceBone(int id, float value) {
  const auto feature = std::ranges::find(Bones, id, &FaceBoneInfo::ID);
  if (feature != Bones.end()) feature->ReplaceValue = value;
}

// An unknown ID gives 0, which a caller can't tell from a real 0.
float FaceAssets::GetBonesValue(int id) const {
  const auto feature = std::ranges::find(Bones, id, &FaceBoneInfo::ID);
  return feature == Bones.end() ? 0 : feature->EffectiveValue();
}

void FaceAssets::SetReplaceValue() {
  for (FaceBoneInfo& feature : Bones) feature.ReplaceValue = -1;
}

// Features 3 at 0.5 and 4 at -1 give "3:0.5_4:-1_", with the separator after the last one too. The
// raw ReplaceValue is written, not the effective value.
std::string FaceAssets::SerializeFace() const {
  std::string text;
  for (const FaceBoneInfo& feature : Bones)
    text += fmt::format("{}:{:.7G}_", feature.ID, feature.ReplaceValue);
  return text;
}

template <class Visit>
void FaceAssets::ForEachMappedBone(BoneBaseMap& bones, Visit visit) const {
  // Records whose bone is not in the map are skipped. A bone named by several records is visited
  // once for each, in asset order, so a visitor must allow for repeats.
  for (const FaceBoneInfo& feature : Bones) {
    for (const BoneInfo& record : feature.Bones) {
      if (BoneBaseInfo* bone = FindValue(bones, record.BoneName)) visit(feature, record, *bone);
    }
  }
}

void FaceAssets::UpdateFaceBone(BoneBaseMap& bones) const {
  ForEachMappedBone(bones, [](const FaceBoneInfo& feature, const BoneInfo& record, BoneBaseInfo& bone) {
    record.Apply(bone, feature.EffectiveValue());
  });
}

void FaceAssets::ResetBones(BoneBaseMap& bones) const {
  ForEachMappedBone(bones,
                    [](const FaceBoneInfo&, const BoneInfo&, BoneBaseInfo& bone) { bone.SetDefault(); });
}

void FaceAssets::CollectFaceBoneTransforms(std::unordered_set<Handle<SceneObject>>& found,
                                           BoneBaseMap& bones) const {
  // The set absorbs repeated bones. It is not cleared first, so results add to what the caller
  // already has.
  ForEachMappedBone(
      bones, [&](const FaceBoneInfo&, const BoneInfo&, BoneBaseInfo& bone) { found.insert(bone.Bone); });
}

}  // namespace qx
