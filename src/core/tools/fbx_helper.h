#pragma once

#include "engine/base/files.h"

namespace qx {

struct FbxHelper {
  // Rewrites a text FBX file with fixed ids and no time stamp, so that exports of an unchanged mesh are
  // equal. Throws, and leaves the file alone, if it holds several meshes.
  static void PostprocessFBX(const Path& path);
};

}  // namespace qx
