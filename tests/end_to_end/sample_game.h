#pragma once

// The sample's server and client as programs beside the test, the way a player takes from the first screen to
// the island, and what their logs tell.
#include <gtest/gtest.h>

#include "tests/support/process.h"

namespace qx {

// The taps of that way, as sample/demo.input has them. Each lets the screen settle first.
constexpr std::string_view kSignIn = "wait 300\ntap 0.5 0.12\n";  // On the first screen.
constexpr std::string_view kSail = "wait 300\ntap 0.83 0.17\n";   // In the hall, with the first role.

// From the first screen into the hall, and from there onto the island, as replayed input. `edition` is the
// start of the edition's name on the first screen (": Patch 1"), for a client that should wait for the
// update.
std::string ToTheHall(std::string_view edition = {});
std::string ToTheIsland(std::string_view edition = {});

// qxserver on the ports given, 0 for free ones, once it has said where it listens.
class SampleServer : public Process {
 public:
  explicit SampleServer(int port = 0, int game_port = 0, std::vector<std::string> arguments = {});

  const std::string& Launcher() const { return launcher_; }  // HOST:PORT
  int LauncherPort() const;
  int GamePort() const { return game_port_; }

 private:
  std::string launcher_;
  int game_port_ = 0;
};

// Whether the program writes this text to either stream before it ends.
::testing::AssertionResult Says(Process& program, std::string_view text);
// Whether its log has these texts in this order.
::testing::AssertionResult SaysInTurn(const Process& program, std::initializer_list<std::string_view> texts);

// The lines of a log that tell of a fault: an error, a failed assertion or an exception, of ours or of a
// library, or a complaint of the server's.
std::vector<std::string> ErrorLines(std::string_view log);
// Only the exceptions, for a fault that is meant to log errors: no exception ever is.
std::vector<std::string> ExceptionLines(std::string_view log);
// How often the text holds `part`.
int Occurrences(std::string_view text, std::string_view part);

}  // namespace qx
