#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/device/device.h"
#include "engine/web/web_request.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// A port of the loopback address whose queue of connections is full, so that the next one never completes.
class FullPort {
 public:
  FullPort() {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    const int listening = Open();
    if (bind(listening, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listening, 0) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot hold a port");
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 3; ++i) connect(Open(SOCK_NONBLOCK), reinterpret_cast<sockaddr*>(&address), size);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~FullPort() {
    for (const int socket : sockets_) close(socket);
  }

  int Port() const { return port_; }

 private:
  int Open(int flags = 0) {
    return sockets_.emplace_back(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
  }

  std::vector<int> sockets_;
  int port_ = 0;
};

class WebTest : public EngineTest {
 protected:
  WebTest() {
    using httplib::Request, httplib::Response;
    server_.Get("/echo", [](const Request& in, Response& out) {
      out.body = in.target + in.get_header_value("X-Name");
    });
    server_.Post("/echo", [](const Request& in, Response& out) {
      out.body = in.body + in.get_file_value("photo").content;
    });
    // Both promise more than they send; then one hangs up and the other falls silent.
    server_.Get("/(cut|stalled)", [this](const Request& in, Response& out) {
      out.set_content_provider(
          100, "text/plain", [this, stall = in.path == "/stalled"](size_t, size_t, httplib::DataSink& sink) {
            sink.write("0123456789", 10);
            if (stall) ending_.wait(false);
            return false;
          });
    });
    // A byte every 0.2 s for 4 s; and nothing for 4 s, then the whole answer.
    server_.Get("/trickle", [](const Request&, Response& out) {
      out.set_chunked_content_provider("text/plain", [sent = 0](size_t, httplib::DataSink& sink) mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sink.write("x", 1);
        if (++sent == 20) sink.done();
        return true;
      });
    });
    server_.Get("/to",
                [](const Request& in, Response& out) { out.set_redirect(in.get_param_value("where")); });
    // A redirect with the status asked for, and a "Location" only if one is asked for, even an empty one.
    server_.Get("/nowhere", [](const Request& in, Response& out) {
      out.status = std::stoi(in.get_param_value("status"));
      if (in.has_param("location")) out.set_header("Location", in.get_param_value("location"));
      if (out.status != 304) out.set_content("moved", "text/plain");
    });
    server_.Get("/late", [](const Request&, Response& out) {
      std::this_thread::sleep_for(std::chrono::seconds(4));
      out.body = "late";
    });
    host_ = fmt::format("http://127.0.0.1:{}", server_.bind_to_any_port("127.0.0.1"));
    thread_ = std::jthread([this] { server_.listen_after_bind(); });
  }
  ~WebTest() override {
    ending_ = true;
    ending_.notify_all();
    WebRequest::Shutdown();
    server_.stop();
  }

  std::shared_ptr<WebRequest> Fetch(WebRequestOptions options) {
    if (options.url.starts_with('/')) options.url.insert(0, host_);
    const auto request = WebRequest::Send(options);
    EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
    return request;
  }

  httplib::Server server_;
  std::string host_;
  std::atomic<bool> ending_ = false;
  std::jthread thread_;
};

TEST_F(WebTest, RequestsArriveAsTheyWereWritten) {
  EXPECT_EQ(Fetch({.url = "/echo?", .headers = {{"X-Name", "Ann"}}})->Text(), "/echo?Ann");
  EXPECT_EQ(Fetch({.url = "/echo", .body = std::string("a\0b", 3)})->Body(), (Bytes{'a', 0, 'b'}));
  EXPECT_EQ(Fetch({.url = "/echo", .form = {{"photo", "pixels", "me.png", "image/png"}}})->Text(), "pixels");
  EXPECT_TRUE(Fetch({.url = "/echo", .save_to = folder_ / "new/file"})->Succeeded());
  EXPECT_EQ(ReadTextFile(folder_ / "new/file"), "/echo");
}

TEST_F(WebTest, FailuresAreToldApartAndLeaveNoFile) {
  const Path file = folder_ / "file";
  const auto missing = Fetch({.url = "/missing", .save_to = file});
  EXPECT_TRUE(missing->IsHttpError() && !missing->IsNetworkError());
  EXPECT_EQ(missing->Status(), 404);

  const std::pair<WebRequestOptions, const char*> cases[] = {
      {{.url = "/cut", .save_to = file}, "Failed to receive data"},
      {{.url = "/stalled", .timeout_seconds = 0.05f, .save_to = file}, "Request timeout"},
      {{.url = "/echo", .save_to = folder_.Get()}, "Unable to write data"},
      {{.url = "file:///etc/hostname", .save_to = file}, "Unsupported protocol"}};
  for (const auto& [options, error] : cases) {
    const auto request = Fetch(options);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->ErrorText(), error);
    EXPECT_FALSE(FileExists(file));
  }
}

TEST_F(WebTest, WithoutATimeOutOfItsOwnARequestEndsOnlyOnceItStopsMoving) {
  // Longer than a busy machine keeps the trickle's server from sending.
  Device::Set("web_stall_seconds", "3");
  const FullPort full;
  const auto unconnected = WebRequest::Send({.url = fmt::format("http://127.0.0.1:{}/", full.Port())});
  const auto stalled = WebRequest::Send({.url = host_ + "/stalled"});
  const auto trickle = WebRequest::Send({.url = host_ + "/trickle"});
  // Its own time-out is all that it has.
  const auto late = WebRequest::Send({.url = host_ + "/late", .timeout_seconds = 20});
  ASSERT_TRUE(StepUntil(
      [&] { return unconnected->IsDone() && stalled->IsDone() && trickle->IsDone() && late->IsDone(); }));
  for (const auto& request : {unconnected, stalled}) {
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->ErrorText(), "Request timeout");
  }
  EXPECT_EQ(trickle->Text(), std::string(20, 'x'));
  EXPECT_EQ(late->Text(), "late");
}

TEST_F(WebTest, AStalledDownloadShowsItsProgressAndCanBeAborted) {
  const auto request = WebRequest::Send({.url = host_ + "/stalled", .save_to = folder_ / "file"});
  ASSERT_TRUE(StepUntil([&] { return request->Progress() == 0.1f; }));
  request->Abort();
  EXPECT_EQ(request->ErrorText(), "Request aborted");
  EXPECT_FALSE(FileExists(folder_ / "file"));
}

// Each target on the way is asked of the rule, read as the transfer reads it, and one that it refuses ends
// the request before anything is asked of it.
TEST_F(WebTest, ARedirectIsFollowedOnlyWhereTheRequestsRuleAllows) {
  static std::vector<std::string> asked;
  const auto rule = [](std::string_view url) {
    asked.emplace_back(url);
    return url.starts_with("http://127.0.0.1:");
  };
  const std::string far = "http://user:secret@refused.example:81/echo?token";
  const std::string via_far = "/to?where=" + UrlEncode(far);
  const struct {
    std::string path;
    std::vector<std::string> asked;
    std::string text, error;
  } cases[] = {
      {"/to?where=echo%3Fnear", {host_ + "/echo?near"}, "/echo?near", ""},
      {via_far, {far}, "", "Redirect refused: http://refused.example:81"},
      {"/to?where=" + UrlEncode(via_far),
       {host_ + via_far, far},
       "",
       "Redirect refused: http://refused.example:81"},
  };
  const Path file = folder_ / "file";
  for (const auto& [path, targets, text, error] : cases) {
    asked.clear();
    const auto request = Fetch({.url = path, .save_to = file, .may_follow = rule});
    EXPECT_EQ(asked, targets) << path;
    EXPECT_EQ(request->ErrorText(), error) << path;
    EXPECT_EQ(request->IsNetworkError(), !error.empty()) << path;
    EXPECT_EQ(FileExists(file) ? ReadTextFile(file) : "", text) << path;
    std::filesystem::remove(file);
  }
  // Without a rule, every target is taken.
  EXPECT_EQ(Fetch({.url = "/to?where=" + UrlEncode(host_ + "/echo?any")})->Text(), "/echo?any");
}

// A redirect that leads nowhere carries no answer: it fails with its status, as an HTTP error does, whether
// or not a rule looks at redirects, and its body is neither the answer nor the file.
TEST_F(WebTest, ARedirectThatLeadsNowhereFailsWithItsStatus) {
  const struct {
    std::string path;
    int status;
  } cases[] = {{"/nowhere?status=302", 302},
               {"/nowhere?status=302&location=", 302},
               {"/nowhere?status=301&location=", 301},
               {"/nowhere?status=300", 300},
               {"/nowhere?status=304", 304}};
  const Path file = folder_ / "file";
  for (const auto& [path, status] : cases) {
    for (const auto rule :
         {+[](std::string_view) { return true; }, static_cast<bool (*)(std::string_view)>(nullptr)}) {
      for (const Path& save_to : {file, Path()}) {
        const auto request = Fetch({.url = path, .save_to = save_to, .may_follow = rule});
        EXPECT_FALSE(request->Succeeded()) << path;
        EXPECT_TRUE(request->IsHttpError() && !request->IsNetworkError()) << path;
        EXPECT_EQ(request->Status(), status) << path;
        EXPECT_EQ(request->ErrorText(), fmt::format("HTTP/1.1 {}", status)) << path;
        EXPECT_FALSE(FileExists(file)) << path;
      }
    }
  }
  // One that leads somewhere still brings the answer from there.
  EXPECT_EQ(Fetch({.url = "/nowhere?status=307&location=echo%3Fthere"})->Text(), "/echo?there");
}

// Requests sent through a filler are used again once nobody holds them: nothing of one may reach the next.
TEST_F(WebTest, ARequestUsedAgainKeepsNothingOfItsLastTransfer) {
  const auto send = [&](std::string path, Path folder, std::string name, const WebRequest** seen = nullptr) {
    auto request = WebRequest::Send([&](WebRequestOptions& options) {
      EXPECT_TRUE(options.url.empty() && options.save_to.empty() && options.save_name.empty() &&
                  options.headers.empty() && !options.body && !options.may_follow);
      options.url = host_ + path;
      options.may_follow = [](std::string_view url) { return !Contains(url, "refused"); };
      options.save_to = std::move(folder);
      options.save_name = std::move(name);
    });
    if (seen) *seen = request.get();
    EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
    return request;
  };
  const WebRequest* first = nullptr;
  const WebRequest* again = nullptr;
  EXPECT_EQ(send("/to?where=http://refused.example", {}, {}, &first)->ErrorText(),
            "Redirect refused: http://refused.example");
  EXPECT_EQ(send("/missing", {}, {}, &again)->Status(), 404);
  EXPECT_EQ(again, first);
  const auto saved = send("/echo?saved", folder_ / "in", "file", &again);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(saved->Succeeded() && !saved->IsHttpError() && saved->Status() == 200 && saved->Body().empty());
  EXPECT_EQ(ReadTextFile(folder_ / "in/file"), "/echo?saved");

  // One that is still held is left alone.
  const auto stalled = send("/cut", folder_ / "in", "cut");
  EXPECT_EQ(stalled->ErrorText(), "Failed to receive data");
  EXPECT_FALSE(FileExists(folder_ / "in/cut"));
  const auto text = send("/echo?text", {}, {}, &again);
  EXPECT_TRUE(again != stalled.get() && again != saved.get());
  EXPECT_EQ(text->Text(), "/echo?text");
  EXPECT_EQ(saved->Url(), host_ + "/echo?saved");
  EXPECT_EQ(stalled->ErrorText(), "Failed to receive data");
  EXPECT_EQ(ReadTextFile(folder_ / "in/file"), "/echo?saved");
}

// The updater sends a few downloads at a time, in every update.
TEST_F(WebTest, SendingNoMoreRequestsAtOnceThanBeforeAllocatesNothing) {
  for (int round = 0; round < 4; ++round) {
    std::vector<std::shared_ptr<WebRequest>> requests(3);
    const uint64_t allocations = AllocationsIn([&] {
      for (std::shared_ptr<WebRequest>& request : requests) {
        request =
            WebRequest::Send([&](WebRequestOptions& options) { options.url.assign(host_).append("/echo"); });
      }
    });
    if (round > 0) {
      EXPECT_EQ(allocations, 0u) << "round " << round;
    }
    EXPECT_TRUE(StepUntil([&] { return std::ranges::all_of(requests, &WebRequest::IsDone); }));
    for (const std::shared_ptr<WebRequest>& request : requests) EXPECT_EQ(request->Text(), "/echo");
  }
}

// An aborted request is over at once, while the web thread may still be ending its transfer. It is not used
// again before that end has been delivered, or the end would reach the next request.
TEST_F(WebTest, AnAbortedRequestIsNotUsedAgainBeforeItsTransferHasEnded) {
  const auto send = [&](const char* path) {
    return WebRequest::Send([&](WebRequestOptions& options) { options.url = host_ + path; });
  };
  auto stalled = send("/stalled");
  ASSERT_TRUE(StepUntil([&] { return stalled->Progress() == 0.1f; }));
  stalled->Abort();
  const WebRequest* aborted = stalled.get();
  stalled.reset();
  const auto next = send("/echo?next");
  EXPECT_NE(next.get(), aborted);
  ASSERT_TRUE(StepUntil([&] { return next->IsDone(); }));
  EXPECT_TRUE(next->Succeeded()) << next->ErrorText();
  EXPECT_EQ(next->Text(), "/echo?next");
}

}  // namespace
}  // namespace qx
