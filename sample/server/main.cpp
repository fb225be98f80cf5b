#include <CLI/CLI.hpp>

#include "sample/server/gateway.h"
#include "sample/server/web_service.h"

int main(int argc, char** argv) try {
  uint16_t web_port = 8000, game_port = 8001;
  std::string cdn =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "sample/cdn";

  CLI::App app("The sample game's launcher, CDN and game server, on loopback", "qxserver");
  app.add_option("--port", web_port, "Of the launcher and the CDN; 0 takes any free one")
      ->capture_default_str();
  app.add_option("--game-port", game_port, "Of the game server; 0 takes any free one")->capture_default_str();
  app.add_option("--cdn", cdn, "The published tree to serve")->type_name("DIR");
  CLI11_PARSE(app, argc, argv);

  std::optional<qx::server::WebService> web;
  qx::server::RunGateway(game_port, [&](int bound_game_port) {
    web.emplace(web_port, cdn, bound_game_port);
    fmt::print("qxserver ready: launcher {0}:{1} game {0}:{2}\n", qx::server::kAddress, web->Port(),
               bound_game_port);
    std::fflush(stdout);
  });
} catch (const std::exception& error) {
  fmt::print(stderr, "qxserver: {}\n", error.what());
  return 1;
}
