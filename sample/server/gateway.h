#pragma once

#include "engine/base/function_ref.h"

namespace qx::server {

// The sample takes anyone's word for their account, so it listens nowhere else.
constexpr const char* kAddress = "127.0.0.1";

// Accepts clients and runs the game on this thread, until the process is interrupted or terminated.
// `on_listening` gets the port.
void RunGateway(uint16_t port, FunctionRef<void(int)> on_listening);

}  // namespace qx::server
