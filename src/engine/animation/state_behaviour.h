#pragma once

#include "engine/assets/asset.h"
#include "engine/base/text.h"

namespace qx {

class Animator;

// What one layer of an animator is playing.
struct StateInfo {
  // By the state's own name, or by "Layer.State".
  bool IsName(std::string_view name) const {
    return NameHash(name) == name_hash || NameHash(name) == full_path_hash;
  }

  int32_t full_path_hash = 0, name_hash = 0, tag_hash = 0;
  float normalized_time = 0;  // In loops, and never wrapped.
  float length = 0;           // Seconds for one loop at its speed.
  float speed = 1, speed_multiplier = 1;
  bool loops = false;
};

// Code attached to a state. One instance serves every animator that shares the controller, so whatever it
// remembers between calls it keeps by animator.
class StateBehaviour : public DataAsset {
 public:
  virtual void OnStateEnter(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace qx
