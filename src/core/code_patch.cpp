#include "core/code_patch.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/assets/signing.h"
#include "engine/base/error.h"

namespace qx {
namespace {

// From memory, so that what runs is what was verified, whatever happens to the file meanwhile.
void* OpenLibrary(ByteView library) {
  const int file = memfd_create(CodePatch::kFileName, MFD_CLOEXEC);
  if (file < 0) throw Error("cannot hold the library in memory: {}", std::strerror(errno));
  const bool written = write(file, library.data(), library.size()) == std::ssize(library);
  void* handle = written ? dlopen(fmt::format("/proc/self/fd/{}", file).c_str(), RTLD_NOW) : nullptr;
  close(file);
  if (!handle) throw Error("{}", written ? dlerror() : "cannot hold the library in memory");
  return handle;
}

}  // namespace

void CodePatch::Apply(ByteView signed_file) {
  // It is never closed: the registries point into it.
  void* library = OpenLibrary(VerifiedContent(kFileName, signed_file, PublisherKey()));
  const auto apply = reinterpret_cast<void (*)()>(dlsym(library, "QxApplyPatch"));
  if (!apply) throw Error("the library has no QxApplyPatch");
  apply();
}

}  // namespace qx
