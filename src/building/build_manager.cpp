#include "building/build_manager.h"

namespace qx {

BuildManager& BuildManager::Instance() {
  static BuildManager& manager = *new BuildManager;
  return manager;
}

}  // namespace qx
