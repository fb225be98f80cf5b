/*
 * Runs whole updates against small HTTP servers in the same process: releases are packed and
 * published into a folder, the updater downloads and installs them, and the tests read the
 * resulting bundles and count requests. HotUpdate supplies the usual path, in which Release
 * publishes, Start hands the updater its addresses and Finish steps frames until the Listener
 * hears the end. Interceptors run on server threads and can count, delay, break or redirect a
 * transfer, so what they share with the test is atomic or locked. The CdnRequests tests at the end
 * use single web requests and updater operations without an update around them.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/assets/bundle.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "engine/base/time.h"
#include "engine/base/zip.h"
#include "engine/device/device.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"
#include "resources/catalog_resource_manager.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/cdn_yield_async.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_run.h"
#include "resources/cdn/stages/cdn_update_base.h"
#include "resources/cdn/transfer/cdn_profile_manager.h"
#include "resources/cdn/transfer/cdn_web_request.h"
#include "tests/support/engine_test.h"
#include "tests/support/local_cdn.h"
#include "tools/pack/packer.h"
#include "tools/pack/publisher.h"

namespace qx {
namespace {

// Runs whatever waits on an updater operation.
struct Waiter : Component {
  Routine Wait(CDNYieldAsyncBase* operation) {
    co_await operation->YieldAsyncOp();
    // Reached once the awaited operation lets go, whether it was done or destroyed, so the count
    // tells how many waits have ended.
    ++finished;
  }
  int finished = 0;
};

}  // namespace

QX_TYPE(Waiter, Component) {}

namespace {

using enum E_CDNErrorLogCode;
constexpr auto PrepareRes = E_CDNResType::PrepareRes, GameRes = E_CDNResType::GameRes;
namespace fs = std::filesystem;
using httplib::Request, httplib::Response;

// The first IPv4 address of this machine that is not loopback; empty if it has none.
std::string NetworkAddress() {
  ifaddrs* addresses = nullptr;
  if (getifaddrs(&addresses) != 0) return {};
  std::string found;
  for (const ifaddrs* entry = addresses; entry && found.empty(); entry = entry->ifa_next) {
    // getifaddrs lists interfaces without an address too, with a null ifa_addr, so that is tested
    // before the family is read. Interfaces that are down are passed over because nothing could
    // connect to them.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK) ||
        !(entry->ifa_flags & IFF_UP))
      continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    found = text;
  }
  // The list belongs to the caller and is freed here on every path past the first check; found
  // holds its own copy of the text.
  freeifaddrs(addresses);
  return found;
}

// A game with no screens, whose countdowns last one frame.
struct Listener : ICDNEventDispatcher {
  void EndUpdate(E_CDNUpdateStage, const CDNError& error) override { result = error; }
  // An installed version takes effect here: the manifest is loaded first and the catalogue is then
  // updated. A later Text() in the tests relies on both.
  void EndUpdateStageRes(E_CDNResType type, std::vector<CDNResVersionNum>, bool) override {
    CDNManager::InitManifest(type);
    CatalogResourceManager::UpdateCataLog();
  }
  void ShowCountdown(int, Callback<void()> onEnd) override { Scheduler::After(0, onEnd); }
  // The question is kept unanswered; a test gives its consent by calling the stored callback, and
  // until then the update waits.
  void MobileNetworkDownload(const std::string&, Callback<void()> onAccept) override {
    questions.push_back(onAccept);
  }
  void ForceUpdate(bool force) override { is_forced = force; }
  void StartUpdateStageRes(E_CDNResType type, E_CDNUpdateStage) override { updating = type; }
  void UpdateProgress(const CDNProgress& progress) override { bar.push_back({updating, progress}); }
  std::string GetStreamingAssetsManifestPath() override { return "aa/a/manifest"; }
  // The moment against which force_until is compared in the test of the force list.
  int64_t GetGameTimestamp() override { return 1000; }

  std::optional<CDNError> result;
  std::optional<bool> is_forced;
  std::vector<Callback<void()>> questions;
  E_CDNResType updating = E_CDNResType::Unknown;
  std::vector<std::pair<E_CDNResType, CDNProgress>> bar;  // What the update screen was given to show.
};

class HotUpdate : public EngineTest {
 protected:
  static constexpr int kBundles = 6;

  HotUpdate() {
    UseContent(Edition("built in"));
    options_.releases = {{"1.0.0.0", Device::ContentFolder()}};
    options_.package_size = 1;  // A package for each file.
    Release("1.0.0.1", Edition("one"));
    CDNEventManager::RegisteCDNEventHandler(game_);
    Catalogue::SetIdTransform(&CatalogResourceManager::LocalLoadInternalIdTransformFunc);
  }

  // Fixed/Text.txt is the same in all editions, so it need not be downloaded; main.lua and the B
  // bundles carry the text, which shows from which edition a file came.
  static Files Edition(const std::string& text) {
    Files files{{"main.lua", text}, {"Fixed/Text.txt", "fixed"}};
    for (int i = 0; i < kBundles; ++i) files[fmt::format("B{}/Text.txt", i)] = text;
    return files;
  }
  // Publishes all releases so far, not just the new one, and then renames the profile in both
  // trees. A later Publish alone writes a new profile.txt beside the renamed one and refreshes the
  // packages and manifests.
  void Release(const std::string& version, const Files& files) {
    options_.releases.push_back({version, PackContent(files, version)});
    Publish(options_, cdn_folder_);
    // A new profile name stands for a new start, which has forgotten the old profile.
    profile_ = version + ".txt";
    for (const char* tree : {"prepare", "game"})
      fs::rename(cdn_folder_ / tree / "profile.txt", cdn_folder_ / tree / profile_);
  }

  // With a first host set, both addresses become a list in which it comes before cdn_. The result
  // and the package count start anew, so a test can compare the requests of one update with a
  // fixed number.
  void Start(const std::string& used = "1.0.0") {
    const auto address = [&](const std::string& tree) {
      const std::string path = tree + "/" + profile_;
      return (first_host_ ? first_host_->Url(path) + ";" : "") + cdn_.Url(path);
    };
    game_->result.reset();
    package_requests_ = 0;
    CDNManager::StartUpdate({*CDNManager::GetUrlInstance(PrepareRes, address("prepare"), "", md5_),
                             *CDNManager::GetUrlInstance(GameRes, address("game"), used, md5_)});
  }
  // Unknown stands for an update that did not end within the steps allowed, so a test that expects
  // a code fails instead of hanging.
  E_CDNErrorLogCode Finish() {
    return StepUntil([&] { return game_->result.has_value(); }, 0) ? game_->result->Error
                                                                   : E_CDNErrorLogCode::Unknown;
  }
  E_CDNErrorLogCode Update(const std::string& used = "1.0.0") { return Start(used), Finish(); }

  static std::string Text(const char* address) {
    return std::string(Catalogue::Require<TextAsset>(address)->Text());
  }
  // Packages are named by the 32 hexadecimal digits of their MD5, as ReplacePackage does below;
  // manifests and profiles have shorter names.
  static bool IsPackage(const Path& path) { return path.filename().string().size() == 32; }
  // The sign bit is masked off, so the remainder by 50 is not negative. A hash of 123 gives
  // 23/123, the same place as in the test of CDNResourcePath::ResourceFile.
  static std::string Entry(std::string_view bundle) {
    const int32_t hash = NameHash(bundle) & INT32_MAX;
    return fmt::format("{:02}/{}", hash % 50, hash);
  }
  // The published package that carries a bundle of the game's tree.
  Path PackageOf(std::string_view bundle, const std::string& patch) const {
    const Path folder = cdn_folder_ / "game/1.0.0" / patch;
    for (const std::string& name : ListFiles(folder)) {
      if (IsPackage(name) && ZipReader(folder / name).Contains(Entry(bundle))) return folder / name;
    }
    throw Error("no package has {}", bundle);
  }
  // As an attacker would, who also corrects the manifest.
  void ReplacePackage(const Path& package, const std::vector<ZipInput>& entries) {
    const Bytes archive = MakeZip(entries);
    const std::string name = ToUpper(ToHex(Md5(archive))),
                      manifest = ReplaceAll(package.parent_path().filename().string(), ".", "");
    WriteFile(package.parent_path() / name, archive);
    const Bytes text = ZipReader(package.parent_path() / manifest).Read(manifest);
    WriteFile(package.parent_path() / manifest,
              MakeZip({{manifest, ToBytes(ReplaceAll(AsText(text), package.filename().string(), name))}}));
  }
  // Server threads may be reading the interceptor at this moment, hence the lock.
  void Intercept(LocalCdn::Interceptor interceptor) {
    const std::lock_guard lock(mutex_);
    interceptor_ = std::move(interceptor);
  }

  PublishOptions options_;
  Path cdn_folder_ = folder_ / "cdn";
  std::string profile_;
  bool md5_ = false;  // Whether installed files are checked by their digest rather than their size.
  std::shared_ptr<Listener> game_ = std::make_shared<Listener>();
  // Written by server threads and read by the test. The last two are free for each test's own use.
  std::atomic<int> package_requests_ = 0, counter_ = 0, most_ = 0;
  std::mutex mutex_;
  LocalCdn::Interceptor interceptor_;
  std::optional<LocalCdn> first_host_;
  // The server is the last member and is therefore destroyed first, while the mutex, the counters
  // and the interceptor that its threads use still exist.
  LocalCdn cdn_{cdn_folder_, [this](const Request& request, Response& response) {
                  if (!IsPackage(request.path)) return false;
                  ++package_requests_;
                  // Copied under the lock and called outside it: an interceptor that sleeps or
                  // waits would otherwise hold up the other transfers.
                  const auto interceptor = (std::lock_guard(mutex_), interceptor_);
                  return interceptor && interceptor(request, response);
                }};
};

TEST_F(HotUpdate, InstallsOnlyWhatChangedAndThenNothing) {
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(package_requests_, kBundles + 1 + 2);  // The scripts, and the two bundle manifests.
  EXPECT_EQ(Text("main") + Text("b3/text") + Text("fixed/text"), "oneonefixed");
  // An empty path means that there is no downloaded copy: the file is the same as the built-in
  // one.
  EXPECT_EQ(CDNManager::GetBunldePath("fixed.bundle"), "");
  // The game's resources take in the prepare ones, such as the scripts.
  EXPECT_NE(CDNManager::GetBunldePath(GameRes, "scripts.bundle"), "");
  EXPECT_EQ(CDNManager::GetBunldePath(GameRes, "scripts.bundle"),
            CDNManager::GetBunldePath(PrepareRes, "scripts.bundle"));
  EXPECT_EQ(CDNManager::GetResVersion(GameRes), "1.0.0.1");

  // A stray file among the local manifests must neither start a download nor keep the installed
  // version from loading.
  WriteFile(CDNResourcePath::LocalManifestDir(GameRes) / "0.junk.game", "junk");
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(package_requests_, 0);
  EXPECT_TRUE(CDNManager::InitManifest(GameRes));
  EXPECT_FALSE(fs::exists(CDNResourcePath::DownloadManifestDir()) ||
               fs::exists(CDNResourcePath::DownloadZipDir(GameRes)));

  // The damaged text has another size than the bundle, which is enough to notice it without
  // digests, and one package brings it back.
  WriteFile(CDNManager::GetBunldePath("b2.bundle"), "damaged");
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(package_requests_, 1);
  EXPECT_EQ(Text("b2/text"), "one");
}

TEST_F(HotUpdate, RemovesReplacedFilesAndVersionsThatOnlyLookAlike) {
  // As text, 1.0.1 is the beginning of 1.0.10; a clean-up that compared by prefix would spare the
  // wrong files.
  Release("1.0.10.0", Edition("ten"));
  ASSERT_EQ(Update("1.0.10"), None);
  const Path old_file = CDNManager::GetBunldePath("b0.bundle");
  options_.releases.pop_back();
  Release("1.0.1.0", Edition("back"));
  ASSERT_EQ(Update("1.0.1"), None);
  ASSERT_EQ(Update("1.0.1"), None);
  EXPECT_EQ(Text("b0/text"), "back");
  // A file lies at version/remainder/hash, so two steps up is the folder of its version, and that
  // has to be gone altogether.
  EXPECT_FALSE(fs::exists(old_file.parent_path().parent_path()));
  EXPECT_THAT(ListFiles(CDNResourcePath::LocalManifestDir(GameRes)), ElementsAre("1.0.1.game"));
}

TEST_F(HotUpdate, ANewPlayerTakesFullPackagesWhereTheyAreSmaller) {
  Files files = Edition("one");
  files["B0/Text.txt"] = "two";
  // Packages of up to 1 MiB let several files share one, which makes a full package worth taking
  // in place of one for each version.
  options_.package_size = 1 << 20;
  Release("1.0.0.2", files);
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(Text("b0/text") + Text("b1/text"), "twoone");
  EXPECT_FALSE(fs::exists(CDNResourcePath::ResRootDirectory(GameRes) / "1.0.0.1" / Entry("b0.bundle")));
}

TEST_F(HotUpdate, ANewApplicationThatLacksAFileGetsTheDownloadedOne) {
  ASSERT_EQ(Update(), None);
  // The same path that GetStreamingAssetsManifestPath names. An empty manifest says that the
  // application brings no files, so fixed.bundle has to be downloaded after all.
  WriteFile(Device::ContentFolder() / "aa/a/manifest", "");
  ASSERT_EQ(Update(), None);
  EXPECT_TRUE(FileExists(CDNManager::GetBunldePath("fixed.bundle")));
}

TEST_F(HotUpdate, ResumesWithWholePackagesAndExtractedFiles) {
  const Path downloads = CDNResourcePath::DownloadZipDir(GameRes);
  const Path whole = PackageOf("b0.bundle", "1.0.0.1"), cut = PackageOf("b1.bundle", "1.0.0.1");
  WriteFile(downloads / whole.filename(), ReadFile(whole));
  // The right name with the wrong content: a download that broke off. It must be fetched again and
  // not be taken for the whole package.
  WriteFile(downloads / cut.filename(), "PK");
  CDNZipHelper::Decompress(ReadFile(PackageOf("b2.bundle", "1.0.0.1")),
                           CDNResourcePath::ResRootDirectory(GameRes) / "1.0.0.1");
  ASSERT_EQ(Update(), None);
  // Of the usual 9 packages two are spared, the one that lies there whole and the one whose file
  // is already extracted; the cut one is requested.
  EXPECT_EQ(package_requests_, kBundles + 3 - 2);
  EXPECT_EQ(Text("b0/text") + Text("b1/text") + Text("b2/text"), "oneoneone");
}

// A file that fails the digest must not pass as extracted on its size alone, which is all that counts for
// one that the game can do without.
TEST_F(HotUpdate, WithDigestsOnAFileOfTheRightSizeButOtherBytesIsFetchedAgain) {
  options_.optional = {"b2.bundle"};
  Publish(options_, cdn_folder_);
  md5_ = true;
  ASSERT_EQ(Update(), None);
  const Path file = CDNManager::GetBunldePath("b2.bundle");
  Bytes bytes = ReadFile(file);
  // One flipped bit keeps the size, so the digest alone can tell the difference.
  bytes[bytes.size() / 2] ^= 1;
  WriteFile(file, bytes);
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(package_requests_, 1);
  EXPECT_EQ(Text("b2/text"), "one");
}

// An update ahead of use knows only the versions that it brings, and must not take what is in use for stale.
TEST_F(HotUpdate, AVersionFetchedAheadOfUseDeletesNothingInUse) {
  Release("1.1.0.0", Edition("next"));
  ASSERT_EQ(Update(), None);
  const Path in_use = CDNManager::GetBunldePath("b0.bundle");
  ASSERT_TRUE(FileExists(in_use));

  std::optional<CDNUpdateResult> result;
  // The update runs without CDNManager::StartUpdate and reports to this callback instead of the
  // Listener.
  const auto ahead = std::make_shared<CDNUpdateBase>([&](const CDNUpdateResult& end) { result = end; });
  CDNError error;
  const CDNResVersionNum next[] = {CDNResVersionNum("1.1.0", error)};
  ahead->StartUpdate(GameRes, next);
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 0));
  EXPECT_EQ(result->error.Error, None);
  EXPECT_TRUE(result->isHaveUpdate);
  EXPECT_TRUE(FileExists(in_use));
  // Both local manifests lie side by side, and what is read below still comes from the version in
  // use.
  EXPECT_THAT(ListFiles(CDNResourcePath::LocalManifestDir(GameRes)), ElementsAre("1.0.0.game", "1.1.0.game"));
  EXPECT_EQ(Text("b0/text"), "one");
}

TEST_F(HotUpdate, ARestartInAnyFrameStillFinishes) {
  // Every run is cut off one frame later than the one before and started again, until one gets
  // through. That puts a restart after each frame count up to the length of the last run, with
  // whatever files the earlier runs left on the disk.
  for (int frames = 1; !game_->result; ++frames) {
    Start();
    int left = frames;
    ASSERT_TRUE(StepUntil([&] { return game_->result || left-- == 0; }, 0));
  }
  EXPECT_EQ(game_->result->Error, None);
  EXPECT_EQ(Text("main") + Text("b5/text"), "oneone");
}

TEST_F(HotUpdate, AProfileIsAskedOfEveryHostInTwelvePassesBeforeTheUpdateGivesUp) {
  std::string asked;
  // Returning false lets the server answer from its folder, which has nothing, so both hosts fail
  // and the string records whom the client asked in which order.
  const auto note = [&](char host) {
    return [&, host](const Request&, Response&) {
      const std::lock_guard lock(mutex_);
      asked += host;
      return false;
    };
  };
  const LocalCdn a(folder_ / "nothing", note('A')), b(folder_ / "nothing", note('B'));
  CDNManager::StartUpdate({*CDNManager::GetUrlInstance(PrepareRes, a.Url("p.txt") + ";" + b.Url("p.txt"))});
  EXPECT_EQ(Finish(), WebRequestError);
  std::string passes;
  for (int pass = 0; pass < 12; ++pass) passes += "AB";
  EXPECT_EQ(asked, passes);
}

// A redirect meets the rule of the hosts that the launcher names: plain HTTP only from this machine. A
// loopback host that sends the client on to this machine's network address, for the profile or for the
// archives, has nothing fetched from there; one that sends it on to loopback serves the update.
TEST_F(HotUpdate, ARedirectIsFollowedOnlyWhereTheHostsThemselvesMayBe) {
  const std::string network = NetworkAddress();
  if (network.empty()) GTEST_SKIP() << "this machine has no network address";
  std::atomic<int> served = 0;
  // The same folder, from this machine's network address and from loopback.
  const auto count = [&](const Request&, Response&) { return ++served, false; };
  // An address as third argument makes the server listen there instead of on loopback.
  const LocalCdn far_server(cdn_folder_, count, network.c_str()), near_server(cdn_folder_, count);
  const std::string far = fmt::format("http://{}:{}", network, far_server.Port()),
                    near = "http://" + near_server.Address();
  const struct {
    std::string to;
    bool profile_too;
    E_CDNErrorLogCode error;
  } cases[] = {{far, true, WebRequestError}, {far, false, RequestManifestError}, {near, true, None}};
  // The far host fails in two places: at the profile, or, if the front serves the profile itself,
  // at the first manifest. served stays 0 in both, so not even a request arrived.
  for (const auto& [to, profile_too, error] : cases) {
    const LocalCdn front(cdn_folder_, [&](const Request& request, Response& response) {
      if (!profile_too && request.path.ends_with(".txt")) return false;
      response.set_redirect(to + request.path);
      return true;
    });
    // Start is not used here, so the result of the case before has to be cleared by hand, or
    // Finish would return at once.
    game_->result.reset();
    served = 0;
    CDNManager::StartUpdate({*CDNManager::GetUrlInstance(PrepareRes, front.Url("prepare/" + profile_)),
                             *CDNManager::GetUrlInstance(GameRes, front.Url("game/" + profile_), "1.0.0")});
    EXPECT_EQ(Finish(), error) << to;
    EXPECT_EQ(served > 0, error == None) << to;
    if (error != None) {
      EXPECT_THAT(TakeErrors(),
                  Contains(HasSubstr(fmt::format("A redirect to CDN host {} is refused", far))));
    }
  }
  EXPECT_EQ(Text("main"), "one");
}

// A redirect that names no place is an HTTP error with its status, met as the updater meets any other: a
// profile that only such a host has is asked for in every pass, a host that serves comes next for each
// request, and a package that is not to be had fails after its tries.
TEST_F(HotUpdate, ARedirectThatLeadsNowhereFailsAsAnyHttpErrorDoes) {
  CDNManager::InitLog(true);
  std::atomic<int> asked = 0;
  const auto nowhere = [&](const Request&, Response& response) {
    ++asked;
    // A 302 without a Location header: there is nowhere to go, so the status itself is the answer.
    response.status = 302;
    response.set_content("moved", "text/plain");
    return true;
  };
  {
    const LocalCdn only(cdn_folder_, nowhere);
    CDNManager::StartUpdate({*CDNManager::GetUrlInstance(PrepareRes, only.Url("prepare/" + profile_))});
    EXPECT_EQ(Finish(), WebRequestError);
    // One host in twelve passes, the number that the test with two hosts counts as well.
    EXPECT_EQ(asked, 12);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("HTTP/1.1 302")));
  }

  asked = 0;
  first_host_.emplace(cdn_folder_, nowhere);
  ASSERT_EQ(Update(), None);
  EXPECT_GT(asked, 2);  // The profiles, and the packages too.
  EXPECT_EQ(Text("main") + Text("b3/text"), "oneone");
  // Empties the errors collected so far, so that the check further down sees those of the last
  // update.
  TakeErrors();

  first_host_.reset();
  Release("1.0.0.2", Edition("two"));
  const std::string package = PackageOf("b0.bundle", "1.0.0.2").filename().string();
  // The package's own host now answers so, and just for this one file; the profiles and manifests
  // still arrive.
  Intercept([&](const Request& request, Response& response) {
    return request.path.ends_with(package) && nowhere(request, response);
  });
  asked = 0;
  EXPECT_EQ(Update(), DownloadFail);
  // Five tries, as for a package that is missing altogether.
  EXPECT_EQ(asked, 5);
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("HTTP/1.1 302")));
  EXPECT_EQ(Text("b0/text"), "one");
}

// The bar moves on as each server manifest after the first is asked for. The manifests are sent here without
// their length, so that their downloads alone do not move it.
TEST_F(HotUpdate, TheBarMovesOnWithEachServerManifest) {
  Release("1.0.1.0", Edition("two"));
  Release("1.0.2.0", Edition("three"));
  const LocalCdn front(cdn_folder_, [&](const Request& request, Response& response) {
    const Path file = cdn_folder_ / request.path.substr(1);
    if (file.filename() != ReplaceAll(file.parent_path().filename().string(), ".", "")) return false;
    response.set_chunked_content_provider(
        "application/zip", [bytes = ReadFile(file)](size_t, httplib::DataSink& sink) {
          sink.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
          sink.done();
          return true;
        });
    return true;
  });
  CDNManager::StartUpdate(
      {*CDNManager::GetUrlInstance(PrepareRes, front.Url("prepare/" + profile_)),
       *CDNManager::GetUrlInstance(GameRes, front.Url("game/" + profile_), "1.0.0;1.0.1;1.0.2")});
  ASSERT_EQ(Finish(), None);
  // Once the prepare resources are done, the game's check alone has the bar: a tenth for the profile, then a
  // tenth for its three manifests.
  std::vector<float> checked;
  for (const auto& [type, shown] : game_->bar) {
    if (type == GameRes && shown.UpdateStage == E_CDNUpdateStage::CheckRes) checked.push_back(shown.Progress);
  }
  // The second request moves the bar to 0.1 + 0.1 * 2/3, about 0.167, and the third to 0.1 + 0.1 *
  // 3/3 = 0.2. Other values may stand between them.
  EXPECT_THAT(checked, testing::IsSupersetOf({testing::FloatNear(0.1f + 0.1f * 2 / 3, 1e-5f),
                                              testing::FloatNear(0.2f, 1e-5f)}));
}

// The fail check moves the bar package by package, so the run ends with the bar at the package that failed.
TEST_F(HotUpdate, TheFailCheckLeavesTheBarAtThePackageThatFailed) {
  // The manifest still lists the package, so the download is tried and fails.
  fs::remove(PackageOf("b0.bundle", "1.0.0.1"));
  ASSERT_EQ(Update(), DownloadFail);
  CDNProgressManager::OnUpdate();  // The update's host, which posts it, is gone.
  ASSERT_FALSE(game_->bar.empty());
  const CDNProgress& last = game_->bar.back().second;
  EXPECT_EQ(last.UpdateStage, E_CDNUpdateStage::ResOptimize);
  // Above 0 shows that the check moved the bar at all, and at most 0.2 that it did not run on to
  // the end.
  EXPECT_GT(last.Progress, 0);
  EXPECT_LE(last.Progress, 0.2f);
}

TEST_F(HotUpdate, TheSecondHostServesWhatTheFirstLacksThreeAtATime) {
  first_host_.emplace(folder_ / "nothing");
  Intercept([this](const Request&, Response&) {
    // counter_ is the number of transfers under way and most_ its peak. The pause makes transfers
    // overlap, since small local files would otherwise be done before the next begins.
    const int now = ++counter_;
    if (now > most_) most_ = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return --counter_, false;
  });
  ASSERT_EQ(Update(), None);
  EXPECT_THAT(most_.load(), testing::AnyOf(2, 3));
}

TEST_F(HotUpdate, AStalledTransferIsAbortedAfterTenSeconds) {
  // The wall clock follows the stepped time, so ten seconds pass in frames and not in real time.
  Time::SetWallClock([] { return static_cast<int64_t>(Time::UnscaledNow() * 1000); });
  Intercept([this, stalled = PackageOf("b0.bundle", "1.0.0.1").filename().string()](const Request& request,
                                                                                    Response&) {
    // The first request for this package hangs until the test sets most_; a repeated one is served
    // at once.
    if (request.path.ends_with(stalled) && ++counter_ == 1) {
      while (most_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  });
  Start();
  // Lets the other transfers finish first, so that the steps below measure the stalled one.
  EXPECT_TRUE(StepUntil(
      [&] {
        return ListFiles(CDNResourcePath::ResRootDirectory(GameRes)).size() == kBundles && counter_ == 1;
      },
      0));
  // 99 steps of 0.1 are 9.9 seconds, just short of the limit: no second request yet and no result.
  // The next 13 make it 11.2, and the repeated request completes the update.
  Step(99, 0.1);
  EXPECT_TRUE(counter_ == 1 && !game_->result);
  Step(13, 0.1);
  EXPECT_EQ(Finish(), None);
  // Releases the server thread that is still waiting in the interceptor.
  most_ = 1;
}

TEST_F(HotUpdate, BrokenTransfersAreRetriedEvenWhenTheSlotsAreTaken) {
  Intercept([this](const Request&, Response& response) {
    // Two of three requests promise 100 bytes, send one and break off, so retries compete with new
    // downloads for the slots.
    if (++counter_ % 3 == 0) return false;
    response.set_content_provider(
        100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) { return sink.write("x", 1), false; });
    return true;
  });
  ASSERT_EQ(Update(), None);
  for (int i = 0; i < kBundles; ++i) EXPECT_EQ(Text(fmt::format("b{}/text", i).c_str()), "one");
}

// Packages are downloaded into the data folder of the moment the downloads start, and looked for in that of
// the moment they are extracted: an update whose data folder moves in between fails, and writes nothing into
// the new folder.
TEST_F(HotUpdate, PackagesGoIntoTheDataFolderThatTheDownloadsStartedIn) {
  Start();
  // By the first package request the downloads have started, so the move falls between them and
  // the extraction.
  ASSERT_TRUE(StepUntil([&] { return package_requests_ > 0; }, 0));
  const Path moved = folder_ / "moved";
  Device::Set("data", moved.string());
  EXPECT_EQ(Finish(), DownloadZipCheckFail);
  EXPECT_THAT(ListFiles(moved), IsEmpty());
}

TEST_F(HotUpdate, EachFailureHasItsErrorAndLeavesTheInstalledVersionWorking) {
  ASSERT_EQ(Update(), None);
  Release("1.0.0.2", Edition("two"));
  const Path package = PackageOf("b0.bundle", "1.0.0.2"), manifest = package.parent_path() / "1002";
  const Path root = CDNResourcePath::ResRootDirectory(GameRes);
  // A link to /dev/full in the place of one file makes writing that file fail as on a full disk,
  // while the others are written as usual.
  const auto fill_disk = [](const Path& file) {
    fs::create_directories(file.parent_path());
    fs::create_symlink("/dev/full", file);
  };
  // attempts counts the requests for b0's package under its original name. A missing or corrupt
  // one is asked for again several times, a full disk is met once and not retried, and a manifest
  // that fails ends the update before a package is requested. The replaced package has a new name,
  // hence 0.
  const struct {
    std::function<void()> spoil;
    E_CDNErrorLogCode error;
    int attempts;
  } cases[] = {
      {[&] { fs::remove(package); }, DownloadFail, 5},
      {[&] { WriteFile(package, "corrupt"); }, DownloadZipCheckFail, 6},
      {[&] {
         ReplacePackage(package, {{"../../escaped", {1}}});
       },
       DecompressFail, 0},
      {[&] { fill_disk(CDNResourcePath::DownloadZipDir(GameRes) / package.filename()); }, DiskNotEnough, 1},
      {[&] { fill_disk(root / "1.0.0.2" / Entry("b0.bundle")); }, DiskNotEnough, 1},
      {[&] {
         WriteFile(manifest, MakeZip({{"other", {1}}}));
       },
       RequestManifestError, 0},
      {[&] { WriteFile(manifest, "no archive"); }, DecompressByteFail, 0},
      {[&] { fs::remove(manifest); }, RequestManifestError, 0},
  };
  Intercept([&](const Request& request, Response&) {
    return counter_ += request.path.ends_with(package.filename().string()), false;
  });
  for (const auto& [spoil, error, attempts] : cases) {
    counter_ = 0;
    spoil();
    EXPECT_EQ(Update(), error);
    EXPECT_EQ(counter_, attempts);
    EXPECT_TRUE(CDNManager::InitManifest(GameRes));
    // The version and the text are checked together: the new version must not be in force by name
    // with the old files, nor the other way round.
    EXPECT_EQ(CDNManager::GetResVersion(GameRes) + Text("b0/text"), "1.0.0.1one");
    // Takes away the file or link that the case left, and publishing again restores what was
    // spoilt on the server, so the cases do not build on each other.
    fs::remove(root / "1.0.0.2" / Entry("b0.bundle"));
    Publish(options_, cdn_folder_);
  }
  EXPECT_FALSE(fs::exists(Device::DataFolder() / "escaped"));
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(Text("b0/text"), "two");
}

TEST_F(HotUpdate, AnOptionalFileThatFailsIsFetchedNextTime) {
  options_.optional = {"b0.bundle"};
  Publish(options_, cdn_folder_);
  fs::remove(PackageOf("b0.bundle", "1.0.0.1"));
  ASSERT_EQ(Update(), None);
  // The update succeeds without b0, whose built-in text is still read, while b1 is new.
  EXPECT_EQ(Text("b0/text") + Text("b1/text"), "built inone");
  Publish(options_, cdn_folder_);
  ASSERT_EQ(Update(), None);
  EXPECT_EQ(Text("b0/text"), "one");
}

TEST_F(HotUpdate, AForgedScriptBundleIsRefusedDespiteCorrectManifests) {
  const Path bundle = options_.releases.back().packed / "scripts.bundle";
  const Bytes genuine = ReadFile(bundle);
  Bytes forged = MakeZip({{"main.lua", ToBytes("forged")}});
  forged.insert(forged.end(), genuine.end() - 72, genuine.end());  // The genuine signature.
  WriteFile(bundle, forged);
  // Publishing again gives the forged file matching sizes and digests in the manifests. What is
  // left to refuse it is the signature, which was made for the genuine bytes.
  Publish(options_, cdn_folder_);
  ASSERT_EQ(Update(), None);
  // The refused bundle is not used in part either: the script comes from the built-in content.
  EXPECT_EQ(Text("main"), "built in");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("scripts.bundle is refused")));
}

TEST_F(HotUpdate, WaitsForThePermissionAndAsksOnceAboutMobileData) {
  Device::Set("permission", "deny");
  Start();
  Step(20, 0);
  // Without the permission the update does not begin at all: there is no profile and no web
  // request.
  EXPECT_EQ(CDNProfileManager::Manager().GetProfile(PrepareRes), nullptr);
  EXPECT_FALSE(Scenes::FindComponent<CDNWebRequest>());

  Device::Set("permission", "grant");
  Device::Set("reachability", "carrier");
  Start();
  ASSERT_TRUE(StepUntil([&] { return !game_->questions.empty(); }, 0));
  Step(20, 0);
  // Twenty frames after the question still nothing has been downloaded; the answer below sets it
  // going, and no second question follows.
  EXPECT_EQ(package_requests_, 0);
  game_->questions[0]();
  EXPECT_EQ(Finish(), None);
  EXPECT_EQ(game_->questions.size(), 1);
}

TEST_F(HotUpdate, EachRecordsOwnVersionMeetsItsForceList) {
  ASSERT_EQ(Update(), None);
  Release("1.0.0.2", Edition("two"));
  WriteFile(CDNResourcePath::LocalManifestDir(PrepareRes) / "1.0.0.game", "1.0.0.2|1\n");
  // The game's time is 1000. A limit of 999 has passed and does not force the update; a limit of
  // 1000 still does, so the limit itself is included.
  for (const auto& [until, is_forced] : {std::pair(999, false), {1000, true}}) {
    options_.releases.back().force_until = until;
    Publish(options_, cdn_folder_);
    game_->is_forced.reset();
    // These addresses name profile.txt, which the Publish just above wrote, and not the renamed
    // one of the release.
    CDNManager::ForceUpdateCheck(
        {*CDNManager::GetForceUrlInstance(PrepareRes, cdn_.Url("prepare/profile.txt"), "1.0.0"),
         *CDNManager::GetForceUrlInstance(GameRes, cdn_.Url("game/profile.txt"), "1.0.0")});
    ASSERT_TRUE(StepUntil([&] { return game_->is_forced.has_value(); }, 0));
    EXPECT_EQ(game_->is_forced, is_forced);
  }
}

TEST_F(HotUpdate, AStageThatThrowsEndsWithAnError) {
  RunStageTask(
      std::make_shared<CDNRun>(), [](CDNRun&) -> CDNError { throw Error("broken"); },
      [&](const CDNError& error) { game_->result = error; });
  // The exception must end up as an error in the callback and not leave the frame loop.
  ASSERT_TRUE(StepUntil([&] { return game_->result.has_value(); }));
  EXPECT_EQ(game_->result->ToString(), "100208");
}

// Takes what one request delivers.
struct ImageRequester : Tracked, ICDNWebRequestEventReceiver<Ref<Texture>>, ICDNWebRequestEventReceiver<> {
  void RequestSuccess(const CDNWebRequestInfo& info, const Ref<Texture>& texture,
                      const CDNWebRequestContext* context) override {
    width = texture->Width();
    // The context is optional and may be null.
    id = context ? context->RequestId : "none";
    url = info.GetMethodUrl();
  }
  void RequestError(const CDNWebRequestInfo&, int64_t code, const std::string&,
                    const CDNWebRequestContext*) override {
    error = code;
  }
  void RequestProgress(const CDNWebRequestInfo&, float progress, const CDNWebRequestContext*) override {
    last_progress = progress;
  }

  int width = 0;
  std::string id, url;
  std::optional<int64_t> error;
  float last_progress = 0;
};

using CdnRequests = EngineTest;

TEST_F(CdnRequests, AnImageArrivesDecodedWithItsContextAndARequestThatNobodyTakesIsRefused) {
  WriteFile(folder_ / "web/icon.png", Image(3, 2).EncodePng());
  LocalCdn cdn(folder_ / "web");
  ImageRequester requester;
  const CDNWebRequestInfo info{.Url = cdn.Url("icon.png")};
  // The requester is passed twice, once to take the texture and once for errors and progress;
  // these are separate receivers.
  ASSERT_TRUE(CDNWebRequest::NewRequest().SetTimeout(5).StartRequest<Ref<Texture>>(
      info, &requester, &requester, CDNWebRequestContext{"7"}));
  ASSERT_TRUE(StepUntil([&] { return requester.width > 0 || requester.error; }, 0));
  EXPECT_EQ(requester.width, 3);
  EXPECT_EQ(requester.id, "7");
  // The "?" is added even though the request has no parameters.
  EXPECT_EQ(requester.url, info.Url + "?");
  EXPECT_EQ(requester.last_progress, 1);

  // Without a receiver for the result the request does not start, and its component is gone after
  // the next frame.
  EXPECT_FALSE(CDNWebRequest::NewRequest().StartRequest<int>(info, nullptr, &requester));
  Step();
  EXPECT_FALSE(Scenes::FindComponent<CDNWebRequest>());
}

// Takes a bundle, or how its request failed.
struct BundleRequester : Tracked,
                         ICDNWebRequestEventReceiver<std::shared_ptr<Bundle>>,
                         ICDNWebRequestEventReceiver<> {
  void RequestSuccess(const CDNWebRequestInfo&, const std::shared_ptr<Bundle>& arrived,
                      const CDNWebRequestContext*) override {
    bundle = arrived;
  }
  void RequestError(const CDNWebRequestInfo&, int64_t, const std::string& text,
                    const CDNWebRequestContext*) override {
    error = text;
  }
  void RequestProgress(const CDNWebRequestInfo&, float, const CDNWebRequestContext*) override {}

  std::shared_ptr<Bundle> bundle;
  std::string error;
};

TEST_F(CdnRequests, ABundleArrivesOnlyIfThePublisherSignedItUnderItsName) {
  UseContent({{"Things/A.template.json", "{}"}});
  // The signature covers the name kit.bundle as well as the bytes, so the same bytes under the
  // name copy.bundle must be refused.
  const Bytes kit = SignedFile("kit.bundle", MakeZip({{"a.txt", ToBytes("a")}}),
                               LoadOrCreateKey(folder_ / "publisher.key"));
  WriteFile(folder_ / "web/kit.bundle", kit);
  WriteFile(folder_ / "web/copy.bundle", kit);
  LocalCdn cdn(folder_ / "web");
  const auto fetch = [&](const std::string& name) {
    BundleRequester requester;
    EXPECT_TRUE(CDNWebRequest::NewRequest().SetTimeout(5).StartRequest<std::shared_ptr<Bundle>>(
        {.Url = cdn.Url(name)}, &requester, &requester));
    // The requester is a local of this function, so it has to stay until the request has ended one
    // way or the other.
    EXPECT_TRUE(StepUntil([&] { return requester.bundle || !requester.error.empty(); }, 0));
    return std::pair(requester.bundle, requester.error);
  };
  const auto [bundle, no_error] = fetch("kit.bundle");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(AsText(bundle->Read("a.txt")), "a");
  EXPECT_THAT(fetch("copy.bundle").second, HasSubstr("the downloaded copy.bundle is refused"));
  EXPECT_THAT(fetch("gone.bundle").second, Not(IsEmpty()));
}

TEST_F(CdnRequests, ARoutineWaitsForAnUpdaterOperationUntilItIsDoneOrGone) {
  Waiter& waiter = CreatePersistent<Waiter>("Waiter");
  CDNYieldAsyncBase finishing;
  auto vanishing = std::make_unique<CDNYieldAsyncBase>();
  waiter.StartRoutine(waiter.Wait(&finishing));
  waiter.StartRoutine(waiter.Wait(vanishing.get()));
  Step(3);
  EXPECT_EQ(waiter.finished, 0);
  finishing.IsDone = true;
  // Destroying an operation must release the routine that waits on it; one that kept looking at
  // IsDone would read freed memory or wait forever.
  vanishing.reset();
  Step();
  EXPECT_EQ(waiter.finished, 2);
  // The base operation reports no progress of its own, even when it is done.
  EXPECT_EQ(finishing.Progress(), 0);
}

}  // namespace
}  // namespace qx
