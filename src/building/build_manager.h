#pragma once

#include "resources/ordinal_resource_loader.h"

namespace qx {

class UnitBase;

// TODO(building): these are only the members that the local player calls.
class BuildManager {
 public:
  static BuildManager& Instance();

  // The local player's loads go through it too.
  OrdinalResourceLoader& GetResourceLoader() { return loader_; }
  void InitBuilderBehaviour(UnitBase& /*local_player*/) {
  }                // TODO(building): set the builder up, with the main camera
  void Reset() {}  // TODO(building): remove territories and pieces

 private:
  OrdinalResourceLoader loader_;
};

}  // namespace qx
