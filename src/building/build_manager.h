#pragma once

#include "resources/ordinal_resource_loader.h"

namespace qx {

class UnitBase;

// TODO(building): these are only the members that the local player and the world's entrance call.
class BuildManager {
 public:
  static BuildManager& Instance();

  // The local player's loads go through it too.
  OrdinalResourceLoader& GetResourceLoader() { return loader_; }
  void InitBuilderBehaviour(UnitBase& /*local_player*/) {
  }                // TODO(building): set the builder up, with the main camera
  void Reset() {}  // TODO(building): remove territories and pieces
  // When the world is left: the building state goes, and so do the loads queued on its loader.
  // TODO(building): also the piece templates, the builder's object and the sockets' colliders.
  void Destroy();

 private:
  OrdinalResourceLoader loader_;
};

}  // namespace qx
