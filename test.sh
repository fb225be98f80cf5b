#!/usr/bin/env bash
# Builds everything and runs the tests. Arguments go to CTest: ./test.sh -R Physics
# PRESET=asan or PRESET=tsan runs them under a sanitizer; PRESET=arm64 builds for 64-bit ARM and runs them under
# emulation. PRESET=fuzz builds the fuzz targets instead and runs each for FUZZ_SECONDS (20) on its corpus; arguments
# name the doors: PRESET=fuzz ./test.sh packets tiles
set -euo pipefail
cd "$(dirname "$0")"
source cmake/prepare.sh

preset=${PRESET:-default}
install_missing_packages "$preset"
if [ "$preset" = fuzz ]; then
  build fuzz
  echo "==> Fuzzing each door for ${FUZZ_SECONDS:-20} s"
  exec cmake/fuzz.sh "${FUZZ_SECONDS:-20}" "$@"
fi
if [ "$preset" = arm64 ]; then
  enable_arm64_emulation
  fetch_source bullet build-arm64/sources/bullet
fi
build "$preset"
echo "==> Testing ($preset)"
ctest --preset "$preset" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
