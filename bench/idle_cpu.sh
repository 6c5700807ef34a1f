#!/usr/bin/env bash
# CPU of a program in a real SDL window under Xvfb at scale 2: starts it in a folder with the
# default data, lets it settle, then reads its CPU time from /proc over a measured stretch and
# prints the share of one core. Idle (the window probe by default, which polls without waiting):
# goal under 2%. With --move the pointer moves on all the while, about 100 times a second over
# the middle of the screen (KAVEL's canvas, DORNE's board): goal 5%.
#   bench/idle_cpu.sh [--move] [PROGRAM] [SECONDS]
set -euo pipefail
. "$(dirname "$0")/../tests/support/xvfb.sh"
here=$(cd "$(dirname "$0")/.." && pwd)
moving=0
if [ "${1:-}" = --move ]; then
  moving=1
  shift
fi
program=${1:-$here/build/bench/tests/window/window_probe}
seconds=${2:-10}
mkdata=$here/build/bench/tools/mkdata
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
program=$(realpath "$program")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid="" prog_pid="" mover_pid=""
cleanup() {
  [ -n "$mover_pid" ] && kill "$mover_pid" 2>/dev/null || true
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" >/dev/null || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
[ -x "$mkdata" ] && "$mkdata" "$work" >/dev/null # the editors open their default files

(cd "$work" && exec env -u TEGEL_PLATFORM -u TEGEL_SCRIPT -u TEGEL_ASPECT -u TEGEL_FULLSCREEN \
  TEGEL_SCALE=2 "$program" >"$work/out" 2>"$work/err") &
prog_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^[A-Z]* - ' | head -n1) ||
  { echo "no window appeared" >&2; cat "$work/err" >&2; exit 1; }
sleep 2 # start-up (renderer, first frames) is not what is measured

if [ $moving = 1 ]; then
  # One xdotool for the whole stretch: around a square of screen pixels 20..180, 4 pixels a
  # step, 10 ms apart (window pixels are twice that).
  steps=()
  for ((i = 0; i < 40; i++)); do steps+=("$((20 + 4 * i)) 20"); done
  for ((i = 0; i < 40; i++)); do steps+=("180 $((20 + 4 * i))"); done
  for ((i = 0; i < 40; i++)); do steps+=("$((180 - 4 * i)) 180"); done
  for ((i = 0; i < 40; i++)); do steps+=("20 $((180 - 4 * i))"); done
  chain=()
  for ((k = 0; k < (seconds + 3) * 100; k++)); do
    read -r sx sy <<<"${steps[k % ${#steps[@]}]}"
    chain+=(mousemove --window "$wid" $((2 * sx + 1)) $((2 * sy + 1)) sleep 0.01)
  done
  xdotool "${chain[@]}" 2>/dev/null &
  mover_pid=$!
  sleep 1
fi

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$prog_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
kill -0 "$prog_pid" 2>/dev/null || { echo "the program ended early" >&2; cat "$work/err" >&2; exit 1; }
if [ $moving = 1 ]; then
  kill -0 "$mover_pid" 2>/dev/null || { echo "the pointer stopped moving early" >&2; exit 1; }
  what="CPU with the pointer moving" goal="5%"
else
  what="idle CPU" goal="under 2%"
fi
awk -v d="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v what="$what" -v goal="$goal" \
  -v name="$(basename "$program")" 'BEGIN {
  pct = 100 * d / hz / (b - a)
  printf "%s, %s: %.2f%% of one core over %.1f s (goal: %s)\n", name, what, pct, b - a, goal
}'
