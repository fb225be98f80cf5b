/*
 * Keeps commands in a map ordered by id, so that those added first are tried first. Execute splits
 * a line into words, takes the first as the name, and runs the first command of that name whose
 * parameters Fit can fill from the rest. If none fits, it logs the usages of the runnable commands
 * that share the name and fires UnknownLine.
 */
#include "core/debug/debug_console.h"

#include <iomanip>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace qx {
namespace {

using Argument = DebugConsole::Argument;
using Command = DebugConsole::Command;

auto& commands = *new std::map<int, Command>;
int last_id = 0;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  // std::quoted strips the quotes and keeps the spaces between them: say "a b" gives the two words
  // say and a b.
  for (std::string word; stream >> std::quoted(word);) words.push_back(word);
  return words;
}

std::optional<Argument> Parse(const std::string& word, const Argument& example) {
  if (std::holds_alternative<int>(example)) return ParseNumber<int>(word);
  if (std::holds_alternative<float>(example)) return ParseNumber<float>(word);
  if (std::holds_alternative<std::string>(example)) return word;
  if (word == "1" || ToLower(word) == "true") return true;
  if (word == "0" || ToLower(word) == "false") return false;
  return std::nullopt;
}

std::optional<DebugConsole::Arguments> Fit(const Command& command, std::span<const std::string> words) {
  if (words.size() != command.parameters.size()) return std::nullopt;
  DebugConsole::Arguments arguments;
  for (const auto& parameter : command.parameters) {
    const auto argument = Parse(words[arguments.size()], parameter.example);
    if (!argument) return std::nullopt;
    arguments.push_back(*argument);
  }
  return arguments;
}

std::string Usage(const Command& command) {
  // Indexed by the variant's alternative, so the order must match that of Argument: an int example
  // has index 1 and prints as int.
  constexpr const char* kTypeNames[] = {"text", "int", "float", "bool"};
  std::string usage = command.name;
  for (const auto& [name, example] : command.parameters)
    usage += fmt::format(" <{} {}>", kTypeNames[example.index()], name);
  return usage + "  " + command.description;
}

}  // namespace

int DebugConsole::AddCommand(Command command) {
  commands.emplace(++last_id, std::move(command));
  return last_id;
}

void DebugConsole::RemoveCommand(int id) { commands.erase(id); }

void DebugConsole::Execute(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return;
  std::string usages;
  for (const auto& [id, command] : commands) {
    if (command.name != words[0] || !command.run) continue;
    if (const auto arguments = Fit(command, std::span(words).subspan(1))) {
      // Runs a copy, since the command may remove itself from the map meanwhile. Returning right
      // after means that the loop's iterator is not used again.
      Guarded([run = command.run, &arguments] { run(*arguments); });
      return;
    }
    usages += "\n  " + Usage(command);
  }
  if (!usages.empty()) Log::Warning("Usage:{}", usages);
  // Fired after a usage warning too, so a listener can still take a line whose name matched but
  // whose words did not.
  UnknownLine().FireGuarded(line, words);
}

std::vector<std::string> DebugConsole::Usages(std::string_view prefix) {
  std::vector<std::string> usages;
  for (const auto& [id, command] : commands) {
    if (command.name.starts_with(prefix)) usages.push_back(Usage(command));
  }
  return usages;
}

Event<const std::string&, const std::vector<std::string>&>& DebugConsole::UnknownLine() {
  static auto& event = *new Event<const std::string&, const std::vector<std::string>&>;
  return event;
}

Event<>& DebugConsole::ServerBean() {
  static auto& event = *new Event<>;
  return event;
}

}  // namespace qx
