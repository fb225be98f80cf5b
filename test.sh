#!/usr/bin/env bash
# Builds everything and runs the tests. Arguments go to CTest: ./test.sh -R Physics
# PRESET=asan or PRESET=tsan runs them under a sanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/prepare.sh

preset=${PRESET:-default}
install_missing_packages
build "$preset"
echo "==> Testing ($preset)"
ctest --preset "$preset" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
