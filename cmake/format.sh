#!/usr/bin/env bash
# Formats the C++ sources in place, or with --check only reports what is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = --check ] && mode=(--dry-run --Werror)
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -n 40 -P "$(nproc)" clang-format "${mode[@]}"
