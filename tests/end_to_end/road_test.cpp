// The whole road, with the real programs and the sample's own scripts: two players sign in, pick their roles,
// meet on the island and walk, driven by replayed input as a player would drive them.
#include <csignal>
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

// Alice walks north as soon as Bob appears to her, while his client is still loading the island, and Bob
// walks east as soon as he arrives.
//
// Neither client is paced while it walks or waits, so either may take the other's whole walk, and his
// leaving, in a frame or two of its own; and a copy that is far behind its records needs some frames to catch
// up with them. So each reports where it sees the other only once the other's last record has reached it and
// its copy has had time since. A player standing still sends all of his state at least once a second, so a
// second and a half after stopping each asks the server for its commands: the server, which takes each
// player's messages in turn, answers only once it has passed on his last record. Once it has answered both, a
// third player, Carol, arrives, and her arrival reaches each of them after the other's last record, since the
// server's messages to each client keep their order. From there each gives its copy a second and a half. Bob
// then asks who is on the map, to say that he has given his; Carol is sent away, and Alice, leaving after
// her, reports where she sees him as she goes. Bob reports where he sees her as she leaves, and goes too.
constexpr std::string_view kAskForCommands =
    "wait 1500\n"
    "press Backquote\nwait 100\ntype openGM\npress Return\nuntil who lists the players on the map\n";
constexpr std::string_view kAlice = "until Met Robert\nhold W\nwait 2500\nrelease W\n";
constexpr std::string_view kAliceLeaves =
    "press Backquote\nuntil Met carol\nwait 1500\nuntil Saw carol\nquit\n";
constexpr std::string_view kBob = "hold D\nwait 2000\nrelease D\n";
constexpr std::string_view kBobLeaves =
    "until Met carol\nwait 1500\n"
    "type who\npress Return\nuntil On the map\npress Backquote\n"
    "until Saw alice\nquit\n";
// She stays until she is sent away.
constexpr std::string_view kCarol = "until Saw Robert\nquit\n";

struct Place {
  float x, y, z;
};

// The last place in the log that a line of this form gives, such as "alice left the island at
// (1.0, 2.0, 3.0)".
std::optional<Place> Where(const std::string& log, const std::string& before_place) {
  const std::regex line(before_place + R"( at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\))");
  std::optional<Place> last;
  for (std::sregex_iterator match(log.begin(), log.end(), line), end; match != end; ++match)
    last = Place{std::stof((*match)[1]), std::stof((*match)[2]), std::stof((*match)[3])};
  return last;
}

// The server reports on standard error where each player came and went.
std::optional<Place> WhereLeft(const std::string& server_log, const std::string& name) {
  return Where(server_log, name + " left the island");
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
  Process& alice =
      Play("alice", std::string(kAlice) + std::string(kAskForCommands) + std::string(kAliceLeaves));
  ASSERT_TRUE(Says(alice, "On the island as alice"));
  Process& bob =
      Play("bob", std::string(kBob) + std::string(kAskForCommands) + std::string(kBobLeaves), kWithANewRole);

  // The server has passed on both walks.
  ASSERT_TRUE(Says(alice, "who lists the players on the map"));
  ASSERT_TRUE(Says(bob, "who lists the players on the map"));
  Process& carol = Play("carol", kCarol);
  // Bob's copy of Alice has had its time; Alice's of Bob has when she leaves.
  ASSERT_TRUE(Says(bob, "On the map"));
  EXPECT_EQ(carol.Stop(SIGTERM), 0) << carol.LogText();
  ASSERT_EQ(bob.Wait(), 0) << bob.LogText();
  ASSERT_EQ(alice.Wait(), 0) << alice.LogText();
  EXPECT_THAT(alice.LogText(), HasSubstr("Met Robert"));
  EXPECT_THAT(bob.LogText(), HasSubstr("Met alice"));
  for (const Process* program : {&alice, &bob, &carol, static_cast<Process*>(&server_)})
    EXPECT_THAT(ErrorLines(program->LogText()), testing::IsEmpty());

  // She arrived on the spawn point, and he, coming to where she stood, beside her. Their walks reached the
  // server: north for her, east for him.
  ASSERT_TRUE(Says(server_, "alice left"));
  ASSERT_TRUE(Says(server_, "Robert left"));
  const std::string log = server_.LogText();
  const std::optional<Place> she_came = Where(log, "alice came to the island"),
                             he_came = Where(log, "Robert came to the island"), her = WhereLeft(log, "alice"),
                             him = WhereLeft(log, "Robert");
  ASSERT_TRUE(she_came && he_came && her && him) << log;
  EXPECT_NEAR(she_came->x, 3100.5f, 0.1f) << log;
  EXPECT_NEAR(she_came->z, 4400.25f, 0.1f) << log;
  EXPECT_GE(std::hypot(he_came->x - she_came->x, he_came->z - she_came->z), 1.9f) << log;
  EXPECT_GT(her->z - she_came->z, 3) << log;
  EXPECT_NEAR(her->x, she_came->x, 1) << log;
  EXPECT_GT(him->x - he_came->x, 3) << log;
  EXPECT_NEAR(him->z, he_came->z, 1) << log;

  // Each saw the other walk: she saw him east of where he came, and he saw her north of where she came.
  const std::optional<Place> he_was = Where(alice.LogText(), "Saw Robert"),
                             she_was = Where(bob.LogText(), "Saw alice");
  ASSERT_TRUE(he_was) << alice.LogText();
  ASSERT_TRUE(she_was) << bob.LogText();
  EXPECT_GT(he_was->x - he_came->x, 3) << alice.LogText();
  EXPECT_NEAR(he_was->z, he_came->z, 1) << alice.LogText();
  EXPECT_GT(she_was->z - she_came->z, 3) << bob.LogText();
  EXPECT_NEAR(she_was->x, she_came->x, 1) << bob.LogText();

  // Asked to, the server ends cleanly: under a sanitizer, what it found would make that fail.
  EXPECT_EQ(server_.Stop(SIGTERM), 0) << server_.LogText();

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
