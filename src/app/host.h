#pragma once

#include "app/options.h"

namespace qx {

// Stands where the phone would: opens the window, enters the first scene and runs frames until the client
// quits. Gives the exit code.
int RunHost(const Options& options);

}  // namespace qx
