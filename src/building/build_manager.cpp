#include "building/build_manager.h"

namespace qx {

BuildManager& BuildManager::Instance() {
  static BuildManager& manager = *new BuildManager;
  return manager;
}

void BuildManager::Destroy() {
  Reset();
  loader_.Clear();
}

}  // namespace qx
