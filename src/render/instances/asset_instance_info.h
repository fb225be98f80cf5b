#pragma once

#include "engine/scene/component.h"
#include "render/instances/asset_types.h"

namespace qx {

// On one of the massed instances, once it has become an object of its own.
// TODO(render): these are only the fields that hit reports read.
class AssetInstanceInfo : public Component {
 public:
  uint64_t Id = 0;  // The client object id.
  int ItemId = 0;
  int Type = 0;
  uint16_t Hash = 0;
  ActionType Action = ActionType::Action_None;
};

}  // namespace qx
