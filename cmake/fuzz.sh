#!/usr/bin/env bash
# Runs each fuzz target of build-fuzz/bin/ for SECONDS on its corpus, a few at once; a finding fails the run.
#   cmake/fuzz.sh SECONDS [DOOR...]
# FUZZ_JOBS sets how many run at once (3). Each target's seeds are those of tests/fuzz/corpus/, the sample's
# content that the build gathered and the inputs of past findings; what it learns stays in build-fuzz/fuzz/.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=$1
shift
doors=("$@")
[ ${#doors[@]} -gt 0 ] || doors=($(cd build-fuzz/bin && ls fuzz_* | sed 's/^fuzz_//'))
out=build-fuzz/fuzz

run_door() {
  local door=$1 folder
  mkdir -p "$out/grown/$door" "$out/findings/$door"
  local corpora=("$out/grown/$door")
  for folder in "tests/fuzz/corpus/$door" "$out/seeds/$door" "tests/fuzz/regressions/$door"; do
    [ -d "$folder" ] && corpora+=("$folder")
  done
  ASAN_OPTIONS=intercept_tls_get_addr=0:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/fuzz_$door" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -max_len=262144 -print_final_stats=1 -artifact_prefix="$out/findings/$door/" "${corpora[@]}" \
    >"$out/$door.log" 2>&1
}

failed=()
running=()
for door in "${doors[@]}"; do
  run_door "$door" &
  running+=("$!:$door")
  if [ ${#running[@]} -ge "${FUZZ_JOBS:-3}" ] || [ "$door" = "${doors[-1]}" ]; then
    for job in "${running[@]}"; do
      if wait "${job%%:*}"; then
        echo "==> fuzz_${job#*:}: $(grep -Eo '^stat::number_of_executed_units: *[0-9]+' "$out/${job#*:}.log" |
          grep -Eo '[0-9]+$') runs, $(grep -Eo 'cov: [0-9]+' "$out/${job#*:}.log" | tail -1)"
      else
        failed+=("${job#*:}")
        tail -n 60 "$out/${job#*:}.log"
      fi
    done
    running=()
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "==> Findings in ${failed[*]}: see $out/findings/ and $out/<door>.log" >&2
  exit 1
fi
