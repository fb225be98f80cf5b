#pragma once

namespace qx {

// The crowd starts the whole game, which then stays for the rest of the run, so its benchmarks come last.
void RegisterCrowdBenchmarks();

}  // namespace qx
