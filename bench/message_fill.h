#pragma once

namespace qx {

// Ours makes a host object for every piece, and where the heap places them depends on what ran before in the
// process: after the other benchmarks had left the heap in pieces, a fill took 1.0-1.5 ms in place of 0.8,
// while the floor, which makes none, ran as fast as alone. So each of these runs in a process of its own.
void RegisterMessageFillBenchmarks();

}  // namespace qx
