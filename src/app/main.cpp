/*
 * Runs the client and gives its exit code: the host's own, 0 after the help, 2 for an exception.
 */
#include <fmt/format.h>

#include "app/host.h"
#include "engine/base/huge_pages.h"

int main(int argc, char** argv) {
  qx::RestartOnHugePages(argv);
  try {
    const std::optional<qx::Options> options = qx::ParseCommandLine(argc, argv);
    return options ? qx::RunHost(*options) : 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "qxclient: {}\n", error.what());
    return 2;
  }
}
