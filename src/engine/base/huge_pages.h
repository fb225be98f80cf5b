#pragma once

namespace qx {

// A frame reads scene objects, components and unit records from all over a heap of some hundreds of
// megabytes, and on small pages many of those reads also wait for the processor to walk the page tables. The
// C library backs its heap with huge pages when it is told so at start-up, through the environment: this
// starts the program again, in the same process, with that setting, unless the library's settings have been
// chosen already. Call it first thing in main, before any thread starts. If the program cannot be started
// again it goes on as it is.
void RestartOnHugePages(char** argv);

}  // namespace qx
