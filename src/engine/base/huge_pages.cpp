#include "engine/base/huge_pages.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace qx {

void RestartOnHugePages(char** argv) {
#ifdef __GLIBC__
  if (std::getenv("GLIBC_TUNABLES")) return;
  // By its own path, so that the process keeps its name.
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  path[length] = '\0';
  if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1) != 0) return;
  execv(path, argv);
  unsetenv("GLIBC_TUNABLES");
#else
  (void)argv;
#endif
}

}  // namespace qx
