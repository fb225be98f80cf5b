#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_monitor_data.h"

namespace qx {

void RegisterCombat();
void RegisterInteractionMonitors();
void RegisterWorkbench();

void RegisterInteraction() {
  RegisterCombat();
  // Targets, the monitoring and its records, doors and boxes.
  RegisterInteractionMonitors();
  RegisterWorkbench();
}

}  // namespace qx
