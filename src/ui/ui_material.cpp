/*
 * Clones the graphic's material unless the graphic already wears `own`, so repeated calls copy
 * once and a replaced material is copied afresh.
 */
#include "ui/ui_material.h"

#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/material.h"

namespace qx {

Material* OwnMaterial(const Handle<UiGraphic>& graphic, Ref<Material>& own) {
  if (!graphic || !graphic->material) return nullptr;
  if (graphic->material != own) {
    own = graphic->material->Clone();
    graphic->material = own;
  }
  return own.Get();
}

}  // namespace qx
