#!/usr/bin/env bash
# CPU of a program in a real SDL window under Xvfb at scale 2: starts it in a folder with the
# default data, lets it settle, then reads its CPU time from /proc over a measured stretch and
# prints the share of one core. Idle (the window probe by default, which polls without waiting):
# goal under 2%. With --move the pointer moves on all the while, about 100 times a second over
# the middle of the screen (KAVEL's canvas, DORNE's board): goal 5%. With --drag it moves so
# with the left button held (painting KAVEL's canvas, DORNE's board): goal 5% too. With --watch
# the program first loads the files it then watches for changes (DORNE: F3 "TREE.PAT" and F4
# "PALETTE.PLT", KAVEL: F5 "PALETTE.PLT"; VELKOR watches its files from the start), nothing
# changes them, and nothing may be reloaded (TEGEL_WATCH=0 in the environment measures the same
# with the watch off).
#   bench/idle_cpu.sh [--move | --drag] [--watch] [PROGRAM] [SECONDS]
set -euo pipefail
. "$(dirname "$0")/../tests/support/xvfb.sh"
here=$(cd "$(dirname "$0")/.." && pwd)
moving=0 dragging=0 watching=0
while [ "${1:-}" = --move ] || [ "${1:-}" = --drag ] || [ "${1:-}" = --watch ]; do
  [ "$1" = --move ] && moving=1
  [ "$1" = --drag ] && moving=1 dragging=1
  [ "$1" = --watch ] && watching=1
  shift
done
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
  # The display stays until the program has gone: SDL spins on a connection that died under it.
  for _ in $(seq 50); do [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
  [ -n "$prog_pid" ] && kill -9 "$prog_pid" 2>/dev/null || true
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

if [ $watching = 1 ]; then
  name=$(basename "$program")
  load() { xdotool windowfocus "$wid" sleep 0.2 key --delay 60 "$1" $(echo "$2" | sed 's/./& /g; s/\./period/g') Return; sleep 0.5; }
  case $name in
  dorne) load F3 TREE.PAT && load F4 PALETTE.PLT ;;
  kavel) load F5 PALETTE.PLT ;;
  esac
  # Back to where the plain idle measurement has the pointer.
  xdotool mousemove 0 0
  sleep 1
fi

if [ $moving = 1 ]; then
  # One xdotool for the whole stretch: around a square of screen pixels 20..180, 4 pixels a
  # step, 10 ms apart (window pixels are twice that).
  steps=()
  for ((i = 0; i < 40; i++)); do steps+=("$((20 + 4 * i)) 20"); done
  for ((i = 0; i < 40; i++)); do steps+=("180 $((20 + 4 * i))"); done
  for ((i = 0; i < 40; i++)); do steps+=("$((180 - 4 * i)) 180"); done
  for ((i = 0; i < 40; i++)); do steps+=("20 $((180 - 4 * i))"); done
  chain=(mousemove --window "$wid" 41 41)
  [ $dragging = 1 ] && chain+=(mousedown 1)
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
  [ $dragging = 1 ] && what="CPU with the pointer dragged, the left button held"
else
  what="idle CPU" goal="under 2%"
fi
if [ $watching = 1 ]; then
  what="$what, watching its files (TEGEL_WATCH=${TEGEL_WATCH:-on})"
  ! grep -q reload "$work/err" || { echo "a file was reloaded though none changed:" >&2; cat "$work/err" >&2; exit 1; }
fi
awk -v d="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v what="$what" -v goal="$goal" \
  -v name="$(basename "$program")" 'BEGIN {
  pct = 100 * d / hz / (b - a)
  printf "%s, %s: %.2f%% of one core over %.1f s (goal: %s)\n", name, what, pct, b - a, goal
}'
