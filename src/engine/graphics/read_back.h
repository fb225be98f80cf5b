#pragma once

#include "engine/base/operation.h"
#include "engine/graphics/texture.h"

namespace qx {

// A render texture's present pixels, fetched without holding the frame up. It is done in a later frame. A
// one-channel target arrives in the red channel.
class ReadBack : public Operation {
 public:
  static std::shared_ptr<ReadBack> Request(const RenderTexture& source);

  const Image& Result() const { return image_; }

 private:
  Image image_;
};

}  // namespace qx
