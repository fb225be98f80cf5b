#pragma once

#include "engine/canvas/sprite.h"
#include "engine/scene/component.h"

namespace qx {

// While it is enabled, loads the atlases that sprites ask for.
class AtlasMgr : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReqAtlas(const std::string& tag, SpriteAtlas::Answer answer);
};

}  // namespace qx
