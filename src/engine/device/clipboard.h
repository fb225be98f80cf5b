#pragma once

#include <string>
#include <string_view>

namespace qx {

// The system's clipboard while there is a window; without one, a clipboard of the process's own.
class Clipboard {
 public:
  static std::string Text();
  static void SetText(std::string_view text);
};

}  // namespace qx
