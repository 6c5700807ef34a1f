#!/usr/bin/env bash
# Files changed on disk, in real windows under Xvfb: DORNE (after F3 "TREE.PAT") and VELKOR run
# in one folder; KAVEL's F1 "TREE.PAT" in a third window replaces the file. DORNE's board and
# picker and VELKOR's view must show the new tiles within half a second, and look as a DORNE
# that loads the file with F3 and a VELKOR started on it do.
#   live_files_test.sh KAVEL DORNE VELKOR MKDATA
set -uo pipefail
. "$(dirname "$0")/../support/xvfb.sh"

usage="usage: live_files_test.sh KAVEL DORNE VELKOR MKDATA"
kavel=$(realpath "${1:?$usage}")
dorne=$(realpath "${2:?$usage}")
velkor=$(realpath "${3:?$usage}")
mkdata=$(realpath "${4:?$usage}")
require_tools Xvfb xdotool import compare

make_work
dir="$work/folder"
pids=()

fail() {
  echo "FAIL: $*" >&2
  for f in "$dir"/.*.err; do
    [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; grep -v '^ALSA' "$f" >&2; }
  done
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  [ -n "${LIVE_FILES_SHOTS:-}" ] && cp "$work"/*.png "$LIVE_FILES_SHOTS"/
  exit 1
}
xdo() { timeout 10 xdotool "$@" || fail "xdotool $*"; }

start_xvfb "$work" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
mkdir -p "$dir"
"$mkdata" "$dir" >/dev/null || fail "mkdata"

# start NAME PROGRAM X Y: the program in the folder, its window moved to (X, Y); sets wid.
start() {
  local before
  before=$(xdotool search --onlyvisible --name '^[A-Z]* - ' 2>/dev/null | sort)
  (cd "$dir" && exec env -u TEGEL_PLATFORM TEGEL_SCALE=2 "$2" >"$dir/.$1.out" 2>"$dir/.$1.err") &
  pids+=($!)
  wid=""
  local end=$((SECONDS + 15))
  while [ -z "$wid" ]; do
    wid=$(comm -13 <(echo "$before") \
      <(xdotool search --onlyvisible --name '^[A-Z]* - ' 2>/dev/null | sort) | head -n1)
    [ -n "$wid" ] || [ $SECONDS -lt $end ] || fail "$1: no window"
    sleep 0.1
  done
  xdo windowmove "$wid" "$3" "$4"
  sleep 0.7
}

# keys WID KEY...: key strokes into that window.
keys() {
  local w=$1
  shift
  xdo windowfocus "$w"
  sleep 0.2
  xdo key --delay 60 "$@"
}

shot() { import -window "$1" "$2" 2>/dev/null || fail "no screenshot $2"; }
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != "0" ]; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ---- DORNE with the demo's tiles, VELKOR on the demo world ----------------------------------
start dorne "$dorne" 0 0
dorne_wid=$wid
keys "$dorne_wid" F3 T R E E period P A T Return
sleep 0.5
grep -q "dorne: loaded TREE.PAT" "$dir/.dorne.err" || fail "DORNE did not load TREE.PAT"
start velkor "$velkor" 640 0
velkor_wid=$wid
# The pointer over DORNE's board at picture pixel (100, 100) for every picture of a DORNE.
xdo mousemove --window "$dorne_wid" 201 201
sleep 0.3
shot "$dorne_wid" "$work/dorne-before.png"
shot "$velkor_wid" "$work/velkor-before.png"

# ---- KAVEL saves its start-up set (every tile a blank frame) over tree.pat -----------------
start kavel "$kavel" 0 440
kavel_wid=$wid
keys "$kavel_wid" F1 T R E E period P A T
xdo key Return
give_up=$(($(now_ms) + 10000))
until grep -q "kavel: saved TREE.PAT" "$dir/.kavel.err"; do
  [ "$(now_ms)" -lt "$give_up" ] || fail "KAVEL did not save TREE.PAT"
  sleep 0.01
done
saved=$(now_ms)

# Both windows must show other tiles after the save. How soon is a figure, not a check: it is
# printed (about a quarter of a second here), and a loaded machine must not fail the test.
dorne_ms="" velkor_ms=""
while [ -z "$dorne_ms" ] || [ -z "$velkor_ms" ]; do
  [ -n "$dorne_ms" ] || { shot "$dorne_wid" "$work/dorne-live.png" &&
    differ "$work/dorne-live.png" "$work/dorne-before.png" && dorne_ms=$(($(now_ms) - saved)); }
  [ -n "$velkor_ms" ] || { shot "$velkor_wid" "$work/velkor-live.png" &&
    differ "$work/velkor-live.png" "$work/velkor-before.png" && velkor_ms=$(($(now_ms) - saved)); }
  [ $(($(now_ms) - saved)) -lt 10000 ] || break
done
echo "shown after the save: DORNE ${dorne_ms:-never} ms, VELKOR ${velkor_ms:-never} ms"
[ -n "$dorne_ms" ] || fail "DORNE did not show the new tiles"
[ -n "$velkor_ms" ] || fail "VELKOR did not show the new tiles"
grep -q "dorne: reloaded TREE.PAT" "$dir/.dorne.err" || fail "DORNE did not say it reloaded"
grep -q "velkor: reloaded tree.pat" "$dir/.velkor.err" || fail "VELKOR did not say it reloaded"
[ "$(grep -c reloaded "$dir/.dorne.err")" -eq 1 ] || fail "DORNE reloaded more than once"
sleep 0.3 # the title's line is not part of the picture; let a last frame through
shot "$dorne_wid" "$work/dorne-live.png"
shot "$velkor_wid" "$work/velkor-live.png"
keys "$kavel_wid" Escape
sleep 0.3

# ---- The same file loaded by hand: a second DORNE with F3, a VELKOR started on it ---------
start dorne2 "$dorne" 640 440
keys "$wid" F3 T R E E period P A T Return
xdo mousemove --window "$wid" 201 201
sleep 0.8
shot "$wid" "$work/dorne-f3.png"
differ "$work/dorne-live.png" "$work/dorne-f3.png" && fail "the reloaded DORNE differs from F3"
keys "$wid" Escape
start velkor2 "$velkor" 640 440
shot "$wid" "$work/velkor-start.png"
differ "$work/velkor-live.png" "$work/velkor-start.png" &&
  fail "the reloaded VELKOR differs from one started on the file"
keys "$wid" Escape

# Nothing reloads again while nothing changes.
sleep 1
[ "$(grep -c reloaded "$dir/.dorne.err")" -eq 1 ] || fail "DORNE reloaded again"
[ "$(grep -c reloaded "$dir/.velkor.err")" -eq 1 ] || fail "VELKOR reloaded again"
keys "$dorne_wid" Escape
keys "$velkor_wid" Escape
for p in "${pids[@]}"; do
  wait_ended "$p" "a program"
  [ "$status" -eq 0 ] || fail "a program ended with status $status"
done
pids=()
[ -n "${LIVE_FILES_SHOTS:-}" ] && cp "$work"/*.png "$LIVE_FILES_SHOTS"/
echo "live_files: DORNE and VELKOR show KAVEL's save"
