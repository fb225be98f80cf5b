#pragma once

#include "engine/base/bytes.h"
#include "engine/scene/component.h"

namespace qx {

// The feedback form's row of pictures.
// TODO(picture-picker): the slots, and choosing and deleting pictures; nothing fills `pictures` yet
class SelectImageProxy : public Component {
 public:
  // The files of the chosen pictures, in order.
  const std::vector<Bytes>& GetAllTextureData() const { return pictures; }

  std::vector<Bytes> pictures;
};

}  // namespace qx
