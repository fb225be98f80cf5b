#pragma once

#include <optional>
#include <string_view>

namespace qx {

// A text file that qx_embed() built into the program, by its path below src/.
std::optional<std::string_view> EmbeddedFile(std::string_view path);

// Made only by the code that qx_embed() generates.
struct Embedding {
  Embedding(std::string_view path, std::string_view text);
};

}  // namespace qx
