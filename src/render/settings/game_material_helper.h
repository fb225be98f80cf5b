#pragma once

#include "engine/assets/asset.h"
#include "engine/math/color.h"

namespace qx {

class Material;
class Texture;

// The game's names for shader inputs. A missing material does nothing.
// TODO(render): these are only the members that avatars use.
struct GameMaterialHelper {
  static void ApplyMaterialBaseColor(const Ref<Material>& material, const Color& color);
  static void ApplyMaterialHairColor(const Ref<Material>& material, bool is_base_color, const Color& color);
  static void ApplyMaterialSkin(const Ref<Material>& material, bool fast_skin);
  static void ApplyMaterialSkinDecal(const Ref<Material>& material, const Ref<Texture>& texture);
  static void ApplyMaterialSkinBoobTexture(const Ref<Material>& material, const Ref<Texture>& texture,
                                           bool keep_existing);
  // For the colour pass, with or without a depth pass before it. The second also moves the cut-out there.
  static void SetMaterialZTest(const Ref<Material>& material, bool depth_prepass);
  static void SetMaterialZWriteZTest(const Ref<Material>& material, bool depth_prepass);
  // The default skin cap. Missing if the built-in content has none.
  static const Ref<Texture>& SkinBoobTexture();
};

}  // namespace qx
