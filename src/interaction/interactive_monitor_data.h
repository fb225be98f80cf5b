#pragma once

namespace qx {

// One interaction target, as the monitoring reports it.
// TODO(interaction): its type, guids, scene object and piece data, and the LuaInteractiveMonitor facade.
struct InteractiveMonitorData {};

}  // namespace qx
