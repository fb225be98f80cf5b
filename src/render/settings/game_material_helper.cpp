/*
 * Edits materials by switching shader keywords and setting properties, and finds shaders by name.
 * Each material edit tests its material first and has no effect when there is none. Shader
 * lookups, shader names and one texture go through a shared cache that lives as long as the
 * process. Some texture edits first ask HasProperty whether the shader knows the name. Two methods
 * write the normal map keyword, so the order in which they are called decides its final state.
 */
#include "render/settings/game_material_helper.h"

#include "engine/assets/catalogue.h"
#include "engine/graphics/material.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "render/settings/game_shader_ids.h"

namespace qx {

QX_TYPE(ShaderIncludes, DataAsset) { type.Field("Shaders", &ShaderIncludes::Shaders); }
namespace {

constexpr const char* kSkinCapPath = "Common/SkinCaps/defaultcaps";

// The game's names for the shaders that the engine has built in.
constexpr std::pair<std::string_view, std::string_view> kBuiltInNames[] = {
    {"FOWRender", "fow_render"},
    {"UI/FOWMask", "fow_mask"},
    {"QXGame/GameLit", "lit"},
};

struct Caches {
  std::unordered_map<std::string, Ref<Shader>> shaders;  // Misses too.
  std::unordered_map<const Shader*, std::string> names;
  Ref<Texture> skin_cap;
};
// Allocated once and never deleted, so no static destructor releases the cached references while
// the program shuts down.
Caches& caches = *new Caches;

// The cast is needed because std::isalnum is undefined for a negative char, which a non-ASCII byte
// can be.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

Ref<Shader> FindShader(std::string_view name) {
  for (const auto& [game_name, file] : kBuiltInNames) {
    if (game_name == name) return Shader::BuiltIn(file);
  }
  return Shader::BuiltIn(name);
}

}  // namespace

const Ref<Texture>& GameMaterialHelper::SkinBoobTexture() {
  // A load that yields nothing leaves the cache empty, so the next call loads again,
  // synchronously.
  if (!caches.skin_cap)
    caches.skin_cap = Catalogue::LoadBuiltInSync(kSkinCapPath, TypeOf<Texture>())->Result<Texture>();
  return caches.skin_cap;
}

void GameMaterialHelper::EnableEmission(const Ref<Material>& material, bool enable) {
  if (material) material->SetKeyword("_EMISSION", enable);
}

const std::string& GameMaterialHelper::GetShaderName(const Ref<Shader>& shader) {
  static const std::string kNone;
  if (!shader) return kNone;
  // Finds or inserts in one step, and Name() is asked only on insertion. The returned reference
  // survives later insertions, since rehashing an unordered_map does not move its elements.
  const auto [entry, added] = caches.names.try_emplace(&*shader);
  if (added) entry->second = shader->Name();
  return entry->second;
}

Ref<Shader> GameMaterialHelper::GetRuntimeShader(std::string_view shader_name) {
  const auto [entry, added] = caches.shaders.try_emplace(std::string(shader_name));
  // An empty result stays in the map as an entry, so added is false the next time and the search
  // is not repeated.
  if (added) entry->second = FindShader(shader_name);
  return entry->second;
}

// After a depth pass the nearest depth is already stored, so Equal shades just the surface that
// wrote it; Less would reject that surface, its depth being the same.
void GameMaterialHelper::SetMaterialZTest(const Ref<Material>& material, bool depth_prepass) {
  if (material)
    material->SetInt(GameShaderIDs::ZTest,
                     static_cast<int>(depth_prepass ? DepthTest::Equal : DepthTest::Less));
}

void GameMaterialHelper::SetMaterialZWriteZTest(const Ref<Material>& material, bool depth_prepass) {
  if (!material) return;
  // With a depth pass the keyword is off, depth writes are 0 and the test is Equal; without one
  // the keyword is on, writes are 1 and the test is Less.
  material->SetKeyword(GameShaderIDs::_ALPHATEST_ON, !depth_prepass);
  material->SetInt(GameShaderIDs::ZWrite, !depth_prepass);
  SetMaterialZTest(material, depth_prepass);
}

void GameMaterialHelper::ShaderKeyword(std::string_view key, bool enable) {
  ShaderGlobals().SetKeyword(key, enable);
}

void GameMaterialHelper::ShaderKeyword(const Ref<Material>& material, std::string_view key, bool enable) {
  if (material) material->SetKeyword(key, enable);
}

void GameMaterialHelper::ApplyMaterialDiffuse(const Ref<Material>& material, const Ref<Texture>& diffuse) {
  if (material && diffuse && HasProperty(*material, "_BaseMap"))
    material->SetTexture(GameShaderIDs::MainTexID, diffuse);
}

void GameMaterialHelper::ApplyMaterialNormalTexture(const Ref<Material>& material,
                                                    const Ref<Texture>& normal_texture) {
  if (!material) return;
  if (HasProperty(*material, "_BumpMap")) material->SetTexture(GameShaderIDs::BumpMapID, normal_texture);
  // The keyword is negative: a missing texture turns it on, even when the shader has no _BumpMap.
  material->SetKeyword(GameShaderIDs::_NORMALMAP_OFF, !normal_texture);
}

void GameMaterialHelper::ApplyMaterialMetalicAOSmoothTexture(const Ref<Material>& material,
                                                             const Ref<Texture>& texture, float smoothness,
                                                             float ao_scale) {
  if (!material || !texture) return;
  material->SetTexture(GameShaderIDs::MetallicGlossMapID, texture);
  material->SetFloat(GameShaderIDs::GlossinessID, smoothness);
  material->SetFloat(GameShaderIDs::OcclusionStrengthID, ao_scale);
}

void GameMaterialHelper::ApplyMaterialFeature(const Ref<Material>& material, bool normal,
                                              bool glossy_reflection, bool spacular_highlight) {
  if (!material) return;
  // Reads the bump map back, so set the texture first: normal = true with no map still turns the
  // keyword on. A later ApplyMaterialNormalTexture overwrites the effect of normal = false.
  material->SetKeyword(GameShaderIDs::_NORMALMAP_OFF,
                       !normal || !material->GetTexture(GameShaderIDs::BumpMapID));
  material->SetKeyword("_SKYREFLECTIONS_OFF", !glossy_reflection);
  material->SetKeyword(GameShaderIDs::_SPECULARHIGHLIGHTS_OFF, !spacular_highlight);
}

void GameMaterialHelper::ApplyMaterialWetness(const Ref<Material>& material, bool wetness) {
  if (material) material->SetKeyword("_WEATHER_WETNESS", wetness);
}

void GameMaterialHelper::ApplyMaterialSkin(const Ref<Material>& material, bool fast_skin) {
  if (material) material->SetKeyword("_FAST_SKIN", fast_skin);
}

void GameMaterialHelper::ApplyMaterialSkinBoobTexture(const Ref<Material>& material,
                                                      const Ref<Texture>& texture, bool keep_existing) {
  if (!material || !texture || !HasProperty(*material, "_SkinBoobMap")) return;
  // With keep_existing, a texture that is already there wins and the new one only fills a gap.
  if (!(keep_existing && material->GetTexture(GameShaderIDs::SkinBoobMapID)))
    material->SetTexture(GameShaderIDs::SkinBoobMapID, texture);
}

void GameMaterialHelper::ApplyMaterialBaseColor(const Ref<Material>& material, const Color& color) {
  if (material) material->SetColor(GameShaderIDs::ColorID, color);
}

void GameMaterialHelper::ApplyMaterialHairColor(const Ref<Material>& material, bool is_base_color,
                                                const Color& color) {
  if (material)
    material->SetColor(is_base_color ? GameShaderIDs::ColorID : GameShaderIDs::LayerColorNameID, color);
}

void GameMaterialHelper::ApplyMaterialSkinDecal(const Ref<Material>& material, const Ref<Texture>& texture) {
  if (material) material->SetTexture(GameShaderIDs::SkinDecalMapNameID, texture);
}

bool GameMaterialHelper::HasProperty(const Material& material, std::string_view name) {
  if (material.Has(name)) return true;
  if (!material.shader) return false;
  // A uniform that the shader declares, as a whole word.
  const std::string_view source = material.shader->source;
  // For example, _BaseMap inside _BaseMap_ST is refused because an underscore follows it, and the
  // search resumes one character on. The bounds are tested before the neighbours are read, so a
  // match at either end of the source stays in range.
  for (size_t at = source.find(name); at != source.npos; at = source.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !IsWordCharacter(source[at - 1])) &&
        (end == source.size() || !IsWordCharacter(source[end])))
      return true;
  }
  return false;
}

}  // namespace qx
