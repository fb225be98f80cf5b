#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/math/vector.h"

namespace qx {

// The client's console commands, and the road for those that the server carries out for game masters.
class DebugLogConsoleRegister {
 public:
  struct GMCommand {
    std::string Cmd, Desc;
  };

  static void InitCommand();
  static void SendGMCMD(const std::string& command);
  static void MapTransfer(float x, float y, float z);
  static Vector3 GetEditorSelectedPosition() { return kZero; }

  // The server's two messages.
  static void OnReceivedGMCmds(std::vector<GMCommand> commands);
  static void OnReceivedGMText(std::string_view text);
  // Sends a line that the console does not know, if the server has announced its first word.
  static void InvalidCmdOnExecute(const std::string& line, const std::vector<std::string>& words);

  static inline std::vector<GMCommand> SupportGMCmdList;
};

}  // namespace qx
