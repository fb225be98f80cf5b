/*
 * Controls the look of an avatar through a list of entries, one for each mesh in use, and a map of
 * the face's bones by name. Init fills the list and brings the face to its defaults; parts put on
 * later join through AddAndUpdateBlendShapeInfo. The setters store a value and pass it on to the
 * matching entries or materials, while Update advances the hair, decal and skin fades frame by
 * frame. Whatever touches an entry's fade must clear fades_rest_, or Update may go on skipping the
 * entries.
 */
#include "avatar/bake_blend_shape.h"

#include "avatar/body_part_identify.h"
#include "avatar/create_role_helper.h"
#include "avatar/face_assets.h"
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/animation/state_chart.h"
#include "engine/base/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/game_material_helper.h"
#include "render/settings/game_shader_ids.h"

namespace qx {
namespace {

// The object that says whether a mesh is in use. A level of detail that is off now comes on with the
// distance, and must have the same build then, so for those it is their part.
SceneObject& SwitchOf(SkinnedMeshRenderer& renderer) {
  // Inactive parents are searched too, because the part itself may be switched off.
  const auto part = renderer.Object().GetComponentInParent<BodyPartIdentify>(Inactive::Include);
  return part && part->LodSwitcher.Switches(renderer) ? part->Object() : renderer.Object();
}

// Keeps a mesh only if its switch object and every parent below the top are switched on. The top's
// own state is not looked at, so an avatar that is hidden as a whole still yields its meshes.
std::vector<Handle<SkinnedMeshRenderer>> MeshesInUse(const SceneObject& top) {
  auto renderers = top.GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include);
  std::erase_if(renderers, [&](const Handle<SkinnedMeshRenderer>& renderer) {
    // The climb stops at an inactive object, at the top or past the last parent; only reaching the
    // top counts as in use.
    Handle<SceneObject> object = SwitchOf(*renderer);
    while (object && object != &top && object->IsActiveSelf()) object = object->Parent();
    return object != &top;
  });
  return renderers;
}

constexpr const char* kNoHairMaterial = "更新发色, 未找到头发材质";

PropertyId HairProperty(int area) {
  return area == 1 ? GameShaderIDs::ColorID : GameShaderIDs::LayerColorNameID;
}

}  // namespace

const int32_t BakeBlendShape::HeadEffectNameHash = NameHash(HeadTriggerName);

QX_TYPE(BakeBlendShape, Component) {
  using T = BakeBlendShape;
  type.Field("FaceAsset", &T::FaceAsset)
      .Field("FatThinness", &T::FatThinness)
      .Field("Skinness", &T::Skinness);
  type.Field("SkinColor", &T::SkinColor)
      .Field("DeepSkinColor", &T::DeepSkinColor)
      .Field("DebugBone", &T::DebugBone);
  type.Field("ColorSpeed", &T::ColorSpeed).Field("m_Fat", &T::m_Fat).Field("m_Thin", &T::m_Thin);
  type.Field("CrossSpeed", &T::CrossSpeed);
  // Stored, so that the clone of a live avatar does not get a second pair.
  type.Field("isInitCollider", &T::isInitCollider);
}

void BakeBlendShape::OnCreate() {
  InitBaseBoneMapping();
  InitBoxCollider();
}

void BakeBlendShape::InitBaseBoneMapping() {
  if (!FaceAsset) return;
  Object().Walk(Inactive::Include, [this](SceneObject& bone) {
    // If two bones share a name, the first one met stays in the map. Returning true lets the walk
    // go on.
    if (FaceAsset->IsFaceBone(bone.Name())) BaseBoneMapping.try_emplace(bone.Name(), bone);
    return true;
  });
}

// The creation screen tells a tap on the body or the head by these.
void BakeBlendShape::InitBoxCollider() {
  // The flag is set and tested in one step, so a second call, or a clone that was stored with the
  // flag set, adds no boxes.
  if (std::exchange(isInitCollider, true)) return;
  const std::pair<Vector3, Vector3> boxes[] = {{{0, 1.012f, -0.04f}, {0.42f, 0.83f, 0.22f}},
                                               {{0, 1.6f, 0}, {0.13f, 0.3f, 0.2f}}};
  for (const auto& [center, size] : boxes) {
    BoxCollider& box = Object().AddComponent<BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
  }
}

void BakeBlendShape::OnDisable() {
  if (FaceAsset) FaceAsset->ResetBones(BaseBoneMapping);
}

void BakeBlendShape::OnDestroy() {
  // The entries let go of their renderers and materials with the component.
  Renders.clear();
  ApplyAlphaAction = nullptr;
  AnimationClips.clear();
}

void BakeBlendShape::Update() {
  // These two fades have flags of their own and run ahead of the early return below, which knows
  // only about the entries' fades.
  if (IsGradientHairColor) FadeHair();
  if (IsApplyDecalAlpha && OnPutDecalMaterial) FadeDecal();
  // An avatar whose colours have settled spares the walk over its meshes.
  const float delta = Time::Delta();
  // The frame's length is part of the test because a fade's step depends on it. Comparing the bits
  // asks for exactly the same length, not a similar one.
  const uint64_t count = PropertyBlock::WatchedChanges();
  if (fades_rest_ && std::bit_cast<uint32_t>(delta) == std::bit_cast<uint32_t>(rest_delta_) &&
      count == rest_count_)
    return;
  bool rest = true;
  // With &= every entry gets its OnUpdate call; a short-circuiting && would stop updating the rest
  // after the first entry still fading.
  for (avatar::BlendShape& entry : Renders) rest &= entry.OnUpdate();
  fades_rest_ = rest;
  rest_delta_ = delta;
  // Read again after the loop, so that changes made by the entries themselves do not count as news
  // in the next frame.
  rest_count_ = PropertyBlock::WatchedChanges();
}

void BakeBlendShape::Init() {
  if (!FaceAsset) return LogSubsystem::LogError("FaceAsset组件缺失 FaceAsset == null");
  // The reset needs the old entries to clean their materials, so it comes before the list is
  // emptied.
  ResetBakeBlend();
  fades_rest_ = false;
  Renders.clear();
  for (const auto& renderer : MeshesInUse(Object())) AddEntry(*renderer);
  InitFaceBone();
}

void BakeBlendShape::ResetBakeBlend() {
  for (const avatar::BlendShape& entry : Renders) {
    // Materials may outlive this list, so decal and both hair colours are taken off before the
    // entries are forgotten.
    GameMaterialHelper::ApplyMaterialSkinDecal(entry.Mat, nullptr);
    if (entry.PartType != PartType::Hair) continue;
    for (const bool is_base_color : {true, false})
      GameMaterialHelper::ApplyMaterialHairColor(entry.Mat, is_base_color, kBlack);
  }
  if (FaceAsset) FaceAsset->ResetBones(BaseBoneMapping);
  // A fade still running would go on colouring the next avatar on this skeleton.
  IsGradientHairColor = false;
  IsApplyDecalAlpha = false;
  // A callback still waiting for its fade is dropped without being called.
  ApplyAlphaAction = nullptr;
  // Emptied so that GetAnimationClipTime asks the animator for its clips again.
  AnimationClips.clear();
}

void BakeBlendShape::AddEntry(SkinnedMeshRenderer& renderer) {
  if (!renderer.mesh)
    return LogSubsystem::LogError("CreateBlendShapeInfo Render名字为:{} 的 sharedMesh为空",
                                  renderer.Object().Name());
  fades_rest_ = false;
  // This reference holds only until the list next grows, so the entry is finished before another
  // is added.
  avatar::BlendShape& entry = Renders.emplace_back(renderer, ColorSpeed);
  const auto& shapes = renderer.mesh->blend_shapes;
  // Only the end of the name counts: shapes named "Body_Fat" and "Body_Thin" give the indices 0
  // and 1. If several names match, the last one wins.
  for (int i = 0; HasIndex(shapes, i); ++i) {
    if (shapes[i].name.ends_with(m_Fat)) entry.FatBlendIndex = i;
    if (shapes[i].name.ends_with(m_Thin)) entry.ThinBlendIndex = i;
  }
  Dress(entry);
}

// Brings one entry to the stored build, skin blend and skin colour, so a new mesh matches those
// already worn.
void BakeBlendShape::Dress(avatar::BlendShape& entry) const {
  entry.UpdateBlendShape(FatThinness);
  entry.UpdateSkinBlend(Skinness);
  entry.UpdateBaseColor(SkinColor);
}

void BakeBlendShape::InitBlendShapeInfo() {
  fades_rest_ = false;
  for (avatar::BlendShape& entry : Renders) Dress(entry);
}

void BakeBlendShape::AddAndUpdateBlendShapeInfo(Handle<SceneObject> part) {
  if (!part || !part->IsActiveSelf()) return;
  const auto renderers = MeshesInUse(*part);
  if (renderers.empty()) return;
  // Entries of a part that was just replaced go first, so that searches by type do not find the
  // old mesh ahead of the new one.
  ClearUselessPart();
  for (const auto& renderer : renderers) AddEntry(*renderer);
}

void BakeBlendShape::ClearUselessPart() {
  fades_rest_ = false;
  // A level of detail that is merely switched off keeps its entry, since SwitchOf asks its part
  // instead of the mesh's own object.
  std::erase_if(Renders, [](const avatar::BlendShape& entry) {
    return !entry.Render || !SwitchOf(*entry.Render).IsActiveInHierarchy();
  });
}

// Returns the first entry of the type, or null. The pointer leads into Renders and is invalid once
// entries are added or removed.
avatar::BlendShape* BakeBlendShape::GetBlendShapeInfo(PartType type) {
  fades_rest_ = false;
  const auto entry = std::ranges::find(Renders, type, &avatar::BlendShape::PartType);
  return entry == Renders.end() ? nullptr : &*entry;
}

void BakeBlendShape::UpdateFaceBones(int id, float value) {
  if (FaceAsset) FaceAsset->UpdateFaceBone(id, value);
}

void BakeBlendShape::UpdateFaceBones() {
  if (!FaceAsset) return;
  // All bones are reset before the asset works on the map, and written only after it has finished.
  // Features that move the same bone can thus add up within one call without building on the
  // result of the call before.
  for (auto& [name, bone] : BaseBoneMapping) bone.Reset();
  FaceAsset->UpdateFaceBone(BaseBoneMapping);
  for (const auto& [name, bone] : BaseBoneMapping) bone.Apply();
}

float BakeBlendShape::GetCurrentBonesValue(int id) const {
  return FaceAsset ? FaceAsset->GetBonesValue(id) : 0;
}

void BakeBlendShape::InitFaceBone() {
  // The asset's values have to change first, because UpdateFaceBones reads them to place the
  // bones.
  if (FaceAsset) FaceAsset->SetReplaceValue();
  UpdateFaceBones();
}

std::optional<std::string> BakeBlendShape::GetFaceAssetsData() const {
  if (!FaceAsset) return std::nullopt;
  std::string text = FaceAsset->SerializeFace();
  // Removes the separator that follows the last feature: "3:0.25_5:-1_" becomes "3:0.25_5:-1". The
  // test matters because pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

void BakeBlendShape::UpdateFatThinFactor(float fat_thinness) {
  // Compares with the stored value, so writing FatThinness directly and then passing the same
  // number here changes no mesh.
  if (std::exchange(FatThinness, fat_thinness) == fat_thinness) return;
  for (avatar::BlendShape& entry : Renders) entry.UpdateBlendShape(fat_thinness);
}

void BakeBlendShape::UpdateBaseColor(const Color& color) {
  // A colour that is nearly the present one is ignored and not stored either, so SkinColor keeps
  // its old value.
  if (Approximately(color.ToVector(), SkinColor.ToVector())) return;
  SkinColor = color;
  fades_rest_ = false;
  for (avatar::BlendShape& entry : Renders) entry.UpdateBaseColor(color);
}

avatar::BlendShape* BakeBlendShape::FirstPaintedHair() {
  for (avatar::BlendShape& entry : Renders) {
    if (entry.PartType != PartType::Hair) continue;
    if (entry.Mat) return &entry;
    LogSubsystem::LogError(kNoHairMaterial);
  }
  return nullptr;
}

void BakeBlendShape::ApplyHairColor(const Color& color, int hairArea, bool isGradient) {
  for (avatar::BlendShape& entry : Renders) {
    if (entry.PartType != PartType::Hair) continue;
    if (!entry.Mat) {
      LogSubsystem::LogError(kNoHairMaterial);
      continue;
    }
    CurrentHairArea = hairArea;
    if (isGradient) {
      // The fade starts from what the material shows now, so a new goal in the middle of a fade
      // causes no jump.
      CurrentHairColor = entry.Mat->GetColor(HairProperty(hairArea));
      DestHairColor = color;
      IsGradientHairColor = true;
    } else {
      // A running fade would overwrite the new colour in the next frame.
      IsGradientHairColor = false;
      GameMaterialHelper::ApplyMaterialHairColor(entry.Mat, hairArea == 1, color);
    }
  }
}

void BakeBlendShape::FadeHair() {
  const auto hair = std::ranges::find(Renders, PartType::Hair, &avatar::BlendShape::PartType);
  // The flag stays set while there is no hair, so the fade goes on once a hair mesh is listed.
  if (hair == Renders.end()) return;
  if (!hair->Mat) return LogSubsystem::LogError(kNoHairMaterial);
  // With ColorSpeed 5 and a frame of 0.02 s the step is 0.1: a channel going from 0 to 1 passes
  // 0.1, 0.19 and 0.271. From 0.2 s upwards the clamp makes it land on the goal instead of beyond
  // it.
  const float step = Clamp01(ColorSpeed * Time::Delta());
  const Color next = Color::FromVector(CurrentHairColor.ToVector() +
                                       (DestHairColor.ToVector() - CurrentHairColor.ToVector()) * step);
  // Close to its goal a share of the difference rounds to nothing, and the colours would never meet.
  CurrentHairColor = next == CurrentHairColor ? DestHairColor : next;
  hair->Mat->SetColor(HairProperty(CurrentHairArea), CurrentHairColor);
  // Tested after the write, so the material has received the exact goal before the fade ends.
  if (CurrentHairColor == DestHairColor) IsGradientHairColor = false;
}

void BakeBlendShape::ApplyHairColorAtColorString(const std::string& baseColorStr,
                                                 const std::string& layerColorStr) {
  avatar::BlendShape* hair = FirstPaintedHair();
  if (!hair) return;
  // Stops a fade even when both texts are empty; the hair then keeps the colour it had reached.
  IsGradientHairColor = false;
  if (!baseColorStr.empty())
    GameMaterialHelper::ApplyMaterialHairColor(hair->Mat, true,
                                               CreateRoleHelper::TryParseHtmlString(baseColorStr));
  if (!layerColorStr.empty())
    GameMaterialHelper::ApplyMaterialHairColor(hair->Mat, false,
                                               CreateRoleHelper::TryParseHtmlString(layerColorStr));
}

Color BakeBlendShape::GetCurrentHairColorAtIndex(int index) {
  const avatar::BlendShape* hair = FirstPaintedHair();
  return hair ? hair->Mat->GetColor(HairProperty(index)) : kBlack;
}

std::string BakeBlendShape::GetCurrentHairColor() {
  const avatar::BlendShape* hair = FirstPaintedHair();
  // The same two-colour form as below, so a caller can split the text without a special case for
  // missing hair.
  if (!hair) return "#000000|#000000";
  return "#" + CreateRoleHelper::ToHtmlStringRGB(hair->Mat->GetColor(HairProperty(1))) + "|#" +
         CreateRoleHelper::ToHtmlStringRGB(hair->Mat->GetColor(HairProperty(2)));
}

void BakeBlendShape::UpdateDecal(qx::PartType partType, float alpha, Ref<Texture> texture) {
  for (avatar::BlendShape& entry : Renders) {
    if (entry.PartType != partType || !entry.Mat) continue;
    GameMaterialHelper::ApplyMaterialSkinDecal(entry.Mat, texture);
    entry.Mat->SetFloat(GameShaderIDs::SkinDecalAlphaNameID, alpha);
  }
}

void BakeBlendShape::UpdateDecalAlphaByValue(Ref<Material> mat, float value) {
  if (mat) mat->SetFloat(GameShaderIDs::SkinDecalAlphaNameID, value);
}

void BakeBlendShape::ApplySkinDecalAlpha(Ref<Material> mat, bool isGradientDecal) {
  // The direct way writes 0.95 once, whereas the fade heads for 1.
  if (!isGradientDecal) return UpdateDecalAlphaByValue(std::move(mat), 0.95f);
  IsApplyDecalAlpha = true;
  OnPutDecalMaterial = std::move(mat);
  DestSkinDecalAlpha = 1;
  CurrentSkinDecalAlpha = 0;
}

// Shares its state with the fade-in, so a new call takes over from a running fade: material, goal
// and callback are replaced, and the earlier callback is not called.
void BakeBlendShape::QuitSkinDecalAlpha(Ref<Material> mat, Callback<void()> ApplyAlphaCallBack) {
  IsApplyDecalAlpha = true;
  OnPutDecalMaterial = std::move(mat);
  ApplyAlphaAction = std::move(ApplyAlphaCallBack);
  DestSkinDecalAlpha = 0;
  CurrentSkinDecalAlpha = 1;
}

void BakeBlendShape::FadeDecal() {
  // With ColorSpeed 5 and frames of 0.02 s a tenth of the distance goes each frame. A fade-out
  // falls below 0.1 after 22 frames (0.9 to the 22nd is about 0.098); a fade-in passes 0.98 after
  // 38.
  CurrentSkinDecalAlpha += (DestSkinDecalAlpha - CurrentSkinDecalAlpha) * Clamp01(Time::Delta() * ColorSpeed);
  OnPutDecalMaterial->SetFloat(GameShaderIDs::SkinDecalAlphaNameID, CurrentSkinDecalAlpha);
  // It ends short of the goal; the last value written stays.
  if ((DestSkinDecalAlpha == 0 && CurrentSkinDecalAlpha < 0.1f) ||
      (DestSkinDecalAlpha == 1 && CurrentSkinDecalAlpha > 0.98f)) {
    IsApplyDecalAlpha = false;
    // The flag and the stored callback are cleared before the call, so that the callback may start
    // another fade without having it wiped out on return.
    if (Callback<void()> done = std::exchange(ApplyAlphaAction, nullptr)) done();
  }
}

void BakeBlendShape::UpdateEyeAbout(qx::PartType partType, Ref<Texture> texture) {
  for (avatar::BlendShape& entry : Renders) {
    if (entry.PartType == partType) GameMaterialHelper::ApplyMaterialDiffuse(entry.Mat, texture);
  }
}

void BakeBlendShape::SetHeadNewMaterial(Ref<Material> mat) {
  for (avatar::BlendShape& entry : Renders) {
    // All head entries share this one material, so later changes to it show on each of them.
    if (entry.PartType == PartType::Head && entry.Render) entry.Mat = mat;
  }
  fades_rest_ = false;
}

Handle<Animator> BakeBlendShape::GetHeadAnimator() {
  const auto head = std::ranges::find(Renders, PartType::Head, &avatar::BlendShape::PartType);
  if (head == Renders.end() || !head->Render) return nullptr;
  return head->Render->Object().GetComponent<Animator>();
}

void BakeBlendShape::UpdateHeadAnimatorController(Ref<StateChart> controller) {
  const auto head = std::ranges::find(Renders, PartType::Head, &avatar::BlendShape::PartType);
  if (head == Renders.end()) return LogSubsystem::LogError("未找到头部Info");
  if (!head->Render) return LogSubsystem::LogError("获取的头部Render为空");
  // The animator is added even if no controller is given; in that case its present controller
  // stays.
  Animator& animator = head->Render->Object().GetOrAddComponent<Animator>();
  if (controller) animator.SetController(std::move(controller));
}

void BakeBlendShape::ReplaceHeadEffect(Ref<Texture> tex) {
  if (!tex) return LogSubsystem::LogError("设置头部显示区域提示: 纹理 Textrue == null");
  const auto head = std::ranges::find(Renders, PartType::Head, &avatar::BlendShape::PartType);
  if (head == Renders.end()) return;
  const Handle<Animator> animator = GetHeadAnimator();
  const Ref<Material>& material = head->Mat;
  if (!material) return;
  // Emission is switched on only where there is an animator. The keyword is tested again
  // afterwards, and without it the texture is left alone.
  if (!material->HasKeyword(HeadMeaterialKeyWrod)) {
    if (animator) {
      animator->SetEnabled(true);
      GameMaterialHelper::EnableEmission(material, true);
    }
    if (!material->HasKeyword(HeadMeaterialKeyWrod)) return;
  } else if (animator) {
    animator->SetEnabled(true);
  }
  // The texture is in place before the trigger fires, so the animation starts with the new hint.
  material->SetTexture(GameShaderIDs::EmissionMapNameID, std::move(tex));
  if (animator) animator->SetTrigger(HeadEffectNameHash);
}

void BakeBlendShape::UpdateRootAnimatorController(Ref<StateChart> controller) {
  if (!controller) return;
  // Sets the animator that PlayRoleAnimation and GetAnimationClipTime rely on. A skeleton without
  // one leaves it null, and they then play nothing.
  RootAnimator = Object().GetComponent<Animator>();
  if (RootAnimator) RootAnimator->SetController(std::move(controller));
}

void BakeBlendShape::PlayRoleAnimation(const std::string& animationName) {
  // A current state of 2 seconds gives a cross-fade of 0.02 * 2 = 0.04 seconds.
  if (!Object().IsActiveInHierarchy() || !RootAnimator || animationName.empty()) return;
  // The fade lasts that share of the state that it leaves.
  RootAnimator->CrossFade(animationName, CrossSpeed * RootAnimator->CurrentState(0).length);
}

float BakeBlendShape::GetAnimationClipTime(const std::string& animationName) {
  // The clips are fetched on first use and kept until a reset. The match is by part of the name,
  // so "run" also finds "run_fast" if that clip comes first.
  if (AnimationClips.empty() && RootAnimator && RootAnimator->Controller())
    AnimationClips = RootAnimator->Clips();
  for (const Ref<AnimationClip>& clip : AnimationClips) {
    if (clip && Contains(clip->Name(), animationName)) return clip->Length();
  }
  return -1;
}

void BakeBlendShape::UpdateCameraPoint(Handle<SceneObject> cameraPoint) {
  if (!cameraPoint) return;
  // Position and rotation are overwritten right after, so keeping the world pose matters only for
  // the object's scale.
  cameraPoint->SetParent(Object(), Keep::World);
  cameraPoint->SetLocalPosition(kZero);
  cameraPoint->SetLocalRotation(kIdentity);
}

}  // namespace qx
