#include <httplib.h>

#include "core/game_manager.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/scene/scene.h"
#include "net/server_time.h"
#include "net/web/http_client_proxy.h"
#include "net/web/web_request_task.h"
#include "resources/sync_catalog.h"
#include "tests/support/engine_test.h"
#include "ui/select_image_proxy.h"

namespace qx {
namespace {

TEST(ServerTime, EachAnswerWeighsHalfAndOnlyNearStampsCount) {
  ServerTimeAdjuster clock;
  const int64_t own = clock.GetSelfServerTime();
  EXPECT_NEAR(own, Time::LocalMilliseconds() - 1'609'459'200'000, 60'000);
  EXPECT_EQ(clock.GetServerDeltaTime(own - 100), 0);

  clock.StartTimeAdjust();
  clock.OnTimeAdjust(1000, 1600);
  clock.OnTimeAdjust(2000, 2400);
  clock.OnTimeAdjust(0, 9000);
  clock.Tick(33);
  const int64_t now = clock.GetSelfServerTime();
  EXPECT_EQ(now, own - 500 + 33);
  for (const int age : {500, -500, 501, -501})
    EXPECT_EQ(clock.GetServerDeltaTime(now - age), std::abs(age) > 500 ? 0 : age);

  for (int step = 0; step < 6; ++step) {
    EXPECT_FALSE(clock.IsAdjusting());
    clock.TimeAdjust();
  }
  EXPECT_TRUE(clock.IsAdjusting());
}

class Http : public EngineTest {
 protected:
  Http() {
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
      const std::lock_guard lock(lock_);
      for (const auto& [name, part] : request.files) {
        if (name.empty() && part.filename.empty()) {
          photos_.push_back(part.content);
        } else {
          form_[name] = part.content;
        }
      }
      seen_.push_back(request.target + request.get_header_value("Content-Type") + request.body);
      response.status = request.path == "/good" ? 200 : 503;
      response.body = "fine";
    };
    server_.Get(".*", answer).Post(".*", answer);
    server_.set_keep_alive_max_count(1);  // An idle connection would hold up the stop.
    base_ = fmt::format("http://127.0.0.1:{}", server_.bind_to_any_port("127.0.0.1"));
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Http() override {
    server_.stop();
    thread_.join();
  }

  std::pair<bool, std::string> RunTask(std::vector<std::string> paths, const std::string& args) {
    for (std::string& path : paths) path.insert(0, base_);
    std::optional<std::pair<bool, std::string>> end;
    auto task = std::make_shared<WebRequestTask>(paths, args, [&](bool ok, const std::string& text) {
      end = {ok, text};
    });
    task->SetProgressCallback([this](float) { requests_at_last_progress_ = Seen().size(); });
    std::exchange(task, nullptr)->StartRequest(20);
    EXPECT_TRUE(StepUntil([&] { return end.has_value(); }));
    return end.value();
  }
  std::vector<std::string> Seen() {
    const std::lock_guard lock(lock_);
    return seen_;
  }

  std::string base_;
  std::map<std::string, std::string> form_;  // The other parts, by name.
  std::vector<std::string> photos_;          // The parts with neither a name nor a file name.
  size_t requests_at_last_progress_ = 0;

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::string> seen_;
};

TEST_F(Http, ATaskMakesSixPassesOverFailingUrls) {
  const auto [ok, text] = RunTask({"/a", "/b", "/c"}, "");
  EXPECT_FALSE(ok);
  EXPECT_THAT(text, ::testing::EndsWith("\t url:" + base_ + "/c\t ErrorCode:503"));
  ASSERT_EQ(Seen().size(), 18);
  EXPECT_EQ(Seen()[16], "/b?");
  EXPECT_EQ(requests_at_last_progress_, 3);
  EXPECT_GE(Time::FrameCount(), 18);
  Step();
  EXPECT_THAT(Scenes::FindComponents<Network::WebRequest>(), IsEmpty());
}

TEST_F(Http, ATaskStopsAtTheFirstAnswer) {
  EXPECT_EQ(RunTask({"/a", "/good", "/c"}, "x=1"), std::pair(true, std::string("fine")));
  EXPECT_THAT(Seen(), ElementsAre("/a?x=1", "/good?x=1"));
  EXPECT_FALSE(RunTask({}, "").first);
}

TEST_F(Http, TheFeedbackFormSendsOnlyItsOwnFieldsAndItsPhotosAsPartsWithoutNames) {
  SyncCatalog::s_Initialized = true;
  Device::Set("reachability", "none");
  GameManager::StartGameManager();
  SceneObject& panel = SceneObject::Create("Photos");
  SelectImageProxy& photos = panel.AddComponent<SelectImageProxy>();
  Step();
  for (const std::string_view picture : {"first", "second"}) {
    photos.FileInfos.push_back(std::make_shared<FileItemInfo>(nullptr));
    photos.FileInfos.back()->TextureData = Bytes(picture.begin(), picture.end());
  }
  HttpClientProxy::InitSelectImageProxy(panel);
  Scripts().Globals().Set("url", base_ + "/good");
  RunScript(R"(
    HttpClientProxy.SetOnPostFinishEvent(function(text) answer = text end)
    HttpClientProxy.PostHttpData(url, '{"timestamp": 17, "other": "x", "fld_content": "stuck"}'))");
  ASSERT_TRUE(StepUntil([&] { return Scripts().Global("answer").As<std::string>() == "fine"; }));
  EXPECT_THAT(photos_, ElementsAre("first", "second"));
  EXPECT_THAT(form_, ElementsAre(std::pair("fld_content", "stuck"), std::pair("timestamp", "17")));
}

TEST_F(Http, APostCarriesItsArgumentsAndAnUnsignedBundleIsAnError) {
  struct Receiver : Tracked, IWebRequestEventReceiver<ZipReader>, IWebRequestEventReceiver<> {
    void RequestSuccess(const WebRequestInfo&, const ZipReader&, const WebRequestContext&) override {
      end = "taken";
    }
    void RequestError(const WebRequestInfo&, int64_t, const std::string&,
                      const WebRequestContext& context) override {
      end = context.RequestId;
    }
    void RequestProgress(const WebRequestInfo&, float, const WebRequestContext&) override {}
    std::string end;
  } receiver;
  const WebRequestInfo info{base_ + "/good", "{}", WebRequestMethodType::PostJson};
  EXPECT_FALSE(Network::WebRequest::NewRequest().StartRequest<Bytes>(info, nullptr, &receiver));
  EXPECT_TRUE(
      Network::WebRequest::NewRequest().StartRequest<ZipReader>(info, &receiver, &receiver, {"mine"}));
  ASSERT_TRUE(StepUntil([&] { return !receiver.end.empty(); }));
  EXPECT_EQ(receiver.end, "mine");
  EXPECT_THAT(Seen(), ElementsAre("/goodapplication/json;charset=utf-8{}"));
}

}  // namespace
}  // namespace qx
