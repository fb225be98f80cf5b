set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

set(QX_OPTIMISATION "-O2;-g1" CACHE STRING "Optimisation and debug information flags")
set(QX_SANITIZE "" CACHE STRING "Value of -fsanitize, or empty")
option(QX_FUZZ "Build the fuzz targets of tests/fuzz/ with libFuzzer, and little else" OFF)

add_compile_options(${QX_OPTIMISATION} -pthread)
# Results reach the wire, so arithmetic must be the same on every processor.
add_compile_options(-ffp-contract=off -fwrapv -fsigned-char -fno-math-errno)
add_compile_options(-Wall -Wextra -Wdouble-promotion -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # GCC 12 raises these falsely inside the standard library once it is inlined.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                      -Wno-stringop-overread)
endif()
add_compile_definitions(GLM_FORCE_CTOR_INIT FMT_SHARED)
add_link_options(-pthread)
# A cross compiler does not look for mold by that name, but takes it as its linker from mold's own folder.
if(CMAKE_CROSSCOMPILING)
  add_link_options(-B/usr/libexec/mold)
else()
  add_link_options(-fuse-ld=mold)
endif()

if(QX_SANITIZE)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)  # An index out of range stops the program where it happens.
  add_compile_options(-fsanitize=${QX_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QX_SANITIZE})
  # The fuzz targets add -fsanitize=fuzzer when they link; everything else only carries the coverage counters.
  if(QX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  # Asio's fences are correct but invisible to ThreadSanitizer, which GCC warns of.
  if(QX_SANITIZE MATCHES thread)
    add_compile_options(-Wno-tsan)
  endif()
endif()

# Paths are made relative to the checkout, so that all clones and worktrees share one cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
