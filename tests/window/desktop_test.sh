#!/usr/bin/env bash
# What a desktop user sees, in real windows under Xvfb driven by xdotool: the start-up lines in
# the window title one after the other (a recovery file is there, a data file is missing), no
# lines of the sound libraries on standard error without sound (at most one line of our own),
# Ctrl+S in KAVEL (F1's question the first time, then straight to that name), and the mouse
# wheel in DORNE scrolling the board and the picker as the headless script's wheel does, and the
# display going away (the unsaved work kept, the program ended).
#   desktop_test.sh KAVEL DORNE MKDATA
set -uo pipefail
. "$(dirname "$0")/../support/xvfb.sh"

usage="usage: desktop_test.sh KAVEL DORNE MKDATA"
kavel=$(realpath "${1:?$usage}")
dorne=$(realpath "${2:?$usage}")
mkdata=$(realpath "${3:?$usage}")
require_tools Xvfb xdotool compare

make_work

dir=""
start_display

# start NAME PROGRAM: runs the program in the folder prepared as work/NAME.
start() {
  dir="$work/$1"
  fail_logs=("$dir/.out" "$dir/.err")
  (cd "$dir" && exec env -u TEGEL_PLATFORM TEGEL_SCALE=2 "$2" >"$dir/.out" 2>"$dir/.err") &
  prog_pid=$!
  find_window
}

# title_shows PATTERN [SECONDS]: waits (at most SECONDS, 3 by default) for the title to match.
title_shows() {
  local end=$((SECONDS + ${2:-3})) title=""
  while :; do
    title=$(xdotool getwindowname "$wid" 2>/dev/null)
    grep -qE -- "$1" <<<"$title" && return 0
    [ $SECONDS -lt $end ] || fail "the title is '$title', not /$1/"
    sleep 0.1
  done
}

# at X Y: the pointer to picture pixel (X, Y).
at() { xdo mousemove --window "$wid" $((2 * $1 + 1)) $((2 * $2 + 1)); sleep 0.2; }
# click X Y: a left click at picture pixel (X, Y), held long enough for a pass to see it.
click() {
  at "$1" "$2"
  xdo mousedown 1
  sleep 0.2
  xdo mouseup 1
  sleep 0.2
}
keys() { xdo key --window "$wid" --delay 80 "$@"; sleep 0.3; }
# Escape: the program ends, its window may be gone before xdotool is done with it.
quit() { timeout 10 xdotool key --window "$wid" Escape 2>/dev/null; }

ended() {
  wait_ended "$prog_pid" "the program"
  prog_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# ---- KAVEL: the title at start, no sound libraries' lines, Ctrl+S ---------------------------
mkdir -p "$work/k"
"$mkdata" "$work/k" >/dev/null || fail "mkdata"
cp "$work/k/tree.pat" "$work/k/kavel-recovery.pat"
rm "$work/k/ENG.FNT"
start k "$kavel"
title_shows '^KAVEL - .*/k - kavel-recovery\.pat holds unsaved work kept from an earlier run \(F2'
title_shows '^KAVEL - .*/k - no file ENG\.FNT in ' 8
title_shows '^KAVEL - [^ ]*/k$' 8
grep -q "kavel: kavel-recovery.pat holds unsaved work" "$dir/.err" || fail "not said on stderr"

click 216 46 # B: plays sound.snd
sleep 0.5
if grep -q '^ALSA' "$dir/.err"; then fail "the sound library wrote on standard error"; fi
[ "$(grep -c 'sound' "$dir/.err")" -le 1 ] || fail "more than one line about the sound"

# No name yet: Ctrl+S asks as F1 does.
keys ctrl+s
keys A period P A T Return
title_shows ' - saved A\.PAT \(65286 bytes\)$'
[ "$(stat -c %s "$dir/a.pat")" = 65286 ] || fail "Ctrl+S and a name wrote no a.pat"
cp "$dir/a.pat" "$work/first.pat"
click 30 30
click 216 46
keys ctrl+s # the name is known now: saved at once
sleep 0.5
cmp -s "$dir/a.pat" "$work/first.pat" && fail "the second Ctrl+S did not save"
[ "$(grep -c 'kavel: saved A.PAT (65286 bytes)' "$dir/.err")" = 2 ] || fail "not two saves"
quit
ended
grep -q "unsaved work kept in" "$dir/.err" && fail "the saved work was kept as unsaved"

# ---- DORNE: the wheel over the board and over the picker ------------------------------------
mkdir -p "$work/d"
"$mkdata" "$work/d" >/dev/null || fail "mkdata"
start d "$dorne"
sleep 0.5
keys F3 T R E E period P A T Return
at 100 100
xdo click --repeat 3 --delay 100 5 # three notches down
xdo click --repeat 2 --delay 100 7 # two to the right
at 280 150
xdo click --repeat 2 --delay 100 7 # the picker, two tiles on
at 100 100
sleep 0.3
keys F12
quit
ended
[ -s "$dir/tegel-000.png" ] || fail "no screenshot"
# The same input through the script contract.
mkdir -p "$work/h"
"$mkdata" "$work/h" >/dev/null || fail "mkdata"
cat >"$work/h/script" <<'END'
move 100 100
passes 2
key F3
type TREE.PAT
key ENTER
passes 2
wheel 0 3
passes 1
wheel 2 0
passes 1
move 280 150
passes 1
wheel 2 0
passes 1
move 100 100
passes 2
shot want.png
key ESC
END
(cd "$work/h" && TEGEL_PLATFORM=headless TEGEL_SCRIPT=script "$dorne" >/dev/null 2>&1) ||
  fail "the headless run failed"
differ=$(compare -metric AE "$dir/tegel-000.png" "$work/h/want.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the wheel scrolled otherwise than the script's wheel: $differ pixels differ"

# ---- The display goes away: the unsaved work is kept and the program ends -------------------
mkdir -p "$work/g"
"$mkdata" "$work/g" >/dev/null || fail "mkdata"
start g "$kavel"
sleep 0.5
click 30 30
click 216 46
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
wait_ended "$prog_pid" "KAVEL without its display" 10
prog_pid=""
[ "$status" -eq 1 ] || fail "without its display KAVEL ended with status $status, not 1"
grep -q "kavel: unsaved work kept in kavel-recovery.pat" "$dir/.err" || fail "the work was not kept"
[ "$(stat -c %s "$dir/kavel-recovery.pat")" = 65286 ] || fail "no kavel-recovery.pat"
echo "desktop: all checks passed"
