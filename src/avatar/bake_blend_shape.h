#pragma once

#include "avatar/blend_shape.h"
#include "avatar/bone_info.h"

namespace qx {

class FaceAssets;

// On an avatar's skeleton: its face, its build and its skin colour.
// TODO(avatar-creation): hair colours, skin decals, eye textures and the creation screen's effects
class BakeBlendShape : public Component {
 public:
  // Starts from the face's defaults, with the parts that are shown now.
  void Init();
  void ResetBakeBlend();

  // Sets one feature. The bones move when the other overload is called.
  void UpdateFaceBones(int id, float value);
  void UpdateFaceBones();
  float GetCurrentBonesValue(int id) const;
  // Back to the defaults.
  void InitFaceBone();
  // Such as "3:0.25_5:-1". None without a face asset.
  std::optional<std::string> GetFaceAssetsData() const;
  void UpdateFaceAssets(Ref<FaceAssets> assets) { FaceAsset = std::move(assets); }

  void UpdateFatThinFactor(float fat_thinness);
  void UpdateBaseColor(const Color& color);
  // Gives every mesh the present build and skin.
  void InitBlendShapeInfo();
  // For a part that was put on after Init.
  void AddAndUpdateBlendShapeInfo(Handle<SceneObject> part);
  // Forgets the meshes that are gone or not shown.
  void ClearUselessPart();
  // The entry may be changed until the caller returns: the next frame's fade looks at it again.
  avatar::BlendShape* GetBlendShapeInfo(PartType type);

  void OnCreate() override;
  void OnDisable() override;
  void Update() override;

  // Writing these applies nothing.
  float FatThinness = 0, Skinness = 0.75f;
  Color SkinColor{0.99f, 0.86f, 0.74f}, DeepSkinColor{0.56f, 0.35f, 0.23f};
  bool DebugBone = false;
  Ref<FaceAssets> FaceAsset;

  float ColorSpeed = 5;
  std::string m_Fat = "Fat", m_Thin = "Thin";  // How the names of the two shapes end.

 private:
  friend Declaration<BakeBlendShape>;

  void InitBaseBoneMapping();
  void InitBoxCollider();
  void AddEntry(SkinnedMeshRenderer& renderer);
  void Dress(avatar::BlendShape& entry) const;

  std::vector<avatar::BlendShape> Renders;
  BoneBaseMap BaseBoneMapping;
  bool isInitCollider = false;
  // Whether the last frame found every fade at rest, with the frame's length and the count of watched
  // changes then. While both stay, and no entry has been touched since, another frame would change nothing.
  bool fades_rest_ = false;
  float rest_delta_ = 0;
  uint64_t rest_count_ = 0;
};

}  // namespace qx
