#!/usr/bin/env bash
# Closing an editor's window with unsaved changes asks first, in a native message box: each of
# its three answers (keep the work in the recovery file and quit, quit without saving, go back),
# in real windows under Xvfb driven by xdotool. Without changes the window closes at once.
#   close_ask_test.sh KAVEL DORNE MKDATA X_CLOSE
set -uo pipefail
. "$(dirname "$0")/../support/xvfb.sh"

usage="usage: close_ask_test.sh KAVEL DORNE MKDATA X_CLOSE"
kavel=$(realpath "${1:?$usage}")
dorne=$(realpath "${2:?$usage}")
mkdata=$(realpath "${3:?$usage}")
x_close=$(realpath "${4:?$usage}")
require_tools Xvfb xdotool xwininfo import

make_work

dir=""
start_display
# SDL's message box draws with the server's core fonts.
fonts=$(xlsfonts 2>/dev/null)
grep -q -- '-medium-r-normal--.*-120-' <<<"$fonts" ||
  skip "no core X fonts for the message box (scripts/install-deps installs xfonts-base)"

# start NAME PROGRAM: runs the program in a fresh folder with the default data.
start() {
  dir="$work/$1"
  mkdir -p "$dir"
  "$mkdata" "$dir" >/dev/null || fail "mkdata"
  fail_logs=("$dir/.out" "$dir/.err")
  (cd "$dir" && exec env -u TEGEL_PLATFORM TEGEL_SCALE=2 "$2" >"$dir/.out" 2>"$dir/.err") &
  prog_pid=$!
  find_window
  sleep 0.5
}

# click X Y: a left click at picture pixel (X, Y), held long enough for a pass to see it.
click() {
  xdo mousemove --window "$wid" $((2 * $1 + 1)) $((2 * $2 + 1))
  sleep 0.2
  xdo mousedown 1
  sleep 0.2
  xdo mouseup 1
  sleep 0.2
}

# A cell painted and the block stored: the tile set has changed.
kavel_change() {
  click 50 50
  click 216 46
}

# ended: waits (at most 10 s) for the program to end; sets status.
ended() {
  wait_ended "$prog_pid" "the program"
  prog_pid=""
}

# ask: closes the window and finds the question; sets box, bw, bh.
ask() {
  "$x_close" "$wid" || fail "x_close"
  # xdotool's search does not see the box's name; the window tree does.
  local end=$((SECONDS + 10))
  box=""
  while [ -z "$box" ]; do
    box=$(xwininfo -root -tree | awk '/"Unsaved changes - / { print $1; exit }')
    [ -n "$box" ] || [ $SECONDS -lt $end ] || fail "no question before closing"
    sleep 0.1
  done
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$box")"
  bw=$WIDTH bh=$HEIGHT
}

# answer N: clicks button N (0 keep, 1 quit without saving, 2 go back); the three buttons share
# the box's width, left to right, along its bottom.
answer() {
  xdo mousemove --window "$box" $((bw * (2 * $1 + 1) / 6)) $((bh - 25))
  sleep 0.2
  xdo click 1
}

kept() { [ -f "$dir/$1" ]; }

# ---- KAVEL: keep, by the Return key (the default button) -------------------------------------
start keep "$kavel"
kavel_change
ask
import -window root "$work/question.png" 2>/dev/null
xdo windowfocus "$box"
sleep 0.2
xdo key Return
ended
[ $status -eq 0 ] || fail "keep: status $status"
kept kavel-recovery.pat || fail "keep: no kavel-recovery.pat"
[ "$(stat -c %s "$dir/kavel-recovery.pat")" -eq 65286 ] || fail "keep: recovery file of another size"
kept kavel-recovery.plt || fail "keep: no kavel-recovery.plt"
grep -q "kavel: unsaved work kept in kavel-recovery.pat" "$dir/.err" || fail "keep: not said"
[ ! -s "$dir/.out" ] || fail "keep: something on standard output"

# ---- KAVEL: keep, by its button --------------------------------------------------------------
start keep_click "$kavel"
kavel_change
ask
answer 0
ended
[ $status -eq 0 ] || fail "keep by click: status $status"
kept kavel-recovery.pat || fail "keep by click: no kavel-recovery.pat"

# ---- KAVEL: keep, but the recovery file cannot be written: the window stays -----------------
start keep_fails "$kavel"
mkdir "$dir/kavel-recovery.pat"
kavel_change
ask
answer 0
sleep 1
kill -0 "$prog_pid" 2>/dev/null || fail "keep fails: the program ended"
grep -q "unsaved work could not be kept" "$dir/.err" || fail "keep fails: not said"
ask
answer 1
ended
[ $status -eq 0 ] || fail "keep fails, then discard: status $status"

# ---- KAVEL: quit without saving --------------------------------------------------------------
start discard "$kavel"
kavel_change
ask
answer 1
ended
[ $status -eq 0 ] || fail "discard: status $status"
kept kavel-recovery.pat && fail "discard: a recovery file was written"
grep -q "unsaved work kept" "$dir/.err" && fail "discard: said it kept the work"

# ---- KAVEL: go back, then Escape ends as described, keeping the work -------------------------
start back "$kavel"
kavel_change
ask
answer 2
sleep 1
kill -0 "$prog_pid" 2>/dev/null || fail "back: the program ended"
xwininfo -id "$box" >/dev/null 2>&1 && fail "back: the question is still shown"
kept kavel-recovery.pat && fail "back: a recovery file was written"
click 50 60 # the editor still paints
import -window "$wid" "$work/back.png" 2>/dev/null || fail "back: no screenshot"
xdo mousemove --window "$wid" 520 380
xdo key Escape
ended
[ $status -eq 0 ] || fail "back, Escape: status $status"
grep -q "256 COLOR TILE EDITOR VER 0.5" "$dir/.out" || fail "back, Escape: no closing text"
kept kavel-recovery.pat || fail "back, Escape: no kavel-recovery.pat"

# ---- KAVEL: nothing changed, nothing asked ---------------------------------------------------
start unchanged "$kavel"
click 216 46 # storing the blank block changes nothing
"$x_close" "$wid" || fail "x_close"
ended
[ $status -eq 0 ] || fail "unchanged: status $status"
kept kavel-recovery.pat && fail "unchanged: a recovery file was written"

# ---- DORNE: a new map (F5), then keep ------------------------------------------------------
start dorne "$dorne"
xdo mousemove --window "$wid" 480 60
sleep 0.2
xdo key F5
sleep 0.3
xdo key --delay 40 2 0 Return 1 0 Return
sleep 0.5
ask
answer 0
ended
[ $status -eq 0 ] || fail "dorne: status $status"
kept dorne-recovery.map || fail "dorne: no dorne-recovery.map"
[ "$(stat -c %s "$dir/dorne-recovery.map")" -eq 404 ] || fail "dorne: recovery map of another size"

echo "close_ask: all answers ok"
