#include "avatar/blend_shape.h"

#include "engine/base/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/game_material_helper.h"

namespace qx {

QX_ENUM(PartType, {"None", PartType::None}, {"Head", PartType::Head}, {"Eye", PartType::Eye},
        {"EyeBrow", PartType::EyeBrow}, {"EyeLash", PartType::EyeLash}, {"Upper", PartType::Upper},
        {"Lower", PartType::Lower}, {"Hair", PartType::Hair}, {"Hand", PartType::Hand},
        {"Foot", PartType::Foot});

QX_TYPE(BlendShapeInfo, Component) { type.Field("PartType", &BlendShapeInfo::PartType); }

namespace avatar {
namespace {

// Meshes are modelled near the thin end: this far along the scale neither shape is applied.
constexpr float kModelledBuild = 0.15f;
// The share of the fat shape that the fattest build shows.
constexpr float kMostFat = 0.8f;

// Bit for bit, so that a write is left out only where it would change nothing.
bool SameBits(const Color& a, const Color& b) {
  using Bits = std::array<uint32_t, 4>;
  return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

bool ShowsSkin(PartType type) {
  using enum PartType;
  return type != None && type != Eye && type != EyeBrow && type != EyeLash && type != Hair;
}

}  // namespace

BlendShape::BlendShape(SkinnedMeshRenderer& renderer, float color_speed)
    : ColorSpeed(color_speed), Mat(renderer.SharedMaterial()), Render(renderer) {
  GameMaterialHelper::ApplyMaterialSkin(Mat, true);
  GameMaterialHelper::ApplyMaterialSkinBoobTexture(Mat, GameMaterialHelper::SkinBoobTexture(), true);
  UpdatePartType();
}

void BlendShape::UpdatePartType() {
  if (!Render) return;
  if (const auto info = Render->Object().GetComponent<BlendShapeInfo>()) PartType = info->PartType;
  IsApplyBaseColor = Mat && ShowsSkin(PartType);
}

void BlendShape::UpdateBlendShape(float fat_thinness) {
  if (!Render) return;
  const float build = Clamp01((fat_thinness + 1) * 0.5f);
  if (FatBlendIndex >= 0)
    Render->SetBlendShapeWeight(FatBlendIndex, InverseLerp(kModelledBuild, 1, build) * 100 * kMostFat);
  if (ThinBlendIndex >= 0)
    Render->SetBlendShapeWeight(ThinBlendIndex, InverseLerp(kModelledBuild, 0, build) * 100);
}

void BlendShape::UpdateSkinBlend(float skinness) {
  if (Mat) Mat->SetFloat("_SkinBlend", skinness);
}

void BlendShape::UpdateBaseColor(const Color& color) {
  if (!Render || PartType == qx::PartType::Hair) return;
  DestBaseColor = color;
  if (std::exchange(BaseColorIsInit, true)) return;
  CurrentBaseColor = color;
  painted_ = nullptr;
}

void BlendShape::UpdateSkinColor(const Color& color, const Color& deep_color, float skinness) {
  if (!Mat) return;
  UpdateBaseColor(color);
  UpdateSkinDeepColor(deep_color);
  UpdateSkinBlend(skinness);
}

void BlendShape::UpdateSkinDeepColor(const Color& deep_color) {
  if (Mat) Mat->SetColor("_SkinDeepColor", deep_color);
}

bool BlendShape::OnUpdate() {
  if (!IsApplyBaseColor) return true;
  const Color painted = CurrentBaseColor;
  CurrentBaseColor = Lerp(CurrentBaseColor, DestBaseColor, ColorSpeed * Time::Delta());
  const bool settled = SameBits(CurrentBaseColor, painted);
  Material* material = static_cast<Material*>(Mat.Untyped().get());
  if (!material) {
    painted_ = nullptr;
    return settled;
  }
  // A settled fade would write the same colour every frame, to a material that still holds it unless someone
  // else has changed it since.
  if (settled && material == painted_) {
    const uint64_t count = PropertyBlock::WatchedChanges();
    if (count == painted_count_) return true;
    if (material->Stamp() == painted_stamp_) {
      // Perhaps a copy at the address of the one that was watched.
      material->Watch();
      painted_count_ = count;
      return true;
    }
  }
  GameMaterialHelper::ApplyMaterialBaseColor(Mat, CurrentBaseColor);
  material->Watch();
  painted_ = material;
  painted_stamp_ = material->Stamp();
  painted_count_ = PropertyBlock::WatchedChanges();
  return false;
}

}  // namespace avatar
}  // namespace qx
