#pragma once

#include <httplib.h>

#include <fstream>
#include <thread>

#include "engine/base/files.h"

namespace qx {

// Serves a folder on loopback, or on every address of this machine.
class LocalCdn {
 public:
  // Sees each request first, on a server thread. True if it has answered.
  using Interceptor = std::function<bool(const httplib::Request&, httplib::Response&)>;

  explicit LocalCdn(Path folder, Interceptor intercept = {}, const char* address = "127.0.0.1") {
    server_.set_keep_alive_max_count(1);  // An idle connection would hold the destructor up.
    server_.Get(".*", [=](const httplib::Request& request, httplib::Response& response) {
      if (intercept && intercept(request, response)) return;
      const Path file = folder / request.path.substr(1);
      if (!FileExists(file)) return void(response.status = 404);
      const auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
      response.set_content_provider(
          file_size(file), "application/octet-stream", [stream](size_t, size_t, httplib::DataSink& sink) {
            char piece[64 * 1024];
            const auto size = static_cast<size_t>(stream->read(piece, sizeof piece).gcount());
            return size > 0 && sink.write(piece, size);
          });
    });
    port_ = server_.bind_to_any_port(address);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LocalCdn() {
    server_.stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return "http://" + Address() + "/" + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_;
};

}  // namespace qx
