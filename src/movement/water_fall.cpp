/*
 * Passes a trigger's enter and exit on to the mover of the unit that owns the collider. Colliders
 * without a unit, or whose unit has no CommonMoveController, are ignored.
 */
#include "movement/water_fall.h"

#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "movement/common/common_move_controller.h"
#include "units/visual/unit_maps.h"

namespace qx {
namespace {

CommonMoveController* MoverOf(Collider& collider) {
  UnitBase* unit = UnitColliderMap::Instance().GetUnitByCollder(collider);
  return unit ? unit->GetController<CommonMoveController>() : nullptr;
}

}  // namespace

using WaterFallType = WaterFall::WaterFallType;

QX_ENUM(WaterFallType, {"Top", WaterFallType::Top}, {"Middle", WaterFallType::Middle},
        {"Bottom", WaterFallType::Bottom});
QX_TYPE(WaterFall, Component) { type.Field("FallType", &WaterFall::FallType); }

void WaterFall::OnTriggerEnter(Collider& other) {
  if (CommonMoveController* mover = MoverOf(other)) mover->SetWaterFall(this, FallType);
}

void WaterFall::OnTriggerExit(Collider& other) {
  // The null says that the unit has left, and FallType still says which part it left.
  if (CommonMoveController* mover = MoverOf(other)) mover->SetWaterFall(nullptr, FallType);
}

}  // namespace qx
