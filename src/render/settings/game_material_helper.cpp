#include "render/settings/game_material_helper.h"

#include "engine/assets/catalogue.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "render/settings/game_shader_ids.h"

namespace qx {
namespace {

constexpr PropertyId kBaseColor = "_BaseColor", kLayerColor = "_LayerColor", kSkinCap = "_SkinBoobMap";

}  // namespace

void GameMaterialHelper::ApplyMaterialBaseColor(const Ref<Material>& material, const Color& color) {
  if (material) material->SetColor(kBaseColor, color);
}

void GameMaterialHelper::ApplyMaterialHairColor(const Ref<Material>& material, bool is_base_color,
                                                const Color& color) {
  if (material) material->SetColor(is_base_color ? kBaseColor : kLayerColor, color);
}

void GameMaterialHelper::ApplyMaterialSkin(const Ref<Material>& material, bool fast_skin) {
  if (material) material->SetKeyword("_FAST_SKIN", fast_skin);
}

void GameMaterialHelper::ApplyMaterialSkinDecal(const Ref<Material>& material, const Ref<Texture>& texture) {
  if (material) material->SetTexture("_SkinDecalMap", texture);
}

void GameMaterialHelper::ApplyMaterialSkinBoobTexture(const Ref<Material>& material,
                                                      const Ref<Texture>& texture, bool keep_existing) {
  if (material && texture && !(keep_existing && material->GetTexture(kSkinCap)))
    material->SetTexture(kSkinCap, texture);
}

void GameMaterialHelper::SetMaterialZTest(const Ref<Material>& material, bool depth_prepass) {
  if (material)
    material->SetInt(GameShaderIDs::ZTest,
                     static_cast<int>(depth_prepass ? DepthTest::Equal : DepthTest::Less));
}

void GameMaterialHelper::SetMaterialZWriteZTest(const Ref<Material>& material, bool depth_prepass) {
  if (!material) return;
  material->SetKeyword(GameShaderIDs::_ALPHATEST_ON, !depth_prepass);
  material->SetInt(GameShaderIDs::ZWrite, !depth_prepass);
  SetMaterialZTest(material, depth_prepass);
}

const Ref<Texture>& GameMaterialHelper::SkinBoobTexture() {
  static const auto& texture = *new Ref<Texture>(
      Catalogue::LoadBuiltInSync("Common/SkinCaps/defaultcaps", TypeOf<Texture>())->Result<Texture>());
  return texture;
}

}  // namespace qx
