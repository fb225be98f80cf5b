// The real client, updating the sample's content.
#include <csignal>

#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/base/zip.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/engine_test.h"
#include "tests/support/local_cdn.h"
#include "tools/pack/publisher.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using httplib::Request, httplib::Response;
using testing::Not;

// Stands in for the sample's entry, to print what the screens show and what is in force. Everything else that
// it requires comes from the bundles.
constexpr std::string_view kMain = R"(
function Main() print('Running: ' .. require('Edition').name) end
function SetIsOpenPoint() end
function OnApplicationQuit() end
local loader = OrdinalResourceLoader.New()
local shown = {}
function SwitchSceneGameEntrance()
  require('Common.LuaFrameUpdater').tick:Connect(function()
    for _, path in ipairs{'UpdateScreen/Footer/UpdateState', '_CDNLoadingUI_/CDNUpdateUIFrame(Clone)/Footer/Progress', 'ContentLab'} do
      local widget = SceneObject.FindInScenes(path)
      local text = widget and widget:GetComponent(UiText).text
      if text and text ~= shown[path] then print(path .. ': ' .. text) end
      shown[path] = text
    end
  end)
  require('UI.CDN.UpdateScreen').Show(function()
    loader:LoadResource(SceneObject, 'Landmarks/Pennant', function(_, model)
      print('Model: ' .. model:GetComponentInChildren(MeshRenderer).mesh.name)
      Host.Quit(0)
    end)
  end)
end
)";

// Each test works on its own copy of the built sample, so it may overwrite content, scripts or the
// published folder. One local server plays both launcher and download host, and the client runs as
// a separate process that is judged by its output, its log and the requests it makes.
class ClientUpdate : public testing::Test {
 protected:
  ClientUpdate() {
    for (const char* name : {"content", "patched", "cdn"})
      fs::copy(BuildFolder() / "sample" / name, folder_ / name, fs::copy_options::recursive);
    WriteFile(folder_ / "scripts/main.lua", kMain);
  }

  // Replaces the client of an earlier call, so a reference that call returned is no longer valid.
  // The data folder is kept, which makes a second call in a test start from what the first one
  // installed. The input file is rewritten each time, so old taps do not carry over.
  Process& Start(std::vector<std::string> arguments = {}, std::string_view input = {}) {
    WriteFile(folder_ / "input", input);
    arguments.insert(arguments.end(),
                     {"--headless", "--data", folder_ / "data", "--scripts", folder_ / "scripts", "--input",
                      folder_ / "input", "--launcher", launcher_});
    // Reset before the process exists, so that the count covers this run alone and misses none of
    // its requests.
    packages_ = 0;
    return client_.emplace("qxclient", arguments);
  }
  // The script quits with 0 only after the updated model has loaded, so the exit code covers the
  // whole update. The edition's name shows that the patched scripts run, and the mesh that the
  // patched assets are used.
  void ExpectPatched(Process& client) {
    EXPECT_EQ(client.Wait(), 0) << client.LogText();
    EXPECT_THAT(client.Output(), HasSubstr("Running: Patch 1")) << client.LogText();
    EXPECT_THAT(client.Output(), HasSubstr("Model: SwallowtailPennant"));
  }
  void Republish() {
    Publish({.releases = {{"1.0.0.0", folder_ / "content"}, {"1.0.0.1", folder_ / "patched"}}},
            folder_ / "cdn");
  }

  // Returns true when the response is complete, and false to let the server go on and serve the
  // file from its folder.
  bool Answer(const Request& request, Response& response) {
    if (request.path == "/launcher") {
      // The host with nothing to serve comes first, so every update also has to move on to the
      // second one.
      const auto on_both_hosts = [&](const std::string& path) {
        return empty_host_.Url(path) + ";" + cdn_.Url(path);
      };
      const Json::Object parameters{{"open_debug", "1"},
                                    {"cdn_pr_url", on_both_hosts("prepare/profile.txt")},
                                    {"cdn_gr_url", on_both_hosts("game/profile.txt")},
                                    {"svr_use_version", "1.0.0"}};
      return response.set_content(Json(Json::Object{{"Param", parameters}}).Dump(), "application/json"), true;
    }
    // Packages are named by an MD5 in hex, 32 characters long. Manifests and profiles have other
    // lengths and pass uncounted.
    if (Path(request.path).filename().string().size() != 32) return false;
    ++packages_;
    // Refused requests have been counted by now. With 5 set, five requests get a 500 and the
    // sixth, which finds 0, is served; below zero nothing more is refused.
    if (failures_left_-- <= 0) return false;
    return response.status = 500, true;
  }

  TemporaryFolder folder_;
  // Atomic because the server answers on threads other than the test's.
  std::atomic<int> packages_ = 0, failures_left_ = 0;
  LocalCdn empty_host_{folder_ / "nothing"};
  // Declared after the folder, the counters and the empty host that its handler uses, so it is
  // destroyed before them. The client comes last and so goes first.
  LocalCdn cdn_{folder_ / "cdn",
                [this](const Request& request, Response& response) { return Answer(request, response); }};
  std::string launcher_ = cdn_.Address();
  std::optional<Process> client_;
};

TEST_F(ClientUpdate, AFreshClientRunsThePatchFromTheSamplesServer) {
  const SampleServer server;
  launcher_ = server.Launcher();
  Process& client = Start();
  ExpectPatched(client);
  EXPECT_THAT(client.Output(), testing::StartsWith("Running: Built-in"));
  EXPECT_THAT(client.Output(), HasSubstr("UpdateState: Checking files"));
  EXPECT_THAT(client.Output(), Not(HasSubstr("_CDNLoadingUI_")));
}

// The missing built-in line shows that the second run had the patched scripts from its first
// moment, not after a restart.
TEST_F(ClientUpdate, ASecondStartBeginsWithTheDownloadedScriptsAndFetchesNoPackage) {
  ExpectPatched(Start());
  EXPECT_EQ(packages_, 2);
  ExpectPatched(Start());
  EXPECT_THAT(client_->Output(), Not(HasSubstr("Built-in")));
  EXPECT_EQ(packages_, 0);
}

TEST_F(ClientUpdate, AKillAtAnyStageIsMadeGoodByTheNextStart) {
  for (const char* stage : {"开始资源检测", "开始准备下载资源", "开始下载", "开始资源优化",
                            "Bundle清单初始化成功", "类型：GameRes"}) {
    SCOPED_TRACE(stage);
    // Every stage begins as a fresh install; only the start after the kill sees what the kill left
    // behind.
    fs::remove_all(folder_ / "data");
    ASSERT_TRUE(Start().WaitFor(stage));
    client_->Stop(SIGKILL);
    ExpectPatched(Start());
  }
}

TEST_F(ClientUpdate, APackageThatKeepsFailingShowsItsDialogAndRetryCompletes) {
  failures_left_ = 5;
  ExpectPatched(Start({"--step", "20"}, "until :100112\nwait 200\ntap 0.5 0.36\n"));
  EXPECT_THAT(client_->Output(), HasSubstr("ContentLab: Update failed:100112"));
  // Five refused requests, then the two packages served after the retry.
  EXPECT_EQ(packages_, 5 + 2);
}

TEST_F(ClientUpdate, AFailedPatchShowsItsErrorAndLeavesTheInstalledOneWorking) {
  ExpectPatched(Start());
  const Path patch = folder_ / "cdn/prepare/1.0.0/1.0.0.2";
  // The package is renamed to its own MD5 and the manifest is made to name it, so its checksum
  // holds and only the entry's path can be at fault.
  const auto add_escaping_entry = [&](const std::string& package) {
    const Bytes archive = MakeZip({{"../../escaped", {1}}});
    const std::string name = ToUpper(ToHex(Md5(archive)));
    WriteFile(patch / name, archive);
    const Bytes manifest = ZipReader(patch / "1002").Read("1002");
    WriteFile(patch / "1002", MakeZip({{"1002", ToBytes(ReplaceAll(AsText(manifest), package, name))}}));
  };
  // Every write to /dev/full fails as if the disk were full, so a link at the package's temporary
  // path stands in for a full disk.
  const auto fill_disk = [&](const std::string& package) {
    fs::create_directories(folder_ / "data/PrepareRes_tmp");
    fs::create_symlink("/dev/full", folder_ / "data/PrepareRes_tmp" / package);
  };
  const std::pair<std::function<void(const std::string&)>, const char*> cases[] = {
      {[&](const std::string& package) { WriteFile(patch / package, "corrupt"); }, "Update failed:100113"},
      {add_escaping_entry, "Update failed:100117"},
      {fill_disk, "The update needs 200"}};  // Megabytes: the patch and a margin.
  for (const auto& [spoil, dialog] : cases) {
    // Clears what the case before spoiled, so that each case starts from a newly published patch.
    fs::remove_all(patch);
    // The new patch would bring the built-in edition back.
    Publish({.releases = {{"1.0.0.0", folder_ / "content"},
                          {"1.0.0.1", folder_ / "patched"},
                          {"1.0.0.2", folder_ / "content"}}},
            folder_ / "cdn");
    WriteFile(folder_ / "content/aa/a/manifest", "");
    for (const std::string& name : ListFiles(patch)) {
      if (name.size() == 32) spoil(name);
    }
    EXPECT_TRUE(Start().WaitFor(std::string("ContentLab: ") + dialog)) << client_->LogText();
    EXPECT_THAT(client_->Output(), Not(HasSubstr("Built-in")));
  }
  EXPECT_FALSE(fs::exists(folder_ / "data/escaped"));
  // Publishes without the third release, so the last start is offered the patch that is already
  // installed.
  Republish();
  ExpectPatched(Start());
}

TEST_F(ClientUpdate, ALargeDownloadOverMobileDataAsksOnce) {
  // 31 << 20 is 32,505,856 bytes, the 31MB that the dialog names.
  WriteFile(folder_ / "patched/large.bundle", Bytes(31 << 20));
  Republish();
  ExpectPatched(Start({"--set", "reachability=carrier"}, "until 类型：GameRes\nwait 200\ntap 0.6 0.36\n"));
  const std::string output = client_->Output();
  EXPECT_THAT(output, HasSubstr("ContentLab: This update has 31MB"));
  // The script prints a label again if it vanishes and returns, so even the same dialog shown
  // twice would appear twice here.
  EXPECT_EQ(output.find("ContentLab"), output.rfind("ContentLab"));
}

TEST_F(ClientUpdate, AScriptErrorOpensTheFallbackScreen) {
  // The call that would show the update screen becomes a call to error, which raises as soon as
  // the entrance is switched to.
  WriteFile(folder_ / "scripts/main.lua", ReplaceAll(kMain, "require('UI.CDN.UpdateScreen').Show", "error"));
  Process& client = Start();
  ASSERT_TRUE(client.WaitFor("ContentLab: Update\u00A0completed")) << client.LogText();
  const std::string output = client.Output();
  // Differing first and last positions mean that the progress label was printed at least twice, so
  // its text changed. Were it absent, both would be npos and this would fail.
  EXPECT_NE(output.find("Footer/Progress"), output.rfind("Footer/Progress"));
}

TEST_F(ClientUpdate, AChangedScriptBundleNeverRunsDespiteCorrectManifests) {
  const Bytes genuine = ReadFile(folder_ / "patched/scripts.bundle");
  Bytes forged = MakeZip({{"Edition.lua", ToBytes("return {name = 'Forged'}")}});
  forged.insert(forged.end(), genuine.end() - 72, genuine.end());  // The genuine signature.
  WriteFile(folder_ / "patched/scripts.bundle", forged);
  // Publishing after the change makes the manifests match the forged bundle, which leaves the
  // signature as the only thing that can give it away.
  Republish();
  // The second start runs on the data that the first one left, so a refused bundle must not take
  // effect later either.
  for (int start = 0; start < 2; ++start) {
    EXPECT_EQ(Start().Wait(), 0);
    EXPECT_THAT(client_->LogText(), HasSubstr("scripts.bundle is refused"));
    EXPECT_THAT(client_->Output(), Not(HasSubstr("Forged")));
  }
}

}  // namespace
}  // namespace qx
