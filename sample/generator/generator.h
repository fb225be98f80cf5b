#pragma once

#include "engine/base/files.h"
#include "engine/base/json.h"

namespace qx::sample {

// The folder of source content that the generators fill. Paths are those within the content.
class Output {
 public:
  explicit Output(Path folder) : folder_(std::move(folder)) {}

  void Write(std::string_view path, ByteView bytes) const { WriteFile(folder_ / path, bytes); }
  void WriteJson(std::string_view path, const Json& json) const { WriteFile(folder_ / path, json.Dump()); }

 private:
  Path folder_;
};

// Makes one topic's content. Each file of this folder that writes any has one, at namespace scope:
//
//   const Generator kRocks([](const Output& out) { out.Write("Models/Rock.glb", ...); });
//
// They run side by side on threads of their own, and always write the same bytes.
struct Generator {
  explicit Generator(void (*generate)(const Output&));
};

}  // namespace qx::sample
