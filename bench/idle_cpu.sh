#!/usr/bin/env bash
# Idle CPU of a program that polls without waiting (the window probe by default), in a real SDL
# window under Xvfb: starts it, lets it settle, then reads its CPU time from /proc over a
# measured stretch and prints the share of one core. Goal: under 2%.
#   bench/idle_cpu.sh [PROGRAM] [SECONDS]
set -euo pipefail
. "$(dirname "$0")/../tests/support/xvfb.sh"
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/release/tests/window/window_probe}
seconds=${2:-10}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
program=$(realpath "$program")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid="" prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" >/dev/null || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

(cd "$work" && exec env -u TEGEL_PLATFORM TEGEL_SCALE=2 "$program" >"$work/out" 2>"$work/err") &
prog_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^[A-Z]* - ' >/dev/null ||
  { echo "no window appeared" >&2; cat "$work/err" >&2; exit 1; }
sleep 2 # start-up (renderer, first frames) is not idle time

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$prog_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
kill -0 "$prog_pid" 2>/dev/null || { echo "the program ended early" >&2; cat "$work/err" >&2; exit 1; }
awk -v d="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" 'BEGIN {
  pct = 100 * d / hz / (b - a)
  printf "idle CPU: %.2f%% of one core over %.1f s (goal: under 2%%)\n", pct, b - a
}'
