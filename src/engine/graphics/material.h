#pragma once

#include "engine/graphics/shader.h"

namespace qx {

class AssetFile;

// The two properties that all built-in shaders have.
constexpr PropertyId kColorProperty = "_Color", kTextureProperty = "_MainTex";

// A shader with values for it. It starts with the shader's defaults.
class Material : public Asset, public ShaderInputs {
 public:
  explicit Material(Ref<Shader> from);

  // White and lit, for what has no material.
  static const Ref<Material>& Default();
  static Ref<Asset> Load(AssetFile& file);

  Ref<Material> Clone() const;
  int Queue() const { return queue >= 0 || !shader ? queue : shader->queue; }
  bool HasPass(std::string_view name) const { return shader && shader->FindPass(name) >= 0; }
  bool HasPass(int pass) const { return shader && HasIndex(shader->passes, pass); }

  Ref<Shader> shader;
  int queue = -1;  // Below 0 it is the shader's.
};

}  // namespace qx
