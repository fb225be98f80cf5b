#pragma once

#include "avatar/bone_info.h"
#include "engine/assets/asset.h"

namespace qx {

// One adjustable feature of a face. Its values run from 0 to 1.
struct FaceBoneInfo {
  float EffectiveValue() const { return ReplaceValue >= 0 ? ReplaceValue : Value; }

  int ID = 0;
  std::string Desc;
  std::vector<BoneInfo> Bones;
  float Value = 0.5f;       // The default.
  float ReplaceValue = -1;  // Set at run time. A negative one leaves the default.
  // How the authoring tool last showed and marked it; the game does not read them.
  bool Foldup = true, FoldupBones = true, NeedDel = false;
};

// The features of one skeleton's face. All avatars that use the asset share its present values.
class FaceAssets : public DataAsset {
 public:
  bool IsFaceBone(std::string_view name) const;

  // Both go by the first feature with that id. An unknown one reads as 0.
  void UpdateFaceBone(int id, float value);
  float GetBonesValue(int id) const;
  // Every feature goes back to its default.
  void SetReplaceValue();
  // "id:value_" for each feature, with the replacement values.
  std::string SerializeFace() const;

  // Notes the features in the bones' records. Of two that move the same coordinate, the later wins.
  void UpdateFaceBone(BoneBaseMap& bones) const;
  void ResetBones(BoneBaseMap& bones) const;
  void CollectFaceBoneTransforms(std::unordered_set<Handle<SceneObject>>& found, BoneBaseMap& bones) const;

  std::vector<FaceBoneInfo> Bones;

 private:
  template <class Visit>
  void ForEachMappedBone(BoneBaseMap& bones, Visit visit) const;
};

}  // namespace qx
