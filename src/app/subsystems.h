#pragma once

namespace qx {

// Once, before the first frame.
void RegisterSubsystems();

}  // namespace qx
