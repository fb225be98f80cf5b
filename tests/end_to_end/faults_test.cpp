// The real client and server, with faults on the way from the first screen to the island. Each ends in a
// message and a way on, and the client ends by itself.
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/local_cdn.h"

namespace qx {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The two answers of the game's dialog, and the one of the update's.
constexpr std::string_view kTapLeftAnswer = "tap 0.396 0.39\n", kTapConfirm = "tap 0.5 0.36\n";

// A port of the loopback address that this test keeps to itself. A listening one takes any number of
// connections and answers nothing (with a full queue, a connection would wait for minutes); one that does not
// listen refuses them, as an address where no program runs does.
class HeldPort {
 public:
  explicit HeldPort(bool listening = true, uint16_t port = 0) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        (listening && listen(socket_, SOMAXCONN) != 0) ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot hold a port");
    port_ = ntohs(address.sin_port);
  }
  ~HeldPort() { Release(); }

  // Lets another program have the port.
  void Release() {
    if (socket_ >= 0) close(std::exchange(socket_, -1));
  }

  int Port() const { return port_; }

 private:
  int socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port_ = 0;
};

class Faults : public ::testing::Test {
 protected:
  SampleServer& Server(int port = 0, int game_port = 0) {
    SampleServer& server = servers_.emplace_back(port, game_port);
    launcher_ = server.Launcher();
    return server;
  }

  // The sample's own scripts, unless `--scripts` among the arguments lays some over them. A client that is
  // stuck ends after a while, and its log then shows how far it came.
  Process& Client(std::string_view input, std::vector<std::string> arguments = {}) {
    const Path home = folder_ / std::to_string(clients_.size());
    WriteFile(home / "input", input);
    arguments.insert(arguments.end(), {"--headless", "--launcher", launcher_, "--data", home / "data",
                                       "--input", home / "input", "--frames", "5000"});
    return clients_.emplace_back("qxclient", arguments);
  }

  TemporaryFolder folder_;
  std::deque<SampleServer> servers_;
  std::deque<Process> clients_;
  std::string launcher_;
};

TEST_F(Faults, WithoutALauncherTheUpdateSaysSoAndConfirmTriesAgain) {
  // In real time: the update tries for half a minute before it gives up. The player confirms a while after
  // the message, by when even a busy machine has started the server.
  // Held until the server is started on it, so that no other program takes it in the meantime.
  HeldPort held(false);
  const int port = held.Port();
  launcher_ = "127.0.0.1:" + std::to_string(port);
  Process& client = Client(std::string("until Dialog: www error\nwait 6000\n") + std::string(kTapConfirm) +
                           "until Ready to sign in\nquit\n");
  ASSERT_TRUE(Says(client, "Couldn't connect to server"));
  held.Release();
  Server(port);
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_TRUE(SaysInTurn(client, {"Dialog: www error", "Ready to sign in"}));
}

TEST_F(Faults, ALauncherThatFallsSilentAtSignInEndsInItsDialog) {
  // It passes the update's question on to the real launcher, and takes the sign-in's, which has no arguments,
  // but never answers it. The bound leaves the update's downloads, which have no time-out of their own, room
  // on a busy machine.
  const std::string real = Server().Launcher();
  httplib::Server launcher;
  std::atomic<bool> ending = false;
  launcher.Get("/launcher", [&](const httplib::Request& in, httplib::Response& out) {
    if (in.params.empty()) {
      while (!ending) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return;
    }
    httplib::Client client("http://" + real);
    const httplib::Result answer = client.Get(in.target);
    if (answer) out.set_content(answer->body, "application/json");
  });
  launcher_ = fmt::format("127.0.0.1:{}", launcher.bind_to_any_port("127.0.0.1"));
  const std::jthread serving([&] { launcher.listen_after_bind(); });
  const std::string dialog = "Dialog: The launcher cannot be reached: Request timeout";
  Process& client = Client("until Ready to sign in\n" + std::string(kSignIn) + "until " + dialog + "\nquit\n",
                           {"--set", "web_stall_seconds=5"});
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_TRUE(SaysInTurn(client, {"Ready to sign in", dialog}));
  ending = true;
  launcher.stop();
}

TEST_F(Faults, AServerKilledInTheWorldIsFoundAgainOnceItIsBack) {
  SampleServer& first = Server();
  const int port = first.LauncherPort(), game_port = first.GamePort();
  const std::string lost = "Dialog: The connection to the server was lost.";
  Process& client = Client(ToTheIsland() + "until " + lost + "\nwait 2000\n" + std::string(kTapLeftAnswer) +
                           "until In the hall\nquit\n");
  ASSERT_TRUE(Says(client, "On the island"));
  // The client is held while the server dies and a new one starts, so that however slow the machine, the
  // server is back before the player tries again. The client finds its connection closed when it goes on.
  client.Signal(SIGSTOP);
  first.Stop(SIGKILL);
  Server(port, game_port);
  client.Signal(SIGCONT);
  ASSERT_TRUE(Says(client, lost));
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  // Not just "In the hall", which the replay also says when it gives up waiting for it.
  EXPECT_TRUE(SaysInTurn(client, {"On the island", lost, "In the hall with "}));
}

TEST_F(Faults, APortInUseIsNamedWithTheOptionThatChoosesAnother) {
  for (const std::string option : {"--port", "--game-port"}) {
    SCOPED_TRACE(option);
    const HeldPort held;
    const std::string other = option == "--port" ? "--game-port" : "--port";
    Process server("qxserver", {other, "0", option, std::to_string(held.Port())});
    EXPECT_EQ(server.Wait(), 1);
    EXPECT_THAT(server.LogText(), HasSubstr(fmt::format("cannot listen on port {}", held.Port())));
    EXPECT_THAT(server.LogText(), HasSubstr("choose another port with " + option + " "));
  }
}

TEST_F(Faults, RunShStartsTheServerOnFreePortsWhenTheDefaultOneIsHeld) {
  // run.sh itself, in a checkout whose build is this test's and whose preparation builds nothing.
  const Path checkout = folder_ / "checkout";
  std::filesystem::create_directories(checkout / "build");
  std::filesystem::copy_file(SourceFolder() / "run.sh", checkout / "run.sh");
  WriteFile(checkout / "cmake/prepare.sh", "install_missing_packages() { :; }\nbuild() { :; }\n");
  std::filesystem::create_directory_symlink(BuildFolder() / "bin", checkout / "build/bin");
  std::optional<HeldPort> held;
  try {
    held.emplace(true, 8000);
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "another program holds port 8000 already";
  }

  // Whatever preset ran the tests, the checkout's build is the default one.
  Process run("/usr/bin/env", {"-u", "PRESET", "/bin/bash", checkout / "run.sh", "--headless", "--frames",
                               "5", "--data", folder_ / "data"});
  EXPECT_EQ(run.Wait(), 0) << run.Output() << run.LogText();
  const std::string output = run.Output();
  EXPECT_THAT(output, HasSubstr("==> Another program holds port 8000, so the server takes free ports"));
  const size_t ready = output.find("==> qxserver ready: launcher ");  // ... HOST:PORT game HOST:PORT
  ASSERT_NE(ready, output.npos) << output << run.LogText();
  const std::string_view launcher = Split(Split(std::string_view(output).substr(ready), '\n')[0], ' ').at(4);
  EXPECT_THAT(std::string(launcher), testing::StartsWith("127.0.0.1:"));
  EXPECT_NE(launcher, "127.0.0.1:8000");
}

TEST_F(Faults, ADataFolderThatCannotBeWrittenIsToldAtOnce) {
  WriteFile(folder_ / "file", "");
  Process client("qxclient", {"--headless", "--data", folder_ / "file/data"});
  EXPECT_EQ(client.Wait(), 2);
  EXPECT_THAT(
      Split(client.LogText(), '\n'),
      ::testing::ElementsAre(HasSubstr("the data folder " + (folder_ / "file/data").string() +
                                       " cannot be written: Not a directory. Choose another with --data"),
                             ""));
}

TEST_F(Faults, AScriptThatFailsInEveryFrameIsReportedAndTheRestOfTheGameGoesOn) {
  // It listens first, before the update screen.
  WriteFile(folder_ / "scripts/Edition.lua", R"(
    require("Common.LuaFrameUpdater").tick:Connect(function() error("a broken listener") end)
    return {name = "Broken edition"})");
  Server();
  Process& client =
      Client(ToTheIsland() + "wait 1000\nquit\n", {"--step", "33", "--scripts", folder_ / "scripts"});
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_TRUE(SaysInTurn(client, {"[error] Edition.lua:2: a broken listener", "On the island"}));
  // Once for each start of the scripts, the built-in ones and those of the update, and the game's log repeats
  // each error that it hears.
  EXPECT_LE(Occurrences(client.LogText(), "[error] Edition.lua:2: a broken listener"), 4);
}

TEST_F(Faults, AScriptThatFailsOnArrivalOffersToStartOver) {
  WriteFile(folder_ / "scripts/Edition.lua", R"(
    require("Game.Hall").Arrive = function() error("a broken hall") end
    return {name = "Broken edition"})");
  Server();
  const std::string damaged = "Dialog: A part of the game is missing or damaged.";
  Process& client =
      Client("until Ready to sign in\n" + std::string(kSignIn) + "until " + damaged + "\nwait 300\n" +
                 std::string(kTapLeftAnswer) + "until Ready to sign in\nquit\n",
             {"--step", "33", "--scripts", folder_ / "scripts"});
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_TRUE(SaysInTurn(client, {"Ready to sign in", "a broken hall", damaged, "Ready to sign in"}));
}

TEST_F(Faults, QuittingInTheMiddleOfALoadEndsTheClient) {
  // A script quits for the player, as the player's own quit does, in the very frame that asks for the
  // island's ground. However fast the machine, its tiles are still loading then: the client loads and builds
  // them over the frames that follow.
  WriteFile(folder_ / "scripts/Edition.lua", R"(
    local load = LuaGameSceneSwitcher.PrepearInitSubScenes
    LuaGameSceneSwitcher.PrepearInitSubScenes = function(map, facing, position, arrived)
      load(map, facing, position, function(...)
        print("The ground is there")
        arrived(...)
      end)
      print("Quitting while the ground loads")
      Host.Quit(0)
    end
    return {name = "Impatient edition"})");
  Server();
  Process& client = Client(ToTheHall() + std::string(kSail), {"--scripts", folder_ / "scripts"});
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_THAT(client.Output(), HasSubstr("Quitting while the ground loads"));
  EXPECT_THAT(client.Output(), Not(HasSubstr("The ground is there")));
  EXPECT_THAT(client.LogText(), Not(HasSubstr("On the island")));
  EXPECT_THAT(ExceptionLines(client.LogText()), IsEmpty());
}

TEST_F(Faults, ClosingTheClientInTheMiddleOfADownloadEndsIt) {
  const Path cdn_folder = folder_ / "cdn";
  std::filesystem::copy(BuildFolder() / "sample/cdn", cdn_folder, std::filesystem::copy_options::recursive);
  std::atomic<bool> downloading = false;
  // Packages come a few bytes at a time, so that the download lasts.
  LocalCdn cdn(cdn_folder, [&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/launcher") {
      const std::string here = "http://" + request.get_header_value("Host");
      // The debug switch is on for the update's log.
      const Json::Object parameters{{"open_debug", "1"},
                                    {"cdn_pr_url", here + "/prepare/profile.txt"},
                                    {"cdn_gr_url", here + "/game/profile.txt"},
                                    {"svr_use_version", "1.0.0"}};
      return response.set_content(Json(Json::Object{{"Param", parameters}}).Dump(), "application/json"), true;
    }
    const Path file = cdn_folder / request.path.substr(1);
    if (file.filename().string().size() != 32 || !FileExists(file)) return false;
    const auto bytes = std::make_shared<Bytes>(ReadFile(file));
    response.set_content_provider(bytes->size(), "application/octet-stream",
                                  [&downloading, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                    downloading = true;
                                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                    return sink.write(reinterpret_cast<const char*>(bytes->data()) + offset,
                                                      std::min<size_t>(16, bytes->size() - offset));
                                  });
    return true;
  });
  launcher_ = cdn.Address();
  Process& client = Client("");
  ASSERT_TRUE(Says(client, "开始下载"));
  for (int waited = 0; !downloading && waited < 30000; waited += 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(downloading);
  EXPECT_EQ(client.Stop(SIGTERM), 0);
  EXPECT_THAT(ExceptionLines(client.LogText()), IsEmpty());
}

}  // namespace
}  // namespace qx
