/*
 * Checks the helper that writes textures, colours, keywords and depth state into materials and
 * looks shaders up by name. The fixture holds one material whose shader declares the avatar maps
 * and one without them. A test calls a static helper and then reads the material back, so no
 * picture has to be compared.
 */
#include "engine/graphics/material.h"
#include "render/settings/game_material_helper.h"
#include "render/settings/game_shader_ids.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using Helper = GameMaterialHelper;

class MaterialHelper : public EngineTest {
 protected:
  // A shader that has the maps that avatars use, and one that has none of them.
  Ref<Material> avatar_ = MakeAsset<Material>(MakeAsset<Shader>(R"(
    uniform sampler2D _BaseMap, _BumpMap, _SkinBoobMap;
    void main() {})"));
  Ref<Material> plain_ = MakeAsset<Material>(Shader::BuiltIn("unlit"));
  // Two textures, so that a kept one can be told from a replacement.
  Ref<Texture> picture_ = MakeAsset<Texture>(2, 2), other_ = MakeAsset<Texture>(2, 2);
};

TEST_F(MaterialHelper, TexturesGoOnlyWhereTheShaderHasThem) {
  Helper::ApplyMaterialDiffuse(plain_, picture_);
  EXPECT_FALSE(plain_->GetTexture(GameShaderIDs::MainTexID));
  Helper::ApplyMaterialDiffuse(avatar_, picture_);
  EXPECT_EQ(avatar_->GetTexture(GameShaderIDs::MainTexID), picture_);
  Helper::ApplyMaterialDiffuse(nullptr, picture_);  // Nothing to do, and no harm.

  Helper::ApplyMaterialNormalTexture(avatar_, picture_);
  EXPECT_EQ(avatar_->GetTexture(GameShaderIDs::BumpMapID), picture_);
  EXPECT_FALSE(avatar_->HasKeyword(GameShaderIDs::_NORMALMAP_OFF));
  // Taking the map away must also raise the keyword; texture and keyword have to change together
  // both ways.
  Helper::ApplyMaterialNormalTexture(avatar_, nullptr);
  EXPECT_FALSE(avatar_->GetTexture(GameShaderIDs::BumpMapID));
  EXPECT_TRUE(avatar_->HasKeyword(GameShaderIDs::_NORMALMAP_OFF));

  // With true a filled slot is kept: picture_ enters the empty one and other_ is turned away. With
  // false other_ replaces it.
  Helper::ApplyMaterialSkinBoobTexture(avatar_, picture_, true);
  Helper::ApplyMaterialSkinBoobTexture(avatar_, other_, true);
  EXPECT_EQ(avatar_->GetTexture(GameShaderIDs::SkinBoobMapID), picture_);
  Helper::ApplyMaterialSkinBoobTexture(avatar_, other_, false);
  EXPECT_EQ(avatar_->GetTexture(GameShaderIDs::SkinBoobMapID), other_);
}

TEST_F(MaterialHelper, ColoursKeywordsAndDepthPairs) {
  Helper::ApplyMaterialHairColor(avatar_, false, kBlack);
  EXPECT_TRUE(avatar_->Has(GameShaderIDs::LayerColorNameID));
  EXPECT_FALSE(avatar_->Has(GameShaderIDs::ColorID));

  Helper::ApplyMaterialFeature(avatar_, true, false, true);  // No normal map is set.
  EXPECT_TRUE(avatar_->HasKeyword(GameShaderIDs::_NORMALMAP_OFF));
  EXPECT_TRUE(avatar_->HasKeyword("_SKYREFLECTIONS_OFF"));
  EXPECT_FALSE(avatar_->HasKeyword(GameShaderIDs::_SPECULARHIGHLIGHTS_OFF));

  // The flag moves several states at once: true gives depth test 3 with neither depth writing nor
  // alpha test, false gives depth test 2 with alpha test.
  Helper::SetMaterialZWriteZTest(plain_, true);
  EXPECT_EQ(plain_->GetFloat(GameShaderIDs::ZTest), 3);
  EXPECT_EQ(plain_->GetFloat(GameShaderIDs::ZWrite), 0);
  EXPECT_FALSE(plain_->HasKeyword(GameShaderIDs::_ALPHATEST_ON));
  Helper::SetMaterialZWriteZTest(plain_, false);
  EXPECT_EQ(plain_->GetFloat(GameShaderIDs::ZTest), 2);
  EXPECT_TRUE(plain_->HasKeyword(GameShaderIDs::_ALPHATEST_ON));
}

TEST_F(MaterialHelper, ShadersAreFoundByTheGamesNamesOnce) {
  EXPECT_EQ(Helper::GetRuntimeShader("FOWRender"), Helper::GetRuntimeShader("FOWRender"));
  EXPECT_GE(Helper::GetRuntimeShader("FOWRender")->FindPass("BlurUp"), 0);
  EXPECT_TRUE(Helper::GetRuntimeShader("UI/FOWMask"));
  // Asked twice, because a failed first search must not leave something behind that the second
  // takes for a shader.
  EXPECT_FALSE(Helper::GetRuntimeShader("No/Such"));
  EXPECT_FALSE(Helper::GetRuntimeShader("No/Such"));
  EXPECT_EQ(Helper::GetShaderName(Shader::BuiltIn("unlit")), "unlit");
}

}  // namespace
}  // namespace qx
