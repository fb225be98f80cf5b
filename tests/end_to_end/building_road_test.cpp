// A player builds on the island with the sample's keys: the preview goes down where he looks, the server
// founds his territory with it and tells him so, and the piece that he marks for removal goes again.
#include "engine/base/text.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// G takes up a foundation and F places it; G three times more (a wall, a territory stone) puts building away;
// R marks the piece under the aim, which is the one just placed, and F asks for its removal. The shelter by
// the landing place holds the player's first four ids.
constexpr std::string_view kBuild = R"(wait 1500
press G
wait 1000
press F
until The server keeps piece 5
press G
wait 300
press G
wait 300
press G
wait 300
press R
wait 1000
press F
wait 1500
quit
)";

TEST(BuildingRoad, APlayerPlacesAFoundationThatTheServerKeepsAndRemovesItAgain) {
  TemporaryFolder folder;
  SampleServer server;
  WriteFile(folder / "input", ToTheIsland(": Patch 1") + std::string(kBuild));
  Process client("qxclient", {"--headless", "--step", "33", "--launcher", server.Launcher(), "--data",
                              folder / "data", "--set", "account=ada", "--input", folder / "input"});
  ASSERT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_TRUE(
      SaysInTurn(client, {"Building with piece 1", "The server keeps piece 5", "Asked to remove piece 5"}));
  for (const Process* program : {static_cast<const Process*>(&client), static_cast<const Process*>(&server)})
    EXPECT_THAT(ErrorLines(program->LogText()), testing::IsEmpty());
}

}  // namespace
}  // namespace qx
