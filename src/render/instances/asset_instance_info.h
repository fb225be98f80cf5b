#pragma once

#include "engine/scene/component.h"

namespace qx {

enum class ActionType { Action_None, Action_Pick, Action_Broken, Action_Gather };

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
