#!/usr/bin/env bash
# The CPU the game's window uses on a screen that does not move: the game runs under a
# virtual display (xvfb-run), and its CPU time (user + system, all threads, from
# /proc/<pid>/stat) is read over MEASURE seconds after WARMUP seconds of start-up.
# Prints the share of one core and exits 1 when it is above LIMIT percent.
#
#   scripts/window_cpu.sh [GAME]      GAME: build/release/app/brainteaser by default
#   MEASURE=10 WARMUP=4 LIMIT=15 SCREEN=1280x1024x24 (seconds, seconds, percent, display)
set -euo pipefail
game=${1:-build/release/app/brainteaser}
seconds=${MEASURE:-10}
warmup=${WARMUP:-4}
limit=${LIMIT:-15}
screen=${SCREEN:-1280x1024x24}
[[ -x $game ]] || { echo "window_cpu: no game at $game (build it: see docs/performance.md)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_cpu: xvfb-run is missing (scripts/deps.sh)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
ticks=$(getconf CLK_TCK)
export GAME="$game" DATA="$data" WARMUP_S="$warmup" MEASURE_S="$seconds" TICKS="$ticks"
# Inside the display: start the game, wait out its start-up, read its CPU time twice.
share=$(xvfb-run -a -s "-screen 0 $screen" bash -c '
  cpu() { awk "{print \$14 + \$15}" "/proc/$1/stat"; }
  SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$DATA" >"$DATA/log" 2>&1 &
  pid=$!
  sleep "$WARMUP_S"
  kill -0 "$pid" 2>/dev/null || { echo "the game stopped during start-up:" >&2; cat "$DATA/log" >&2; exit 3; }
  t0=$(cpu "$pid"); s0=$(date +%s.%N)
  sleep "$MEASURE_S"
  t1=$(cpu "$pid"); s1=$(date +%s.%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v k="$TICKS" "BEGIN { printf \"%.1f\", (b - a) / k / (e - s) * 100 }"
')
echo "window_cpu: $share % of one core over ${seconds} s ($game, $screen)"
awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s <= l) }' || { echo "window_cpu: above the goal of $limit %" >&2; exit 1; }
