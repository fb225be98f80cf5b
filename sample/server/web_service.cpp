#include "sample/server/web_service.h"

#include <httplib.h>

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "sample/server/gateway.h"

namespace qx::server {
namespace {

// A report's words and photos together; anything longer is refused before it is read.
constexpr size_t kMaxReportBytes = 16 << 20;

// Within the CDN tree.
constexpr const char *kPrepareProfile = "prepare/profile.txt", *kGameProfile = "game/profile.txt";

// A profile lists patch versions, oldest first, and a resource version is one without its last number.
std::string NewestResourceVersion(const Path& profile) {
  const std::string text = ReadTextFile(profile);
  const std::string_view newest = Trim(Split(Trim(text), '\n').back());
  return std::string(newest.substr(0, newest.rfind('.')));
}

}  // namespace

WebService::WebService(int port, Path cdn_folder, int game_port)
    : cdn_folder_(std::move(cdn_folder)),
      game_port_(game_port),
      server_(std::make_unique<httplib::Server>()) {
  server_->Get("/launcher", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(LauncherReply(), "application/json");
  });
  // The game's problem reports: their kind, a few words and the photos that came with them, told on the
  // server's log. A photo is a part with neither a name nor a file name.
  server_->set_payload_max_length(kMaxReportBytes);
  server_->Post("/feedback", [](const httplib::Request& request, httplib::Response& response) {
    int photos = 0;
    std::string words, kind = "?";
    for (const auto& [name, part] : request.files) {
      if (name.empty() && part.filename.empty()) ++photos;
      if (name == "fld_content") words = part.content;
      if (name == "fld_problem_id" && !part.content.empty() && part.content.size() < 4 &&
          std::ranges::all_of(part.content, [](char c) { return c >= '0' && c <= '9'; }))
        kind = part.content;
    }
    // On one line of its own, whatever the player typed.
    words.resize(std::min<size_t>(words.size(), 200));
    std::ranges::replace_if(
        words, [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    fmt::print(stderr, "A problem report of kind {} with {} photos: {}\n", kind, photos, words);
    response.set_content("Thank you: the report is in.", "text/plain");
  });
  server_->set_mount_point("/cdn", cdn_folder_);
  server_->set_keep_alive_timeout(1);  // Seconds. Stopping waits for idle connections.
  // The library's own choice would let a second server share the port without a word.
  server_->set_socket_options([](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  port_ = port == 0 ? server_->bind_to_any_port(kAddress) : server_->bind_to_port(kAddress, port) ? port : -1;
  if (port_ < 0) throw Error("cannot listen on port {}", port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping has no effect before it runs.
  while (!server_->is_running()) std::this_thread::yield();
}

WebService::~WebService() {
  server_->stop();
  thread_.join();
}

std::string WebService::LauncherReply() const {
  const auto url_of = [&](const char* file) {
    return fmt::format("http://{}:{}/cdn/{}", kAddress, port_, file);
  };
  Json param = Json::Object{{"open_debug", "1"}};
  if (FileExists(cdn_folder_ / kPrepareProfile)) param.Set("cdn_pr_url", url_of(kPrepareProfile));
  if (FileExists(cdn_folder_ / kGameProfile)) {
    param.Set("cdn_gr_url", url_of(kGameProfile));
    param.Set("svr_use_version", NewestResourceVersion(cdn_folder_ / kGameProfile));
  }
  const Json notice =
      Json::Object{{"Title", "Welcome"}, {"Content", "This is the sample's server, on your own machine."}};
  // The client ignores the list of servers; it is for the sample's scripts.
  const Json server = Json::Object{{"Name", "Sample"}, {"IP", kAddress}, {"Port", game_port_}};
  return Json(Json::Object{{"Param", param}, {"Notice", notice}, {"Servers", Json::Array(1, server)}}).Dump();
}

}  // namespace qx::server
