/*
 * Runs the resource layer against a small set of template files and checks what reaches callers,
 * in which order and at what cost. The cases go from the manager's asynchronous loads and instance
 * reuse, through the holds it takes in the catalogue, to ordinal queues, scenes and bundle
 * providers. Most start a request, step frames until callbacks have filled a counter or log, then
 * compare that with the expected result. The managers are reached through static calls, so a case
 * that repeats a load first forgets the templates left by the round before.
 */
#include <thread>

#include "engine/assets/background_loading.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "engine/device/device.h"
#include "engine/scene/scene.h"
#include "resources/asset_bundle_manager.h"
#include "resources/catalog_resource_manager.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"
#include "resources/sync_bundle_provider.h"
#include "resources/sync_catalog.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"
#include "tools/pack/packer.h"

namespace qx {
namespace {

class Resources : public EngineTest {
 protected:
  Resources() {
    Files files{{"Resources/Spare.template.json", "{}"}};
    // The scale of 2 differs from kOne, so a case can tell a restored template scale from one that
    // a caller has set.
    for (int i = 0; i < 20; ++i)
      files[fmt::format("Things/T{}.template.json", i)] = R"({"scale": [2, 2, 2]})";
    UseContent(files);
    // Set by hand, so that loads can run without an initialisation step first.
    SyncCatalog::s_Initialized = true;
  }

  // Logs the path that the callback is given, with "no " before it if the object is null, so a
  // failed load keeps its place in the order. The handlers capture the fixture and must not run
  // after it is gone.
  LoadResourceCompleteEventHandler Note() {
    return [this](const std::string& path, const AnyRef& object) {
      seen_.push_back(object ? path : "no " + path);
    };
  }
  Callback<void()> Note(std::string text) {
    return [this, text] { seen_.push_back(text); };
  }
  // Waits for at least this many entries, since one frame can add several. The caller still has to
  // compare the whole log to find a surplus.
  bool Await(size_t count) {
    return StepUntil([&] { return seen_.size() >= count; });
  }

  std::vector<std::string> seen_;
};

TEST_F(Resources, KeepThreeLoadsInFlightOrTwelveUnderTheLoadingScreen) {
  for (const auto& [loading_screen, limit] : {std::pair(false, 3), {true, 12}}) {
    // Without this the second pass would be served from the templates of the first, and nothing
    // would be in flight.
    ResourceManager::ForgetTemplates();
    ResourceManager::SetBackgroundLoadingPriority(loading_screen);
    EXPECT_EQ(BackgroundLoading::Priority(), loading_screen ? ThreadPriority::High : ThreadPriority::Normal);
    EXPECT_EQ(BackgroundLoading::UploadTimeSlice(), loading_screen ? 8 : 2);
    // Only loads that yield an object are counted, so a failed one leaves the total below 20 and
    // the wait fails.
    int answered = 0, most = 0;
    for (int i = 0; i < 20; ++i)
      ResourceManager::LoadResource<Template>(fmt::format("Things/T{}", i),
                                              [&](const AnyRef& o) { answered += !!o; });
    // The comma expression samples the loads in flight at every poll, before it tests for the end.
    // Twenty requests exceed both limits, so the peak must equal the limit: 3 in the first pass
    // and 12 in the second.
    ASSERT_TRUE(
        StepUntil([&] { return most = std::max(most, ResourceManager::LoadsInFlight()), answered == 20; }));
    EXPECT_EQ(most, limit);
  }
}

// Tiles load by the hundred as the player crosses into new ground, so the queue that their loads wait in
// keeps its room.
TEST_F(Resources, LoadsThatWaitInAWarmQueueTakeNothingFromTheHeap) {
  // The paths are formatted beforehand, so their strings do not count as allocations of the
  // requests.
  std::vector<std::string> paths;
  for (int i = 0; i < 20; ++i) paths.push_back(fmt::format("Things/T{}", i));
  int answered = 0;
  // Returns the allocations made by the twenty requests alone; forgetting the templates lies
  // outside the measured part. The caller must wait for all the answers before the next round,
  // because the counter starts again from 0.
  const auto request_all = [&] {
    ResourceManager::ForgetTemplates();
    answered = 0;
    return AllocationsIn([&] {
      for (const std::string& path : paths) {
        ResourceManager::LoadResource<Template>(
            path, ObjectFunctionCallback::Pooled([&](const AnyRef& o) { answered += !!o; }));
      }
    });
  };
  // Until the pool has room for what a round holds at once.
  for (int round = 0; round < 4; ++round) {
    request_all();
    ASSERT_TRUE(StepUntil([&] { return answered == 20; }));
  }
  for (int round = 0; round < 8; ++round) {
    EXPECT_EQ(request_all(), 0u) << round;
    ASSERT_TRUE(StepUntil([&] { return answered == 20; }));
  }
}

TEST_F(Resources, TheLoadingThreadsFollowTheMostUrgentLoadInFlight) {
  using enum ResourceLoadPriority;
  const struct {
    ResourceLoadPriority priority;
    ThreadPriority in_flight;
  } cases[] = {{Priority_High, ThreadPriority::High}, {Priority_Low, ThreadPriority::Normal}};
  for (const auto& [priority, in_flight] : cases) {
    ResourceManager::ForgetTemplates();
    ResourceManager::SetBackgroundLoadingPriority(false);
    std::optional<ThreadPriority> seen;
    // The priority is read inside the callback, while this load still counts as in flight. With
    // the background priority off, a high load gives High and a low one Normal.
    ResourceManager::LoadResource<Template>(
        "Things/T1", [&](const AnyRef&) { seen = BackgroundLoading::Priority(); }, priority);
    ASSERT_TRUE(StepUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(*seen, in_flight);
    // One more frame lets the manager see that nothing is in flight and drop back to Normal.
    Step();
    EXPECT_EQ(BackgroundLoading::Priority(), ThreadPriority::Normal);
  }
}

// Forty requests for one path share a load. The wait ends after the first frame that answers any,
// so the log holds what one frame serves: ten callbacks, from 39 down to 30. The other thirty are
// still waiting then.
TEST_F(Resources, ServeMergedRequestsNewestFirstWithinTheFramesBudget) {
  std::vector<int> order;
  for (int i = 0; i < 40; ++i)
    ResourceManager::LoadResource<Template>("Things/T0", [&, i](const AnyRef&) { order.push_back(i); });
  ASSERT_TRUE(StepUntil([&] { return !order.empty(); }));
  EXPECT_THAT(order, ElementsAre(39, 38, 37, 36, 35, 34, 33, 32, 31, 30));
}

TEST_F(Resources, AnswerARequestThatComesJustAfterAFailedLoadWasAnswered) {
  int answers = 0;
  const auto count = [&](const AnyRef&) { ++answers; };
  ResourceManager::LoadResource<Template>("Missing", count);
  ResourceManager::LoadResource<Template>(
      "Things/T0", [&](const AnyRef&) { ResourceManager::LoadResource<Template>("Missing", count); });
  // Both are done before the manager next looks, so they are answered in one frame.
  Step();
  // No frame is stepped during the sleep, so both loads can finish without either being answered
  // yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The second request for the missing path is made from a callback while answers are being given
  // out. It must get an answer of its own and not be lost with the finished load, hence 2.
  EXPECT_TRUE(StepUntil([&] { return answers == 2; }));
  // The number of messages is left open, since the two requests may or may not share one load.
  EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("Res Load Failed")));
}

TEST_F(Resources, ParkInstancesAndClearThemByType) {
  // The two instances differ in their clear type: this one has the default and outlives a scene
  // switch, the other is marked to go with it.
  const Handle first = ResourceManager::LoadResourceSyncInstance("Things/T1");
  const Handle brief =
      ResourceManager::LoadResourceSyncInstance("Things/T1", AutoInstanceClearType::StartSwitchScene);
  first->SetLocalScale(kOne);
  // Collecting parks the object: it is deactivated and its scale goes back from kOne to the
  // template's 2. The next request for the path hands out this same object instead of a new one.
  EXPECT_TRUE(ResourceManager::CollectResourceInstance(first));
  EXPECT_FALSE(first->IsActiveSelf());
  EXPECT_EQ(first->LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(ResourceManager::LoadResourceSyncInstance("Things/T1"), first);

  // The mixed-case path went to the catalogue once, so one release frees it.
  ResourceManager::ClearResourceFromCache<Template>("Things/T1");
  EXPECT_EQ(Catalogue::HeldCount(), 0);

  // The handles are checked a frame after each clear. The scene switch takes the marked instance
  // only; the wider clear below takes the parked-and-reused one too.
  ResourceManager::ClearByStartSwitchScene();
  Step();
  EXPECT_TRUE(first && !brief);
  ResourceManager::ClearByStartCollectionUnloadUnusedAssets();
  Step();
  EXPECT_FALSE(first);

  // An object that the manager did not create has no path on record, so it is refused with a
  // logged error.
  EXPECT_FALSE(ResourceManager::CollectResourceInstance(SceneObject::Create("stranger")));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("没有找到实例的路径")));
}

// The addresses that the catalogue layer releases at a scene change, as its trace shows them.
std::shared_ptr<std::vector<std::string>> TraceReleases() {
  // The releases are read from the log, so the trace has to be on before the first one.
  CatalogLogManager::IsShowLog = true;
  // Shared between the listener and the caller, because the listener stays registered after this
  // function returns.
  auto released = std::make_shared<std::vector<std::string>>();
  Log::Written().Add([released](const LogEntry& entry) {
    // Must match the logged text byte for byte, the full-width colon included. Otherwise the list
    // stays empty, and the checks that expect no release would pass without proving anything.
    constexpr std::string_view kTrace = "[assetundle] unloaded：";
    if (entry.text.starts_with(kTrace)) released->push_back(entry.text.substr(kTrace.size()));
  });
  return released;
}

// Tiles load and release the same assets again and again while the player crosses ground.
TEST_F(Resources, ASceneChangeReleasesOnceEachHoldThatTheManagerStillHas) {
  const auto released = TraceReleases();
  // Each round gives back its holds on T1 and T2, while T3 is held once however often it is
  // requested. Fifty rounds must therefore leave one hold, not a hundred and fifty.
  for (int round = 0; round < 50; ++round) {
    ResourceManager::LoadResourceSync<Template>("Things/T1");
    bool answered = false;
    ResourceManager::LoadResource<Template>("Things/T2", [&](const AnyRef& o) { answered = !!o; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    // Loaded once, then taken from the manager's templates.
    ResourceManager::LoadResourceSync<Template>("Things/T3");
    ResourceManager::ClearResourceFromCache<Template>("Things/T1");
    ResourceManager::ClearResourceFromCache<Template>("Things/T2");
  }
  CatalogResourceManager::LoadResourceSync<Template>("Things/T4");
  CatalogResourceManager::LoadResourceSync<Template>("Things/T4");
  ResourceManager::LoadResourceSync<Template>("Things/T1");
  // Counts addresses, not holds: T3, T4 and T1 make 3, although T4 is held twice.
  EXPECT_EQ(Catalogue::HeldCount(), 3);

  ResourceManager::ClearByStartCollectionUnloadUnusedAssets();
  // T4 appears twice, once for each hold. T1 comes last because its earlier holds were given back
  // and only the one taken after the loop remains.
  EXPECT_THAT(*released, ElementsAre("things/t3_template", "things/t4_template", "things/t4_template",
                                     "things/t1_template"));
  EXPECT_EQ(Catalogue::HeldCount(), 0);
  released->clear();
  ResourceManager::ClearByStartCollectionUnloadUnusedAssets();
  EXPECT_THAT(*released, IsEmpty());
}

TEST_F(Resources, AHoldMadeBesideTheManagerOutlastsTheManagersSceneChange) {
  const auto released = TraceReleases();
  // T1 now has two holds, one through the manager's layer and one taken straight from the
  // catalogue. The first clear by path uses up the manager's, so the scene change has nothing to
  // release and one hold remains.
  CatalogResourceManager::LoadResourceSync<Template>("Things/T1");
  ASSERT_TRUE(Catalogue::LoadSync("things/t1_template", TypeOf<Template>())->Result());
  ResourceManager::ClearResourceFromCache<Template>("Things/T1");
  ResourceManager::ClearByStartCollectionUnloadUnusedAssets();
  EXPECT_THAT(*released, IsEmpty());
  EXPECT_EQ(Catalogue::HeldCount(), 1);
  // A release of what the manager no longer holds still goes to the catalogue.
  ResourceManager::ClearResourceFromCache<Template>("Things/T1");
  EXPECT_EQ(Catalogue::HeldCount(), 0);
}

TEST_F(Resources, CompleteOneOwnersRequestsInOrder) {
  // T2 is loaded beforehand, so its request could be answered before T1's. The loader must still
  // report T1 first.
  ResourceManager::LoadResourceSync<Template>("Things/T2");
  OrdinalResourceLoader loader;
  loader.LoadResource<Template>("Things/T1", Note());
  loader.LoadResource<Template>("Things/T2", Note());
  // An action that throws is logged, and the queue moves on to the next.
  loader.NewEmptyAction([] { throw Error("broken"); });
  // The second path is the fallback: the first fails and is logged, and the callback then receives
  // "Spare" as its path.
  loader.LoadResource<Template>("Missing", "Spare", Note());
  loader.NewEmptyHighPriorityAction(Note("urgent"));
  loader.NewEmptyAction(Note("top"), true);
  ASSERT_TRUE(Await(5));
  // T1 was already running when the two urgent actions came, so they follow it. They go ahead of
  // the waiting T2, in the order in which they were added.
  EXPECT_THAT(seen_, ElementsAre("Things/T1", "urgent", "top", "Things/T2", "Spare"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken"), HasSubstr("Res Load Failed")));
}

TEST_F(Resources, AnActionInFlightAtClearDoesNotAdvanceTheNewQueue) {
  // Keeps each started action alive after the queue has dropped it, so that the case can complete
  // it by hand at a chosen moment.
  std::vector<std::shared_ptr<GeneralOrdinalExecutorAction>> started;
  const auto slow = [&] {
    return std::make_shared<GeneralOrdinalExecutorAction>(
        [&](const auto& action) { started.push_back(action); });
  };
  OrdinalExecutor executor;
  executor.NewAction(slow());
  executor.NewEmptyAction(Note("dropped"));
  executor.Clear();
  executor.NewAction(slow());
  executor.NewEmptyAction(Note("after"));
  // This action belongs to the cleared queue. If its late completion counted for the current one,
  // "after" would run while the second slow action was still in progress.
  started.at(0)->ActionComplete();
  EXPECT_THAT(seen_, IsEmpty());
  started.at(1)->ActionComplete();
  EXPECT_THAT(seen_, ElementsAre("after"));
}

TEST_F(Resources, ALongRowOfImmediateCompletionsNeedsNoStack) {
  OrdinalExecutor executor;
  // While updates are off, actions only pile up; turning them on runs the whole row within one
  // call. If each completion started its successor by a nested call, 200,000 levels would exhaust
  // the stack.
  executor.UpdateEnabled(false);
  for (int i = 0; i < 200'000; ++i)
    executor.NewAction(
        std::make_shared<GeneralOrdinalExecutorAction>([](const auto& a) { a->ActionComplete(); }));
  executor.NewEmptyAction(Note("end"));
  EXPECT_THAT(seen_, IsEmpty());
  executor.UpdateEnabled(true);
  EXPECT_THAT(seen_, ElementsAre("end"));
}

TEST_F(Resources, ScriptsLoadThroughTheLanguageRemapAndGetTheirContextBack) {
  // The script keeps no reference to the loader, the callback or the context table, and then
  // forces a collection. They must survive until the answer comes.
  RunScript(R"(
    ResourceLanguageManager.SetResourceLanguagePathDic({'Sign'}, {'Things/T3'})
    OrdinalResourceLoader.New():LoadResource(SceneObject, 'Sign', function(path, object, contexts)
      result = path .. ' ' .. contexts[1]
      loaded = object
    end, {'mine'})
    collectgarbage())");
  ASSERT_TRUE(StepUntil([&] { return !!Scripts().Global("result"); }));
  // The callback sees the path as the script asked for it, while the instance is recorded under
  // the remapped path.
  EXPECT_EQ(Scripts().Global("result").ToText(), "Sign mine");
  EXPECT_EQ(ResourceManager::GetResourceInstancePath(Scripts().Global("loaded").As<Handle<SceneObject>>()),
            "Things/T3");
}

TEST_F(Resources, ATemplateWinsOverTheModelOfItsName) {
  // Both files answer to the name Things/Pennant. The template builds on the model and adds a tag,
  // so the tag shows which of them was loaded.
  UseContent({{"Things/Pennant.gltf", ReadTextFile(SourceFolder() / "sample/content/Landmarks/Pennant.gltf")},
              {"Things/Pennant.template.json", R"({"template": "Things/Pennant.gltf", "tag": "Dressed"})"}});
  EXPECT_EQ(ResourceManager::LoadResourceSyncInstance("Things/Pennant")->Tag(), "Dressed");
}

TEST_F(Resources, ASceneComesFromItsOwnSignedBundle) {
  const Bytes bundle = MakeZip({{"Cave.scene.json", ToBytes("{}")}});
  WriteFile(Device::DataFolder() / "Resources/Levels/Cave.scene",
            SignedFile("Cave.scene", bundle, LoadOrCreateKey(folder_ / "publisher.key")));
  std::shared_ptr<SceneBundleRef> scene;
  ResourceManager::LoadScene("Levels/Cave", "Cave",
                             [&](const AnyRef& loaded) { scene = loaded.Share<SceneBundleRef>(); });
  ASSERT_TRUE(StepUntil([&] { return scene != nullptr; }));
  EXPECT_TRUE(scene->IsValid());
  ResourceManager::ClearByStartCollectionUnloadUnusedAssets();
  // The shared pointer keeps the reference object alive but not the scene's bundle, so holders
  // have to test IsValid after a clear.
  EXPECT_FALSE(scene->IsValid());
}

TEST_F(Resources, BuiltInResourcesLoadAtOnceOrLaterAndAMissingOneIsLogged) {
  AssetBundleManager bundles;
  const auto at_once = bundles.LoadResource("Spare", "Spare", TypeOf<Template>(), false);
  EXPECT_TRUE(at_once->IsDone());
  EXPECT_TRUE(at_once->GetAsset());
  // Without the last argument the load is deferred, so it cannot be done on return. The lower-case
  // name with an empty second argument still leads to the same asset object.
  const auto later = bundles.LoadResource("spare", "", TypeOf<Template>());
  EXPECT_FALSE(later->IsDone());
  ASSERT_TRUE(StepUntil([&] { return later->IsDone(); }));
  EXPECT_EQ(later->GetAsset(), at_once->GetAsset());

  // T1 exists as content but not under Resources, so the built-in lookup fails. The request still
  // counts as done, with a null asset.
  const auto missing = bundles.LoadResource("Things/T1", "", TypeOf<Template>(), false);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->GetAsset());
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("the built-in resource Things/T1 cannot be loaded")));
}

TEST_F(Resources, ASynchronousBundleProviderReadsABundleWhenALoadFirstNeedsIt) {
  Catalogue::SetBundleProvider(std::make_shared<SyncBundleProvider>());
  const Path file = Device::ContentFolder() / "things.bundle";
  const auto loading = Catalogue::LoadAsync("things/t3_template", TypeOf<Template>());
  // The bundle is in memory already, so the load does not need the file any more.
  std::filesystem::remove(file);
  ASSERT_TRUE(StepUntil([&] { return loading->IsDone(); }));
  EXPECT_TRUE(loading->Result<Template>());

  // The reload drops the bundle from memory. The next load must open the file again, which is gone
  // by now, and it ends with an error text instead of hanging.
  Catalogue::Reload();
  const auto failing = Catalogue::LoadAsync("things/t4_template", TypeOf<Template>());
  ASSERT_TRUE(StepUntil([&] { return failing->IsDone(); }));
  EXPECT_THAT(failing->ErrorText(), HasSubstr("things.bundle cannot be opened"));
}

TEST_F(Resources, ASynchronousBundleIsCheckedAgainstTheCrcOfItsRequest) {
  const Path built_in = Device::ContentFolder() / "things.bundle";
  const uint32_t crc = Crc32(ReadFile(built_in));
  const Path unsigned_download = folder_ / "things.bundle";
  // Holds another bundle's bytes under the requested name, so its CRC cannot be expected to match
  // and the download is refused.
  WriteFile(unsigned_download, ReadFile(Device::ContentFolder() / "resources.bundle"));
  const struct {
    BundleRequest request;
    const char* error;  // Empty if it opens.
  } cases[] = {
      {{"things.bundle", built_in, {}, std::nullopt}, ""},
      {{"things.bundle", built_in, {}, BundleRequestOptions{crc}}, ""},
      {{"things.bundle", built_in, {}, BundleRequestOptions{crc + 1}}, "its CRC-32 is"},
      {{"things.bundle", folder_ / "gone.bundle", {}, std::nullopt}, "things.bundle cannot be opened"},
      // A download that is refused gives way to the built-in one, which must then have the CRC.
      {{"things.bundle", built_in, unsigned_download, BundleRequestOptions{crc}}, ""},
  };
  for (const auto& [request, error] : cases) {
    SCOPED_TRACE(request.File().string());
    // A new resource for each request, so a bundle opened by one case cannot hide a failure in the
    // next.
    SyncAssetBundleResource resource;
    if (*error) {
      EXPECT_THAT(ErrorOf([&] { resource.Start(request); }), HasSubstr(error));
      EXPECT_FALSE(resource.GetAssetBundle());
    } else {
      resource.Start(request);
      EXPECT_THAT(resource.GetAssetBundle()->Entries(), Not(IsEmpty()));
    }
  }
  // A refused download is logged because loading goes on with the built-in file. The two cases
  // that fail outright throw instead and add nothing here.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("the downloaded things.bundle is refused")));
}

TEST_F(Resources, AnActionThatTimesOutFreesTheQueue) {
  OrdinalExecutor executor;
  // With no function to run, nothing ever completes this action, so only its timeout can let the
  // queue go on.
  const auto endless = std::make_shared<GeneralOrdinalExecutorAction>(nullptr);
  endless->SetTimeoutDuration(1);
  executor.NewAction(endless);
  executor.NewEmptyAction(Note("next"));
  // The timeout of 1 must outlast 45 steps and be over by the 55th. The margin on both sides keeps
  // the case independent of the exact frame.
  Step(45);
  EXPECT_THAT(seen_, IsEmpty());
  Step(10);
  EXPECT_THAT(seen_, ElementsAre("next"));
}

TEST_F(Resources, AFailedCatalogueInitialisationIsLogged) {
  // Without its catalogue file the initialisation fails: the error is logged and the ready
  // callback is not called.
  std::filesystem::remove(Device::ContentFolder() / "catalog.json");
  CatalogResourceManager::Init(Note("ready"));
  Step(2);
  EXPECT_THAT(seen_, IsEmpty());
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("catalog init error")));
}

}  // namespace
}  // namespace qx
