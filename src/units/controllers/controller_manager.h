#pragma once

#include "units/controllers/controller_base.h"

namespace qx {

class ControllerManager {
 public:
  // Pooled and initialised. Null for a type that has no class.
  static std::shared_ptr<ControllerBase> CreateController(ControllerType type, UnitBase* owner);
  static void RecycleController(std::shared_ptr<ControllerBase> controller);

  static const std::type_info* GetControllerClassTypeByCtrlType(ControllerType type);
  static ControllerType GetControllerTypeByClassType(const std::type_info& type);
};

}  // namespace qx
