#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/color.h"

namespace qx {

class Material;
class Shader;
class Texture;

// Shaders that content keeps in a build because code looks them up by name. Nothing reads the list.
class ShaderIncludes : public DataAsset {
 public:
  std::vector<Ref<Shader>> Shaders;
};

// Small edits of materials that characters, avatars and instances repeat. A missing material does nothing.
// Main thread only.
struct GameMaterialHelper {
  // The default skin cap; loaded again whenever it has been unloaded. Missing if the content has none.
  static const Ref<Texture>& SkinBoobTexture();

  // The engine's lighting has no emission of its own to switch, so only the keyword changes.
  static void EnableEmission(const Ref<Material>& material, bool enable);
  static const std::string& GetShaderName(const Ref<Shader>& shader);
  // By name, looked up once: a name that finds none keeps finding none.
  static Ref<Shader> GetRuntimeShader(std::string_view shader_name);

  // For the colour pass, with or without a depth pass before it. The second also moves the cut-out there.
  static void SetMaterialZTest(const Ref<Material>& material, bool depth_prepass);
  static void SetMaterialZWriteZTest(const Ref<Material>& material, bool depth_prepass);
  static void ShaderKeyword(std::string_view key, bool enable);
  static void ShaderKeyword(const Ref<Material>& material, std::string_view key, bool enable);

  // Those that name a texture change only a material whose shader has it.
  static void ApplyMaterialDiffuse(const Ref<Material>& material, const Ref<Texture>& diffuse);
  static void ApplyMaterialNormalTexture(const Ref<Material>& material, const Ref<Texture>& normal_texture);
  static void ApplyMaterialMetalicAOSmoothTexture(const Ref<Material>& material, const Ref<Texture>& texture,
                                                  float smoothness, float ao_scale);
  static void ApplyMaterialFeature(const Ref<Material>& material, bool normal, bool glossy_reflection,
                                   bool spacular_highlight);
  static void ApplyMaterialWetness(const Ref<Material>& material, bool wetness);
  static void ApplyMaterialSkin(const Ref<Material>& material, bool fast_skin);
  static void ApplyMaterialSkinBoobTexture(const Ref<Material>& material, const Ref<Texture>& texture,
                                           bool keep_existing);
  static void ApplyMaterialBaseColor(const Ref<Material>& material, const Color& color);
  static void ApplyMaterialHairColor(const Ref<Material>& material, bool is_base_color, const Color& color);
  static void ApplyMaterialSkinDecal(const Ref<Material>& material, const Ref<Texture>& texture);

  // Whether the material's shader reads that property.
  static bool HasProperty(const Material& material, std::string_view name);
};

// The order in which vegetation and terrain are drawn: trees, grass and objects first, so that their depth
// spares the terrain the pixels that they cover.
struct GameShaderRenderQueue {
  static constexpr int RQ_Terrain_Tree = 1800, RQ_Terrain_Grass = 1900, RQ_Terrain_Object = 2000;
  static constexpr int RQ_Terrain_Before = 2090, RQ_Terrain = 2100, RQ_Terrain_After = 2300;
};

}  // namespace qx
