#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build tree for FUZZ_SECONDS seconds each, at most JOBS at
# a time, from its seed corpus in fuzz/corpus/<target>/. Inputs the fuzzer finds go to a
# working corpus in the build tree, never into the repository; a crash, leak, timeout or
# memory overrun leaves its input in <tree>/crashes/<target>/ and fails the run.
#   scripts/fuzz.sh build/fuzz            (make test runs it after the tests)
set -uo pipefail

tree=${1:?usage: scripts/fuzz.sh FUZZ_BUILD_TREE}
seconds=${FUZZ_SECONDS:-10}
jobs=${JOBS:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)

targets=()
for exe in "$tree"/fuzz/fuzz_*; do
  [ -x "$exe" ] && targets+=("$(basename "$exe")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets in $tree/fuzz (build the target fuzz_targets first)" >&2
  exit 1
fi

run_one() {
  local exe=$1 name=${1#fuzz_}
  local work="$tree/corpus/$name" crashes="$tree/crashes/$name" log="$tree/logs/$name.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  # -timeout: one input may take this long (seconds); -rss_limit_mb: the whole process
  # (ASan's shadow included) may grow this far; -max_len: inputs no longer than the
  # largest shipped file needs.
  if "$tree/fuzz/$exe" "$work" "$root/fuzz/corpus/$name" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no fault"
    return 0
  fi
  echo "fuzz: $name FAILED; the input is in $crashes/ (log: $log)"
  grep -m1 -E "ERROR: |runtime error: |fuzz: " "$log" || tail -5 "$log"
  echo "  to keep it as a test: cp $crashes/<file> fuzz/corpus/$name/ (docs/developing.md)"
  return 1
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
mkdir -p "$tree/logs"
for exe in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  rm -f "$tree/logs/$exe.passed"
  (run_one "$exe" && : > "$tree/logs/$exe.passed") > "$tree/logs/$exe.summary" 2>&1 &
done
wait
failed=0
for exe in "${targets[@]}"; do
  cat "$tree/logs/$exe.summary"
  [ -e "$tree/logs/$exe.passed" ] || failed=$((failed + 1))
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
