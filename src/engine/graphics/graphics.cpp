#include "engine/graphics/graphics.h"

#include "engine/graphics/pipeline/submissions.h"

namespace qx {

DrawQuality& Graphics::Quality() {
  static DrawQuality quality;
  return quality;
}

uint64_t Graphics::PictureCount() { return 0; }

// TODO(graphics): cull and rasterise.
void Graphics::DrawFrame() { Submissions::Instance().Fresh().MarkDrawn(); }

}  // namespace qx
