#pragma once
#include <string>
namespace qx {
class CDNManager {
 public:
  // TODO(resources): the updater
  static std::string GetBunldePath(std::string_view) { return {}; }
};
}  // namespace qx
