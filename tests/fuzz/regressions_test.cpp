#include <gtest/gtest.h>

#include "tests/fuzz/doors.h"
#include "tests/support/allocations.h"
#include "tests/support/folders.h"

namespace qx::fuzz {
namespace {

// Each door takes its seeds, and the inputs that once broke it, without a fault. Those inputs also may not
// ask for much more memory at once than they are long: a size or a count in them once did.
class Door : public ::testing::TestWithParam<fuzz::Door> {};

TEST_P(Door, TakesItsSeedsAndPastFindings) {
  const auto [name, enter] = GetParam();
  enter({});  // Sets the client up.
  for (const char* kind : {"corpus", "regressions"}) {
    const Path folder = SourceFolder() / "tests/fuzz" / kind / name;
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      SCOPED_TRACE(file.path().string());
      const Bytes input = ReadFile(file.path());
      const uint64_t largest = LargestAllocationIn([&] { EXPECT_NO_THROW(enter(input)); });
      if (kind == std::string_view("regressions")) {
        EXPECT_LE(largest, 16 * input.size() + (256 << 10));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzzing, Door, ::testing::ValuesIn(kDoors),
                         [](const auto& door) { return std::string(door.param.name); });

}  // namespace
}  // namespace qx::fuzz
