// The whole road, with the real programs and the sample's own scripts: two players sign in, pick their roles,
// meet on the island and walk, driven by replayed input as a player would drive them.
#include <regex>

#include "engine/base/text.h"
#include "engine/graphics/image.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// Bob makes a role of his own in the hall, takes the looks that it starts with, and sets out with it, by the
// keyboard alone.
constexpr std::string_view kWithANewRole = R"(
until Ready to sign in: Patch 1
wait 300
press Return
until In the hall with bob
wait 300
tap 0.83 0.39
type Robert
press Return
until Making a role
wait 300
press Return
until In the hall with Robert
wait 300
press Return
until On the island as Robert
)";

// Alice waits for Bob and walks north; Bob walks east.
constexpr std::string_view kAlice = "until Met Robert\nhold W\nwait 2500\nrelease W\nwait 1500\nquit\n";
constexpr std::string_view kBob = "hold D\nwait 2000\nrelease D\nwait 500\nquit\n";

struct Place {
  float x, y, z;
};

// The server reports on standard error where each player came and went.
std::optional<Place> WhereLeft(const std::string& server_log, const std::string& name) {
  const std::regex line(name + R"( left the island at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\))");
  std::smatch match;
  if (!std::regex_search(server_log, match, line)) return std::nullopt;
  return Place{std::stof(match[1]), std::stof(match[2]), std::stof(match[3])};
}

class Road : public testing::Test {
 protected:
  // The route starts once the patch from the CDN has been taken.
  Process& Play(const std::string& account, std::string_view walk, std::string_view route = {}) {
    const Path home = folder_ / account;
    WriteFile(home / "input",
              (route.empty() ? ToTheIsland(": Patch 1") : std::string(route)) + std::string(walk));
    return clients_.emplace_back(
        "qxclient", std::vector<std::string>{"--headless", "--step", "33", "--launcher", server_.Launcher(),
                                             "--data", home / "data", "--set", "account=" + account,
                                             "--input", home / "input", "--screenshot", home / "last.png"});
  }

  TemporaryFolder folder_;
  SampleServer server_;
  std::deque<Process> clients_;
};

TEST_F(Road, TwoPlayersSignInMeetAndWalkOnTheIsland) {
  Process& alice = Play("alice", kAlice);
  ASSERT_TRUE(Says(alice, "On the island as alice"));
  Process& bob = Play("bob", kBob, kWithANewRole);

  ASSERT_EQ(bob.Wait(), 0) << bob.LogText();
  ASSERT_EQ(alice.Wait(), 0) << alice.LogText();
  EXPECT_THAT(alice.LogText(), HasSubstr("Met Robert"));
  EXPECT_THAT(bob.LogText(), HasSubstr("Met alice"));
  for (const Process* program : {&alice, &bob, static_cast<Process*>(&server_)})
    EXPECT_THAT(ErrorLines(program->LogText()), testing::IsEmpty());

  // Both reached the server's spawn point, and their walks reached the server: north for her, east for him.
  ASSERT_TRUE(Says(server_, "alice left"));
  ASSERT_TRUE(Says(server_, "Robert left"));
  const std::optional<Place> her = WhereLeft(server_.LogText(), "alice"),
                             him = WhereLeft(server_.LogText(), "Robert");
  ASSERT_TRUE(her && him) << server_.LogText();
  EXPECT_GT(her->z - 4400.25f, 3) << server_.LogText();
  EXPECT_NEAR(her->x, 3100.5f, 1) << server_.LogText();
  EXPECT_GT(him->x - 3100.5f, 3) << server_.LogText();
  EXPECT_NEAR(him->z, 4400.25f, 1) << server_.LogText();

  // Her last frame: sky above, the island's green below, and the player in the middle, who is neither.
  const Image last = Image::DecodePng(ReadFile(folder_ / "alice/last.png"));
  ASSERT_EQ(last.width, 1280);
  const auto is_sky = [](Color32 c) { return c.b > c.r + 30 && c.b > 150; };
  const auto is_grass = [](Color32 c) { return c.g > c.r + 20 && c.g > c.b + 20; };
  int sky = 0, grass = 0, player = 0;
  // The compass and the minimap sit along the top edge, so the sky is looked for a little below it.
  for (int x = 0; x < last.width; x += 16) {
    for (const int below_top : {60, 80, 100}) sky += is_sky(last.At(x, last.height - below_top));
    grass += is_grass(last.At(x, last.height / 4));
  }
  for (int y = last.height / 4; y < last.height * 3 / 4; y += 8) {
    for (int x = last.width * 2 / 5; x < last.width * 3 / 5; x += 8) {
      const Color32 c = last.At(x, y);
      player += !is_sky(c) && !is_grass(c);
    }
  }
  EXPECT_GT(sky, 90) << "of 240";
  EXPECT_GT(grass, 40);
  EXPECT_GT(player, 60) << "of " << (last.height / 16) * (last.width / 40) << " pixels around the middle";
}

TEST_F(Road, ATransferBelowTheGroundPutsThePlayerOnIt) {
  Process& ada =
      Play("ada",
           "press Backquote\nwait 300\ntype map_transfer 3110 0 4410\npress Return\nuntil Moved to\n"
           "press Backquote\nwait 3000\nquit\n");
  ASSERT_EQ(ada.Wait(), 0) << ada.LogText();
  ASSERT_TRUE(Says(server_, "ada left"));
  const std::optional<Place> place = WhereLeft(server_.LogText(), "ada");
  ASSERT_TRUE(place) << server_.LogText();
  EXPECT_NEAR(place->x, 3110, 0.5f);
  EXPECT_NEAR(place->z, 4410, 0.5f);
  EXPECT_NEAR(place->y, 12, 1.5f) << "the island's ground there";
}

}  // namespace
}  // namespace qx
