#pragma once

namespace qx {

// The crowd starts the whole game, which then stays for the rest of its process, so each of its benchmarks
// runs in a process of its own.
void RegisterCrowdBenchmarks();

}  // namespace qx
