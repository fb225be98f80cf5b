#!/usr/bin/env bash
# Runs each fuzz target of build-fuzz/bin/ for SECONDS on its corpus, a few at once; a finding fails the run.
#   cmake/fuzz.sh SECONDS [DOOR...]
# FUZZ_JOBS sets how many run at once (3), and FUZZ_RUNS ends each target sooner, after that many inputs. Each target's seeds are those of tests/fuzz/corpus/, the sample's
# content that the build gathered and the inputs of past findings; what it learns stays in build-fuzz/fuzz/.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=$1
shift
doors=("$@")
[ ${#doors[@]} -gt 0 ] || doors=($(cd build-fuzz/bin && ls fuzz_* | sed 's/^fuzz_//'))
out=build-fuzz/fuzz
symbolizer=$(command -v llvm-symbolizer-16 llvm-symbolizer-14 llvm-symbolizer | head -1)
[ -z "$symbolizer" ] || export ASAN_SYMBOLIZER_PATH=$symbolizer

run_door() {
  local door=$1 folder
  mkdir -p "$out/grown/$door" "$out/findings/$door"
  local corpora=("$out/grown/$door")
  for folder in "tests/fuzz/corpus/$door" "$out/seeds/$door" "tests/fuzz/regressions/$door"; do
    [ -d "$folder" ] && corpora+=("$folder")
  done
  ASAN_OPTIONS=intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/fuzz_$door" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -max_len=262144 ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -print_final_stats=1 -artifact_prefix="$out/findings/$door/" "${corpora[@]}" \
    >"$out/$door.log" 2>&1
}

# stat DOOR NAME: one of the figures that libFuzzer gives at the end.
stat() { grep -aEo "^stat::$2: *[0-9]+" "$out/$1.log" | grep -Eo '[0-9]+$'; }

# report DOOR STATUS: a line of figures, or the end of the log and a mark of failure.
failed=()
report() {
  if [ "$2" -eq 0 ]; then
    echo "==> fuzz_$1: $(stat "$1" number_of_executed_units) inputs at $(stat "$1" average_exec_per_sec)/s," \
      "$(grep -aEo 'cov: [0-9]+ ft: [0-9]+' "$out/$1.log" | tail -1), peak $(stat "$1" peak_rss_mb) MB"
  else
    failed+=("$1")
    tail -n 60 "$out/$1.log"
  fi
}

declare -A running=()
for door in "${doors[@]}"; do
  while [ ${#running[@]} -ge "${FUZZ_JOBS:-3}" ]; do
    wait -n -p ended "${!running[@]}"
    status=$?
    report "${running[$ended]}" "$status"
    unset "running[$ended]"
  done
  run_door "$door" &
  running[$!]=$door
done
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p ended "${!running[@]}"
  status=$?
  report "${running[$ended]}" "$status"
  unset "running[$ended]"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "==> Findings in ${failed[*]}: see $out/findings/ and $out/<door>.log" >&2
  exit 1
fi
