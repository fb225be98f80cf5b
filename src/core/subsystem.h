#pragma once

#include <string>

#include "engine/base/handle.h"

namespace qx {

class GameManager;

// A service that the game manager owns and drives, in order of registration.
class ISubsystem : public Tracked {
 public:
  virtual void Init() {}
  virtual void Exit() {}
  virtual void Clear() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDrawGizmos() {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationQuit() {}

  std::string SystemName;
  GameManager* Manager = nullptr;
};

}  // namespace qx
