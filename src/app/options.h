#pragma once

#include <optional>
#include <string>

namespace qx {

// What the command line asks of the host. The rest of it becomes device settings.
struct Options {
  std::optional<double> step_milliseconds;
  std::optional<int> frames;
  std::string input_file, screenshot_file;
};

// None if only help was asked for. Throws on a bad option.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv);

}  // namespace qx
