#pragma once

namespace qx {

// The meadow uses the sample's vegetation resources when another benchmark in the process has loaded them,
// and a set of its own otherwise, and fills twenty times as many tufts with its own: so each of these runs in
// a process of its own, where it always fills the same meadow.
void RegisterInstanceFillBenchmarks();

}  // namespace qx
