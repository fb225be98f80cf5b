#pragma once

#include <thread>

#include "engine/base/files.h"

namespace httplib {
class Server;
}

namespace qx::server {

// The launcher and the CDN, on threads of their own.
class WebService {
 public:
  // Throws if the port is taken.
  WebService(int port, Path cdn_folder, int game_port);
  ~WebService();

  int Port() const { return port_; }

 private:
  std::string LauncherReply() const;

  const Path cdn_folder_;
  const int game_port_;
  int port_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace qx::server
