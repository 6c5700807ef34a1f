#!/usr/bin/env bash
# The road of one tile in real windows: KAVEL, DORNE and VELKOR on the SDL backend under Xvfb,
# driven by xdotool with pointer moves, button presses and key strokes as a user would. The
# same steps also run headless in a second folder; the files the windows wrote must equal the
# headless ones and the expected bytes, and the F12 screenshots must show what the headless
# programs show.
#   road_window.sh KAVEL DORNE VELKOR MKDATA
set -uo pipefail
. "$(dirname "$0")/../support/xvfb.sh"

usage="usage: road_window.sh KAVEL DORNE VELKOR MKDATA"
kavel=$(realpath "${1:?$usage}")
dorne=$(realpath "${2:?$usage}")
velkor=$(realpath "${3:?$usage}")
mkdata=$(realpath "${4:?$usage}")
require_tools Xvfb xdotool identify convert

make_work
win="$work/win" ref="$work/ref"

fail_logs=("$win/.out" "$win/.err")

mkdir -p "$win" "$ref"
"$mkdata" "$win" >/dev/null || fail "mkdata"
"$mkdata" "$ref" >/dev/null || fail "mkdata"

# ---- The motif: a tree on grass, one letter a pixel, each letter a palette index ------------
art=(
  "................" "......gggg......" "....gggggggg...." "...ggLLgggggg..."
  "..ggLLggggggdd.." "..gLLgggggggdd.." "..ggggggggggdd.." "...gggggggggd..."
  "....ggggggddd..." "......gtdg......" ".......tt......." ".......tt......."
  ".......tt......." "......tttt......" ".....tttttt....." "................"
)
grass=50
colour_of() {
  case $1 in g) echo 62 ;; L) echo 63 ;; d) echo 59 ;; t) echo 98 ;; *) echo $grass ;; esac
}

# The tile's 256 bytes, to compare with what the editors write.
motif_bytes() {
  local y x
  for ((y = 0; y < 16; y++)); do
    for ((x = 0; x < 16; x++)); do
      printf "\\$(printf '%03o' "$(colour_of "${art[y]:x:1}")")"
    done
  done
}
motif_bytes >"$work/motif.bin"

# ---- Steps, done in the window (mode win) or written to a headless script (mode script) -----
mode=script script=""
last_x=-1 last_y=-1

# pt X Y: the pointer to screen pixel (X, Y); at scale 2 that is window pixel (2X+1, 2Y+1).
pt() {
  if [ $mode = script ]; then
    echo "move $1 $2" >>"$script"
  elif [ "$1 $2" != "$last_x $last_y" ]; then
    # --sync waits for the pointer to arrive; it would wait for ever if it were there already.
    timeout 5 xdotool mousemove --sync --window "$wid" $((2 * $1 + 1)) $((2 * $2 + 1)) ||
      xdo mousemove --window "$wid" $((2 * $1 + 1)) $((2 * $2 + 1))
  fi
  last_x=$1 last_y=$2
}
press() { if [ $mode = script ]; then echo "press $1" >>"$script"; else xdo mousedown "$(bnum "$1")"; fi; }
release() { if [ $mode = script ]; then echo "release $1" >>"$script"; else xdo mouseup "$(bnum "$1")"; fi; }
bnum() { [ "$1" = left ] && echo 1 || echo 3; }
# pass SECONDS [N]: let the program act on the input: a pause in the window, N passes headless.
pass() { if [ $mode = script ]; then echo "passes ${2:-1}" >>"$script"; else sleep "$1"; fi; }
# click X Y BUTTON: press, held long enough to be seen, let go.
click() { pt "$1" "$2"; pass 0.15; press "${3:-left}"; pass 0.15; release "${3:-left}"; pass 0.15; }
# dialog FKEY NAME: a function key, a file name typed in small letters, Enter.
dialog() {
  if [ $mode = script ]; then
    printf 'key %s\ntype %s\nkey ENTER\n' "$1" "${2^^}" >>"$script"
    return
  fi
  local keys=() i c
  for ((i = 0; i < ${#2}; i++)); do
    c=${2:i:1}
    [ "$c" = . ] && c=period
    keys+=("$c")
  done
  xdo key "$1"
  sleep 0.2
  xdo key --delay 40 "${keys[@]}" Return
  sleep 0.3
}

# KAVEL: the back colour, the block cleared to it, one held stroke for each colour of the
# motif over the cells of block tile 0 (canvas cells of 4 pixels from (3, 3)), then the store
# icon.
kavel_paint() {
  local c idx x y down
  click $((221 + 5 * (grass % 16) + 2)) $((101 + 5 * (grass / 16) + 2)) right
  click 231 46
  for c in g L d t; do
    idx=$(colour_of $c)
    click $((221 + 5 * (idx % 16) + 2)) $((101 + 5 * (idx / 16) + 2)) left
    down=0
    for ((y = 0; y < 16; y++)); do
      for ((x = 0; x < 16; x++)); do
        [ "${art[y]:x:1}" = "$c" ] || continue
        pt $((5 + 4 * x)) $((5 + 4 * y))
        [ $down = 1 ] || { pass 0.05; press left; }
        down=1
        pass 0.05
      done
    done
    release left
    pass 0.1
  done
  click 216 46
  pt 260 190 # off the canvas, for the screenshot
  pass 0.3
}

# DORNE: a brush of sheet tile 0 (press on it in the picker, drag to the cell below and right
# of it, let go), then one held stroke along board row 11, cells 3 to 12 (board cells of 16
# pixels from (5, 4)).
dorne_paint() {
  local c
  pt 230 110
  pass 0.3 2
  press left
  pass 0.3
  pt 246 126
  pass 0.3
  release left
  pass 0.3
  pt $((5 + 16 * 3 + 8)) $((4 + 16 * 11 + 8))
  pass 0.3
  press left
  for ((c = 3; c <= 12; c++)); do
    pt $((5 + 16 * c + 8)) $((4 + 16 * 11 + 8))
    pass 0.15
  done
  release left
  pass 0.2
  pt 240 30 # over the read-out, off the board, for the screenshot
  pass 0.3
}

# ---- The headless road in the reference folder -----------------------------------------------
headless() { # PROGRAM: runs the script in the reference folder
  (cd "$ref" && TEGEL_PLATFORM=headless TEGEL_SCRIPT="$script" timeout 60 "$1" >/dev/null 2>"$ref/.err") ||
    { cat "$ref/.err" >&2; fail "headless $(basename "$1") on $script"; }
}
mode=script
script="$work/kavel.txt"
: >"$script"
kavel_paint
echo "shot kavel.png" >>"$script"
dialog F1 tree.pat
echo "key ESC" >>"$script"
headless "$kavel"

script="$work/dorne.txt"
: >"$script"
dialog F3 tree.pat
dorne_paint
echo "shot dorne.png" >>"$script"
dialog F1 tree.map
echo "key ESC" >>"$script"
headless "$dorne"

script="$work/velkor.txt"
printf 'passes 3\nshot v0.png\ndown RIGHT\n' >"$script"
for n in $(seq 1 40); do printf 'passes 1\nshot v%d.png\n' "$n" >>"$script"; done
printf 'up RIGHT\nkey ESC\n' >>"$script"
headless "$velkor"

# The expected files: tile 0 of the set is the motif; the map is 100 x 100 with tile 0 (cell
# value 1) in cells 3 to 12 of row 11 and nothing else.
cmp -s -i 6:0 -n 256 "$ref/tree.pat" "$work/motif.bin" || fail "headless KAVEL did not save the motif"
head -c 20004 /dev/zero >"$work/map.bin"
printf '\x64\x00\x64\x00' | dd of="$work/map.bin" conv=notrunc status=none
for c in $(seq 3 12); do
  printf '\x01' | dd of="$work/map.bin" bs=1 seek=$((4 + 2 * (11 * 100 + c))) conv=notrunc status=none
done
cmp -s "$ref/tree.map" "$work/map.bin" || fail "headless DORNE did not save the expected map"

# ---- The windows ------------------------------------------------------------------------------
start_display
mode=win

# start PROGRAM: runs it at scale 2 in the window folder and finds its window.
start() {
  (cd "$win" && exec env -u TEGEL_PLATFORM -u TEGEL_SCRIPT -u TEGEL_ASPECT -u TEGEL_FULLSCREEN \
    TEGEL_SCALE=2 "$1" >"$win/.out" 2>"$win/.err") &
  prog_pid=$!
  title="$(basename "$1" | tr a-z A-Z) - $(basename "$(dirname "$win")")/$(basename "$win")"
  find_window "^$title\$"
  last_x=-1 last_y=-1
  sleep 0.5 # the program draws its screen
}

# finish: Escape, and the program ends within 15 s with status 0.
finish() {
  xdo key Escape
  wait_ended "$prog_pid" "the program (after Escape)" 15
  prog_pid=""
  [ $status -eq 0 ] || fail "the program ended with status $status"
}

# screenshot NAME: F12, and the new 320x200 PNG renamed to NAME.
screenshot() {
  local shot
  xdo key F12
  for _ in $(seq 100); do
    shot=$(ls "$win"/tegel-*.png 2>/dev/null | head -n1)
    [ -n "$shot" ] && [ "$(identify -format '%w %h' "$shot" 2>/dev/null)" = "320 200" ] && break
    sleep 0.1
  done
  [ -n "$shot" ] || fail "F12 wrote no screenshot"
  mv "$shot" "$win/$1"
}

# area FILE W H: a digest of the W x H pixels from the picture's top-left corner.
area() { convert "$1" -crop "$2x$3+0+0" +repage rgb:- | md5sum; }
# same_area A B W H: those pixels of both pictures agree.
same_area() { [ "$(area "$1" "$3" "$4")" = "$(area "$2" "$3" "$4")" ]; }

# retry WHAT CHECK STEPS: runs the steps until the check passes, at most three times; a press
# or a move the program did not see is made again.
retry() {
  local what=$1 check=$2 steps=$3 n
  for n in 1 2 3; do
    $steps
    $check && return 0
    echo "$what: attempt $n did not take, again"
  done
  fail "$what"
}

# same_file A B: A comes to equal B within 5 s (a save may take a moment).
same_file() {
  local end=$((SECONDS + 5))
  until cmp -s "$1" "$2"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}
saved_tile_ok() {
  dialog F1 tree.pat
  same_file "$win/tree.pat" "$ref/tree.pat"
}
saved_map_ok() {
  dialog F1 tree.map
  same_file "$win/tree.map" "$ref/tree.map"
}

# title_shows TEXT: the window's title comes to hold TEXT (any case) within 5 s.
title_shows() {
  local end=$((SECONDS + 5)) name
  until name=$(xdotool getwindowname "$wid" 2>/dev/null) && grep -qiF -- "$1" <<<"$name"; do
    [ $SECONDS -lt $end ] || fail "the title never showed '$1' (it is '$name')"
    sleep 0.1
  done
}

# KAVEL: paint, store, save over the demo's tree.pat; the title says so, then the screenshot.
start "$kavel"
retry "KAVEL painting the motif" saved_tile_ok kavel_paint
title_shows " - saved tree.pat (65286 bytes)"
pt 260 190
sleep 0.3
screenshot kavel.png
title_shows " - screenshot tegel-000.png"
grep -qi "^kavel: saved tree.pat (65286 bytes)$" "$win/.err" || fail "no save line on standard error"
same_area "$win/kavel.png" "$ref/kavel.png" 200 200 || fail "the KAVEL canvas differs from the headless one"
finish
[ "$(stat -c %s "$win/tree.pat")" = 65286 ] || fail "tree.pat is not a whole tile set"
ls "$win" | grep -qx TREE.PAT && fail "F1 made a second tile file beside tree.pat"

# DORNE: load the tile file, brush, paint the run, save over the demo's tree.map.
start "$dorne"
dialog F3 tree.pat
retry "DORNE painting the run" saved_map_ok dorne_paint
pt 240 30
sleep 0.3
screenshot dorne.png
same_area "$win/dorne.png" "$ref/dorne.png" 218 200 || fail "the DORNE board differs from the headless one"
finish

# VELKOR: the run in the world view at XPOS 0, then under the walking hero after cursor
# right was held for a moment.
start "$velkor"
xdo mousemove --window "$wid" 20 20 # keys go to the window under the pointer
screenshot v0.png
same_area "$win/v0.png" "$ref/v0.png" 320 200 || fail "VELKOR's first view differs from the headless one"
walked=()
for n in $(seq 1 40); do walked[n]=$(area "$ref/v$n.png" 320 200); done
moved=""
for attempt in 1 2 3; do
  xdo keydown Right
  sleep 0.3
  xdo keyup Right
  sleep 0.3
  rm -f "$win/walk.png"
  screenshot walk.png
  seen=$(area "$win/walk.png" 320 200)
  for n in $(seq 1 40); do
    [ "${walked[n]}" = "$seen" ] && { moved=$n; break; }
  done
  [ -n "$moved" ] && break
  echo "VELKOR: attempt $attempt did not match a walked frame, again"
done
[ -n "$moved" ] || fail "after cursor right VELKOR shows no frame of the walk"
echo "VELKOR walked $moved columns: the run moved $((16 * moved)) pixels left"
finish

echo "road window test passed"
