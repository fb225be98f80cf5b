#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "engine/base/log.h"
#include "engine/lua/state.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene.h"
#include "tests/support/folders.h"

namespace qx {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A headless client with every subsystem registered and nothing started: an empty scene, a fresh data folder
// and the sample's content. An error in the log that the test does not take fails it.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  static constexpr double kFrame = 0.02;
  static void Step(int frames = 1, double seconds = kFrame);
  // For what other threads do. Game time stands still between the frames if `seconds` is 0. False if it takes
  // absurdly long in real time.
  [[nodiscard]] static bool StepUntil(const std::function<bool()>& condition, double seconds = kFrame);

  // Packs these files (by path within the content; Lua files are scripts) as the built-in content, in place
  // of the sample's. Call it before the first load.
  using Files = std::map<std::string, std::string>;
  void UseContent(const Files& files);
  // Lays a main.lua that does nothing over the sample's scripts, for tests in which the game starts by
  // itself: the sample's would sign in, sign out and switch scenes under them.
  void QuietScripts();
  // Packs them into a folder of that name, signed by the same publisher.
  Path PackContent(const Files& files, const std::string& name);

  // The errors and exceptions logged since the last call.
  std::vector<std::string> TakeErrors();
  bool WasLogged(std::string_view part) const;

  // A state of the test's own, with all bindings. Runs `code` and gives its first result.
  lua::Value RunScript(std::string_view code) { return Scripts().Run(code); }
  lua::State& Scripts();

  TemporaryFolder folder_;

 private:
  std::shared_ptr<std::vector<LogEntry>> log_ = std::make_shared<std::vector<LogEntry>>();
  size_t errors_taken_ = 0;
  std::optional<lua::State> scripts_;
};

// The text of the error that `work` throws; empty if it throws none.
std::string ErrorOf(const std::function<void()>& work);

// EXPECT_THAT(position, IsNear(Vector3(1, 2, 3)))
MATCHER_P2(IsNear, expected, tolerance, fmt::format("is within {} of {}", tolerance, expected)) {
  return Distance(arg, expected) <= tolerance;
}
template <int N>
auto IsNear(const VectorN<N>& expected) {
  return IsNear(expected, 1e-3f);
}

}  // namespace qx

namespace glm {
template <int N>
void PrintTo(const qx::VectorN<N>& vector, std::ostream* out) {
  *out << fmt::format("{}", vector);
}
}  // namespace glm
