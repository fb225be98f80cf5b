#include "engine/animation/clip_loader.h"

namespace qx {

void RegisterClipLoaders() {
  // TODO(graphics): read animations through the model loader.
}

}  // namespace qx
