/*
 * Ties each controller slot to its concrete class through one constant table, and moves
 * controllers out of and back into the pool. Creation finds the row by slot, takes an object from
 * that class's pool and runs Init on it. The two type lookups read the same table, one in each
 * direction.
 */
#include "units/controllers/controller_manager.h"

#include "animation/anim_controller.h"
#include "movement/climb/climb_controller.h"
#include "movement/common/common_move_controller.h"
#include "movement/target/target_move_controller.h"
#include "units/controllers/charactor_player_controller.h"
#include "units/recycling.h"
#include "units/sync/aim_sync.h"
#include "units/sync/pose_sync.h"
#include "units/sync/unit_sync_controller.h"

namespace qx {
namespace {

struct ControllerClass {
  ControllerType slot;
  const std::type_info* type;
  std::shared_ptr<ControllerBase> (*take_from_pool)();
};

// The lambda captures nothing, so it converts to a plain function pointer. That lets rows for
// different classes share one type in a constexpr table.
template <class T>
constexpr ControllerClass kClass{T::kType, &typeid(T), []() -> std::shared_ptr<ControllerBase> {
                                   return GameUtil::GetValidPoolObject<T>();
                                 }};

constexpr ControllerClass kClasses[] = {
    kClass<CharactorPlayerController>,
    kClass<CommonMoveController>,
    kClass<TargetMoveController>,
    kClass<ClimbController>,
    kClass<SyncPoseController>,
    kClass<SyncAimController>,
    kClass<AnimController>,
    kClass<UnitSyncController>,
};

const ControllerClass* ClassOf(ControllerType slot) {
  const auto* found = std::ranges::find(kClasses, slot, &ControllerClass::slot);
  return found == std::end(kClasses) ? nullptr : found;
}

}  // namespace

std::shared_ptr<ControllerBase> ControllerManager::CreateController(ControllerType type, UnitBase* owner) {
  const ControllerClass* found = ClassOf(type);
  if (!found) return nullptr;
  std::shared_ptr<ControllerBase> controller = found->take_from_pool();
  // A pooled controller may have served another unit, so it gets its new owner before the caller
  // sees it.
  controller->Init(owner);
  return controller;
}

void ControllerManager::RecycleController(std::shared_ptr<ControllerBase> controller) {
  if (controller) controller->OnRecycle();
  Recycle(controller);
}

const std::type_info* ControllerManager::GetControllerClassTypeByCtrlType(ControllerType type) {
  const ControllerClass* found = ClassOf(type);
  return found ? found->type : nullptr;
}

ControllerType ControllerManager::GetControllerTypeByClassType(const std::type_info& type) {
  for (const ControllerClass& candidate : kClasses) {
    // Compares type_info by value, because one type need not have one address. The match is exact:
    // a class derived from a listed one yields CT_InValid.
    if (*candidate.type == type) return candidate.slot;
  }
  return ControllerType::CT_InValid;
}

}  // namespace qx
