/*
 * Builds the replayed input that leads a client to the hall or the island, starts the server for a
 * test, and searches what programs wrote. The server's constructor returns only after its ready
 * line has been read, so its addresses can be handed to clients at once. Says waits on a running
 * program, while the other searches work on the log as it stands when they are called.
 */
#include "tests/end_to_end/sample_game.h"

#include "engine/base/text.h"

namespace qx {
namespace {

// The lines are copied, so the result outlives the log that the views point into.
std::vector<std::string> LinesWhere(std::string_view log, bool (*wanted)(std::string_view line)) {
  std::vector<std::string> lines;
  for (const std::string_view line : Split(log, '\n')) {
    if (wanted(line)) lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

std::string ToTheHall(std::string_view edition) {
  // With ": Patch 1" the first line is "until Ready to sign in: Patch 1". kSignIn ends its own
  // last line, so no line break follows it here.
  return fmt::format("until Ready to sign in{}\n{}until In the hall\n", edition, kSignIn);
}

std::string ToTheIsland(std::string_view edition) {
  return ToTheHall(edition) + std::string(kSail) + "until On the island\n";
}

SampleServer::SampleServer(int port, int game_port, std::vector<std::string> arguments)
    : Process("qxserver", [&] {
        // Runs before the base class is built, so it can touch only the parameters, not the
        // members.
        arguments.insert(arguments.begin(),
                         {"--port", std::to_string(port), "--game-port", std::to_string(game_port)});
        return arguments;
      }()) {
  // qxserver ready: launcher HOST:PORT game HOST:PORT
  const std::string ready = WaitFor("\n") ? Output() : "";
  const std::vector<std::string_view> words = Split(ready, ' ');
  if (words.size() < 6 || !ready.starts_with("qxserver ready:"))
    throw std::runtime_error("the server did not start: " + ready + LogText());
  launcher_ = words[3];
  // The last word still has the line's end on it; stoi stops there, so "7001\n" gives 7001.
  game_port_ = std::stoi(std::string(Split(words[5], ':').at(1)));
}

int SampleServer::LauncherPort() const { return std::stoi(std::string(Split(launcher_, ':').at(1))); }

::testing::AssertionResult Says(Process& program, std::string_view text) {
  if (program.WaitFor(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" in\n"
                                       << program.Output() << program.LogText();
}

::testing::AssertionResult SaysInTurn(const Process& program, std::initializer_list<std::string_view> texts) {
  const std::string log = program.LogText();
  size_t at = 0;
  for (const std::string_view text : texts) {
    // Each search begins where the last match began, so a text may overlap the one before it but
    // cannot start ahead of it.
    at = log.find(text, at);
    if (at == log.npos) return ::testing::AssertionFailure() << "no \"" << text << "\" in turn in\n" << log;
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> ErrorLines(std::string_view log) {
  return LinesWhere(log, [](std::string_view line) {
    return Contains(line, "[error]") || Contains(line, "[exception]") || Contains(line, "[assert]") ||
           Contains(line, "ERROR") || line.starts_with("qxserver:");
  });
}

std::vector<std::string> ExceptionLines(std::string_view log) {
  return LinesWhere(log, [](std::string_view line) { return Contains(line, "[exception]"); });
}

int Occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  // Moves on by one character, so overlapping finds count: "aa" is in "aaa" twice.
  for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace qx
