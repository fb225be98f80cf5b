#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/base/event.h"

namespace qx {

// The commands that can be typed into the console's window. They exist whether or not it is shown.
class DebugConsole {
 public:
  // A parameter's type is that of its example value.
  using Argument = std::variant<std::string, int, float, bool>;
  using Arguments = std::vector<Argument>;
  struct Parameter {
    std::string name;
    Argument example;
  };
  struct Command {
    std::string name, description;
    std::vector<Parameter> parameters;
    Callback<void(const Arguments&)> run;
  };

  // Commands of one name are told apart by their parameters. Gives an id for removal.
  static int AddCommand(Command command);
  static void RemoveCommand(int id);

  // Words are parted by spaces, except within double quotes. Errors are logged.
  static void Execute(const std::string& line);
  // One line for each command whose name begins so.
  static std::vector<std::string> Usages(std::string_view prefix = {});

  // A line that fits no command, and its words.
  static Event<const std::string&, const std::vector<std::string>&>& UnknownLine();
  // The window's button for the analytics layer's server bean.
  static Event<>& ServerBean();
};

}  // namespace qx
