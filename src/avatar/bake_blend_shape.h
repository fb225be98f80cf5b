#pragma once

#include "avatar/blend_shape.h"
#include "avatar/bone_info.h"
#include "engine/base/callback.h"

namespace qx {

class Animator;
class AnimationClip;
class FaceAssets;
class StateChart;
class Texture;

// On an avatar's skeleton: its face, its build, its skin, hair and decals, and the creation screen's
// animation hooks.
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

  // Area 1 is the hair's base colour, any other its layer colour. A gradient fades the first hair mesh there.
  void ApplyHairColor(const Color& color, int hairArea, bool isGradient);
  // Each text, "#" and digits, colours the first hair mesh at once; an empty one leaves its colour.
  void ApplyHairColorAtColorString(const std::string& baseColorStr, const std::string& layerColorStr);
  // Index 1 the base colour, others the layer colour; black without hair.
  Color GetCurrentHairColorAtIndex(int index);
  // "#RRGGBB|#RRGGBB", base then layer.
  std::string GetCurrentHairColor();

  void UpdateDecal(qx::PartType partType, float alpha, Ref<Texture> texture);
  // Shows the decal at once, or fades it in.
  void ApplySkinDecalAlpha(Ref<Material> mat, bool isGradientDecal);
  // Fades the decal out, then calls back.
  void QuitSkinDecalAlpha(Ref<Material> mat, Callback<void()> ApplyAlphaCallBack);
  void UpdateDecalAlphaByValue(Ref<Material> mat, float value);
  void UpdateEyeAbout(qx::PartType partType, Ref<Texture> texture);

  // The head's meshes are drawn with it from now on; their renderers are the caller's to change.
  void SetHeadNewMaterial(Ref<Material> mat);
  // Lights the hint texture over the head and plays its animation.
  void ReplaceHeadEffect(Ref<Texture> tex);
  void UpdateHeadAnimatorController(Ref<StateChart> controller);
  Handle<Animator> GetHeadAnimator();

  void UpdateRootAnimatorController(Ref<StateChart> controller);
  void PlayRoleAnimation(const std::string& animationName);
  // Of the first clip of the root's chart whose name contains this; -1 if none does.
  float GetAnimationClipTime(const std::string& animationName);
  // Puts the object at this one's origin, as its child.
  void UpdateCameraPoint(Handle<SceneObject> cameraPoint);

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // Writing these applies nothing.
  float FatThinness = 0, Skinness = 0.75f;
  Color SkinColor{0.99f, 0.86f, 0.74f}, DeepSkinColor{0.56f, 0.35f, 0.23f};
  bool DebugBone = false;
  Ref<FaceAssets> FaceAsset;

  float ColorSpeed = 5;
  std::string m_Fat = "Fat", m_Thin = "Thin";  // How the names of the two shapes end.

  static constexpr const char* HeadMeaterialKeyWrod = "_EMISSION";
  static constexpr const char* HeadTriggerName = "OpenHeadTips";
  static const int32_t HeadEffectNameHash;
  float CrossSpeed = 0.02f;  // Of the state left, when a role animation cross-fades.
  Handle<Animator> RootAnimator;
  std::vector<Ref<AnimationClip>> AnimationClips;

  float DestSkinDecalAlpha = 0, CurrentSkinDecalAlpha = 0;
  bool IsApplyDecalAlpha = false;
  Ref<Material> OnPutDecalMaterial;
  Callback<void()> ApplyAlphaAction;

  Color DestHairColor, CurrentHairColor;
  int CurrentHairArea = 0;
  bool IsGradientHairColor = false;

 private:
  friend Declaration<BakeBlendShape>;

  void InitBaseBoneMapping();
  void InitBoxCollider();
  void AddEntry(SkinnedMeshRenderer& renderer);
  void Dress(avatar::BlendShape& entry) const;
  // The first hair entry with a material, logging each one without.
  avatar::BlendShape* FirstPaintedHair();
  void FadeHair();
  void FadeDecal();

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
