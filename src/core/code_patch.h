#pragma once

#include "engine/base/bytes.h"

namespace qx {

// A fix to the client that is delivered without a new build: a shared library, signed by the publisher, with
//
//   extern "C" void QxApplyPatch();
//
// It runs before the game starts and may replace entries of the client's registries: how components are made,
// message handlers and script bindings. It cannot replace a function that the client calls directly.
struct CodePatch {
  // In the data folder, and also the name that it is signed under.
  static constexpr const char* kFileName = "qxclient.patch.bytes";
  // Throws, having run none of it, unless the publisher signed it.
  static void Apply(ByteView signed_file);
};

}  // namespace qx
