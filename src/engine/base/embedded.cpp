#include "engine/base/embedded.h"

#include <map>

namespace qx {
namespace {

std::map<std::string_view, std::string_view>& Files() {
  static std::map<std::string_view, std::string_view> files;
  return files;
}

}  // namespace

Embedding::Embedding(std::string_view path, std::string_view text) { Files()[path] = text; }

std::optional<std::string_view> EmbeddedFile(std::string_view path) {
  const auto found = Files().find(path);
  if (found == Files().end()) return std::nullopt;
  return found->second;
}

}  // namespace qx
