#pragma once

#include "engine/assets/asset.h"
#include "engine/base/handle.h"

namespace qx {

class Material;
class UiGraphic;

// Gives a graphic a copy of its material, kept in `own`, so that what one widget sets on it does not reach
// the others that share the template's. Null without a graphic or a material.
Material* OwnMaterial(const Handle<UiGraphic>& graphic, Ref<Material>& own);

}  // namespace qx
