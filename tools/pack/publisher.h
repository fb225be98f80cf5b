#pragma once

#include <vector>

#include "engine/base/files.h"

namespace qx {

// The packed content as it was at one patch.
struct Release {
  std::string version;  // Such as "1.0.0.1". The first three numbers are its resource version.
  Path packed;
  int64_t force_until = 0;  // Seconds since 1970. Until then, players who lack it must update.
};

struct PublishOptions {
  // In ascending order. The first is the one that is built into the application.
  std::vector<Release> releases;
  // The files that the client needs before the others, since only their update restarts the scripts.
  std::vector<std::string> prepare{"catalog.json", "scripts.bundle", "gui.bundle"};
  // Players go on without these if they cannot be had.
  std::vector<std::string> optional;
  // A package is closed once it holds this many bytes.
  uint64_t package_size = 8 << 20;
};

// Writes the CDN trees "prepare" and "game" into `output` (docs/content.md), and the package manifest into
// the first release. The profiles come last, so a client never learns of a patch that is not all there.
void Publish(const PublishOptions& options, const Path& output);

}  // namespace qx
