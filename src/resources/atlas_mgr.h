#pragma once

#include "engine/scene/component.h"
#include "resources/resource_types.h"

namespace qx {

// While it is enabled, loads the atlases that sprites ask for.
class AtlasMgr : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qx
