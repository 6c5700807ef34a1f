#!/usr/bin/env bash
# The SDL backend in a real window: runs the window probe under Xvfb and drives it with xdotool.
# Checks the pointer mapping (also letterboxed after a resize and in the 4:3 shape), the buttons,
# the key codes, that platform keys never reach the program, crisp scaling of the shown picture,
# the F12 screenshot, that Escape and closing the window both end the program with status 0,
# that both ways of presenting (window surface, renderer texture) show the same pixels after
# pointer moves, a drawn area and a palette change, and that without a display it refuses
# clearly.
#   window_test.sh PROBE [X_CLOSE]
set -uo pipefail
. "$(dirname "$0")/../support/xvfb.sh"

probe=${1:?usage: window_test.sh PROBE [X_CLOSE]}
x_close=${2:-}
probe=$(realpath "$probe")
[ -z "$x_close" ] || x_close=$(realpath "$x_close")
require_tools Xvfb xdotool identify convert import

make_work
fail_logs=("$work/out" "$work/err")

# No display at all: a clear refusal, not an invisible window.
env -u DISPLAY -u WAYLAND_DISPLAY -u TEGEL_PLATFORM timeout 20 "$probe" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "without a display the probe ended with status $status, not 1"
grep -q "cannot open a window" "$work/err" || fail "without a display: no message"

start_display

# start_probe ENV...: runs the probe in the work folder and finds its window.
start_probe() {
  : >"$work/out"
  : >"$work/err"
  (cd "$work" && exec env -u TEGEL_PLATFORM -u TEGEL_ASPECT -u TEGEL_FULLSCREEN "$@" \
    "$probe" >"$work/out" 2>"$work/err") &
  prog_pid=$!
  find_window
  mark=0
  expect "ready"
}

# Lines the probe printed since the last mark.
new_lines() { tail -n +$((mark + 1)) "$work/out"; }
set_mark() { mark=$(wc -l <"$work/out"); }

# expect LINE: waits (at most 10 s) until the probe prints LINE after the mark.
expect() {
  local end=$((SECONDS + 10))
  while ! new_lines | grep -qxF "$1"; do
    kill -0 "$prog_pid" 2>/dev/null || fail "the probe ended while waiting for '$1'"
    [ $SECONDS -lt $end ] || fail "no '$1' within 10 s"
    sleep 0.05
  done
}

# expect_keys CODE...: the key codes read since the mark are exactly these.
expect_keys() {
  local want="" got="" end=$((SECONDS + 10))
  for c in "$@"; do want+="key $c;"; done
  while :; do
    got=$(new_lines | grep '^key ' | tr '\n' ';')
    [ ${#got} -ge ${#want} ] && break
    [ $SECONDS -lt $end ] || break
    sleep 0.05
  done
  sleep 0.2 # anything more would show now
  got=$(new_lines | grep '^key ' | tr '\n' ';')
  [ "$got" = "$want" ] || fail "keys read: '$got', expected '$want'"
}

# move X Y: the pointer to window pixel (X, Y).
move() { set_mark; timeout 10 xdotool mousemove --window "$wid" "$1" "$2" || fail "xdotool mousemove"; }

# pixel FILE X Y HEX: the colour of one pixel of a PNG.
pixel() {
  local got
  got=$(convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6)
  [ "$got" = "$4" ] || fail "$(basename "$1") pixel ($2,$3) is '$got', expected $4"
}

# differing A B [OPTION...]: how many pixels of two pictures differ (compare's options, such as
# -fuzz, after them).
differing() { compare -metric AE "${@:3}" "$1" "$2" null: 2>&1; }

# window_shot FILE W H: what the window shows, captured from the X server.
window_shot() {
  sleep 0.3 # one refresh and more
  timeout 10 import -window "$wid" "$1" 2>/dev/null || fail "import of the window"
  [ "$(identify -format '%w %h' "$1")" = "$2 $3" ] || fail "window capture is not $2x$3"
}

# wait_exit: the probe ends within 10 s with status 0.
wait_exit() {
  local status
  wait_ended "$prog_pid" "the probe"
  prog_pid=""
  [ $status -eq 0 ] || fail "the probe ended with status $status"
}

# ---- Scale 2: a 640x400 window, true half pixels ----------------------------------------------
start_probe TEGEL_SCALE=2
[ "$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')" = "640x400" ] ||
  fail "window is not 640x400 at scale 2"
expect "mouse 160 100 0" # the driver's reset position

move 200 100 && expect "mouse 100 50 0"
move 639 399 && expect "mouse 319 199 0" # the range ends at 638 half pixels
move 0 0 && expect "mouse 0 0 0"
move 401 201 && expect "mouse 200 100 0"

set_mark
xdo mousedown 1 && expect "mouse 200 100 1"
xdo mouseup 1 && expect "mouse 200 100 0"
xdo mousedown 3 && expect "mouse 200 100 2"
xdo mouseup 3 && expect "mouse 200 100 0"
xdo mousedown 2 && expect "mouse 200 100 4"
xdo mouseup 2 && expect "mouse 200 100 0"

set_mark
xdo key a A F1 Up Return BackSpace
expect_keys 97 65 0 59 0 72 13 8

# Alt+Enter toggles full screen and never reaches the program.
set_mark
xdo key alt+Return
sleep 0.3
xdo key alt+Return
xdo key b
expect_keys 98
move 10 10 && expect "mouse 5 5 0"
move 500 100 && expect "mouse 250 50 0" # the cursor out of the way of the checks below

# Every picture pixel is a sharp 2x2 block: stripes one pixel wide stay red and blue.
window_shot "$work/win.png" 640 400
pixel "$work/win.png" 0 0 FFFFFF
pixel "$work/win.png" 1 1 FFFFFF
pixel "$work/win.png" 20 20 FF0000
pixel "$work/win.png" 21 21 FF0000
pixel "$work/win.png" 22 20 0082FF
pixel "$work/win.png" 23 21 0082FF
pixel "$work/win.png" 200 300 555555
pixel "$work/win.png" 600 360 00FF00
pixel "$work/win.png" 639 399 FFFFFF

# ---- Resized: the picture stays at scale 2, centred between black bars ----------------------
xdo windowmove "$wid" 0 0 # all of it on the screen, or the capture is cut
xdo windowsize "$wid" 1000 500
for _ in $(seq 100); do
  [ "$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')" = "1000x500" ] && break
  sleep 0.05
done
move 380 150 && expect "mouse 100 50 0"
move 10 10 && expect "mouse 0 0 0" # in the bar: clamped to the edge
move 999 499 && expect "mouse 319 199 0"
window_shot "$work/boxed.png" 1000 500
pixel "$work/boxed.png" 5 5 000000
pixel "$work/boxed.png" 179 49 000000
pixel "$work/boxed.png" 180 50 FFFFFF
pixel "$work/boxed.png" 200 70 FF0000
pixel "$work/boxed.png" 202 70 0082FF
pixel "$work/boxed.png" 820 450 000000

# ---- F12: a screenshot of what the viewer sees, 320x200, cursor included ----------------------
set_mark
xdo key F12
shot="$work/tegel-000.png"
for _ in $(seq 100); do
  [ "$(identify -format '%w %h' "$shot" 2>/dev/null)" = "320 200" ] && break
  sleep 0.1
done
[ "$(identify -format '%w %h' "$shot" 2>/dev/null)" = "320 200" ] || fail "no 320x200 tegel-000.png"
pixel "$shot" 10 10 FF0000
pixel "$shot" 11 10 0082FF
pixel "$shot" 300 180 00FF00
pixel "$shot" 318 199 FFFFFF
pixel "$shot" 319 199 000000 # the arrow's tip over the white border

xdo key Escape
expect_keys 27 # F12 never reached the program
wait_exit

# ---- The 4:3 shape, and closing the window ---------------------------------------------------
if [ -n "$x_close" ]; then
  start_probe TEGEL_SCALE=2 TEGEL_ASPECT=1
  [ "$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')" = "533x400" ] ||
    fail "window is not 533x400 at scale 2 with the 4:3 shape"
  move 400 300 && expect "mouse 240 150 0"
  move 532 399 && expect "mouse 319 199 0"
  window_shot "$work/aspect.png" 533 400
  # Too small for whole 5 x 6 pixels: whole rows, then one smooth step across. One-pixel
  # stripes of red and blue blend; plain areas and row edges stay exact.
  stripe=$(convert "$work/aspect.png" -format "%[hex:p{4,8}]" info: 2>/dev/null | cut -c1-6)
  [ "$stripe" != FF0000 ] && [ "$stripe" != 0082FF ] && [ "$((16#${stripe:0:2}))" -gt 0 ] &&
    [ "$((16#${stripe:4:2}))" -gt 0 ] || fail "aspect.png pixel (4,8) is '$stripe', not a blend of the stripes"
  pixel "$work/aspect.png" 200 300 555555
  pixel "$work/aspect.png" 500 271 555555 # rows are exactly two window pixels tall
  pixel "$work/aspect.png" 500 272 00FF00
  "$x_close" "$wid" || fail "x_close"
  wait_exit
fi

# ---- Both ways of presenting show the same pixels ----------------------------------------------
# The window surface (the choice without a GPU, as under Xvfb) and the renderer's texture, each
# after pointer moves (the old cursor areas must be restored), a drawn square (a part of the
# picture) and a palette change (all of it); each equal to its own F12 screenshot scaled up.
for render in software accelerated; do
  start_probe TEGEL_SCALE=2 TEGEL_RENDER=$render
  move 100 100 && expect "mouse 50 50 0"
  move 400 300 && expect "mouse 200 150 0"
  move 210 170 && expect "mouse 105 85 0"
  move 20 20 && expect "mouse 10 10 0"
  move 300 200 && expect "mouse 150 100 0"
  set_mark
  xdo key d && expect_keys 100
  window_shot "$work/drawn-$render.png" 640 400
  pixel "$work/drawn-$render.png" 210 170 00FF00 # the square
  pixel "$work/drawn-$render.png" 401 301 555555 # where the cursor was
  set_mark
  xdo key p && expect_keys 112
  move 230 180 && expect "mouse 115 90 0" # the cursor over the square's edge
  window_shot "$work/palette-$render.png" 640 400
  pixel "$work/palette-$render.png" 400 300 285179 # grey 4 is now (10, 20, 30)
  rm -f "$work"/tegel-*.png
  xdo key F12
  for _ in $(seq 100); do [ -s "$work/tegel-000.png" ] && break; sleep 0.1; done
  sleep 0.2
  convert "$work/tegel-000.png" -scale 200% "$work/shot-$render.png" || fail "scaling the F12 shot"
  [ "$(differing "$work/shot-$render.png" "$work/palette-$render.png")" = 0 ] ||
    fail "$render: the window differs from its F12 screenshot"
  xdo key Escape
  wait_exit
done
[ "$(differing "$work/drawn-software.png" "$work/drawn-accelerated.png")" = 0 ] ||
  fail "the window surface and the texture differ after moves and a drawn square"
[ "$(differing "$work/palette-software.png" "$work/palette-accelerated.png")" = 0 ] ||
  fail "the window surface and the texture differ after a palette change"
[ "$(differing "$work/drawn-software.png" "$work/palette-software.png")" != 0 ] ||
  fail "the palette change did not show"

# The 4:3 shape at this size: whole rows, then one smooth step across; both ways alike.
for render in software accelerated; do
  start_probe TEGEL_SCALE=2 TEGEL_ASPECT=1 TEGEL_RENDER=$render
  for p in "100 100" "400 300" "210 170"; do move $p && sleep 0.1; done
  set_mark
  xdo key d p && expect_keys 100 112
  move 230 180 && expect "mouse 138 90 0"
  window_shot "$work/aspect-$render.png" 533 400
  xdo key Escape
  wait_exit
done
# Here the 4:3 shape takes one smooth step: its mixed colours may round apart by one.
[ "$(differing "$work/aspect-software.png" "$work/aspect-accelerated.png" -fuzz 1%)" = 0 ] ||
  fail "the window surface and the texture differ in the 4:3 shape"

echo "window test passed"
