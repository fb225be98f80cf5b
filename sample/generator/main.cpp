/*
 * Runs the registered generator functions concurrently, each with its own Output on the folder
 * given as the only argument. Generator objects register themselves during static initialisation,
 * before main starts the work.
 */
#include <fmt/format.h>

#include <future>

#include "sample/generator/generator.h"

namespace qx::sample {
namespace {

// A local static is built on first use, whichever source file registers first.
std::vector<void (*)(const Output&)>& Generators() {
  static std::vector<void (*)(const Output&)> generators;
  return generators;
}

void GenerateAll(const Path& folder) {
  std::filesystem::create_directories(folder);
  std::vector<std::future<void>> running;
  for (const auto generate : Generators())
    running.push_back(std::async(std::launch::async, generate, Output(folder)));
  // get() rethrows what a generator threw, which brings it to main's handler.
  for (std::future<void>& one : running) one.get();
}

}  // namespace

Generator::Generator(void (*generate)(const Output&)) { Generators().push_back(generate); }

}  // namespace qx::sample

int main(int argc, char** argv) {
  try {
    if (argc != 2) throw std::invalid_argument("name the folder to write");
    qx::sample::GenerateAll(argv[1]);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "qxgenerate: {}\n", error.what());
    return 2;
  }
}
