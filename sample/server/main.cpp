/*
 * Reads the options, then runs the game server on the main thread until it is stopped. The web
 * service starts from the gateway's callback, because the launcher has to tell clients the game
 * port really taken.
 */
#include <CLI/CLI.hpp>

#include <system_error>

#include "sample/server/gateway.h"
#include "sample/server/web_service.h"

int main(int argc, char** argv) try {
  uint16_t web_port = 8000, game_port = 8001;
  // Found from the program's own place, not the working directory: /opt/x/bin/qxserver gives
  // /opt/x/sample/cdn.
  std::string cdn =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "sample/cdn";

  CLI::App app("The sample game's launcher, CDN and game server, on loopback", "qxserver");
  app.add_option("--port", web_port, "Of the launcher and the CDN; 0 takes any free one")
      ->capture_default_str();
  app.add_option("--game-port", game_port, "Of the game server; 0 takes any free one")->capture_default_str();
  app.add_option("--cdn", cdn, "The published tree to serve")->type_name("DIR");
  // Returns from main by itself after a request for help or a bad option.
  CLI11_PARSE(app, argc, argv);

  // While a port is being taken: its number and the option that chooses another.
  std::optional<std::pair<uint16_t, const char*>> taking = std::pair(game_port, "--game-port");
  // Declared outside the callback, so that it goes on serving until the gateway has returned.
  std::optional<qx::server::WebService> web;
  try {
    qx::server::RunGateway(game_port, [&](int bound_game_port) {
      // The game port is taken by now, so a failure from here on concerns the web port.
      taking = std::pair(web_port, "--port");
      web.emplace(web_port, cdn, bound_game_port);
      taking.reset();
      fmt::print("qxserver ready: launcher {0}:{1} game {0}:{2}\n", qx::server::kAddress, web->Port(),
                 bound_game_port);
      // Output to a pipe is buffered, and a script waiting for this line would not see it yet.
      std::fflush(stdout);
    });
  } catch (const std::exception& error) {
    // Both ports were taken, so the error is about something else and goes to the outer handler.
    if (!taking) throw;
    // Most often a server that is already running, or another program on the port.
    const auto* system_error = dynamic_cast<const std::system_error*>(&error);
    fmt::print(
        stderr,
        "qxserver: cannot listen on port {}{}. Stop the program that holds it, or choose another port with "
        "{} (0 takes any free one)\n",
        taking->first, system_error ? " (" + system_error->code().message() + ")" : "", taking->second);
    return 1;
  }
} catch (const std::exception& error) {
  fmt::print(stderr, "qxserver: {}\n", error.what());
  return 1;
}
