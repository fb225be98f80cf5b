#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace qx {

// Whether this process was started by RunInOwnProcess, to run one benchmark alone.
bool IsOwnProcess();
// Takes the flag that marks such a process out of the command line. Call before benchmark::Initialize.
void TakeOwnProcessFlag(int& argc, char** argv);

// Runs the benchmark `name`, registered with the same settings in the process of its own, in a new process of
// this program, and reports its time per iteration and its counters as this one's. Registered with
// UseManualTime() and the iterations of the other. For benchmarks that start the whole game, which stays for
// the rest of its process: run in this one, each would leave its world to every benchmark after it.
void RunInOwnProcess(benchmark::State& state, const std::string& name);

}  // namespace qx
