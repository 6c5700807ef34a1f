# Sourced by the real-window scripts: a display of our own under Xvfb, and what every such
# script needs around it.
#   start_xvfb WORK_DIR   starts Xvfb, sets xvfb_pid and exports DISPLAY; returns 1 on failure
#                         (the server's log is then in WORK_DIR/xvfb.log).
#   start_display         start_xvfb in $work; a failure shows the server's log and fails.
#   find_window [TITLE]   sets wid to the visible window whose name matches the regular
#                         expression TITLE (by default any "NAME - folder"), within 15 s.
#   xdo ARG...            xdotool ARG..., failing the test when it fails or hangs.
#   fail REASON           fails the test, showing each non-empty file of the array fail_logs.
#   require_tools TOOL... skips the test (status 77, as CTest is told) when one is missing.
#   skip REASON           skips the test for any other missing piece.
#   make_work             sets work to a new temporary folder; on exit the program $prog_pid
#                         and Xvfb are killed and the folder removed.
#   wait_ended PID WHAT [SECONDS]
#                         waits (at most SECONDS, 10 by default) for PID to end; sets status to
#                         its exit status.
# In CI (CI=true) the machine was set up by scripts/install-deps, so a missing piece fails the
# test there instead of letting it pass by silence.

skip() {
  if [ "${CI:-}" = true ]; then
    echo "failed: $1"
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps installs it)"
  done
}

start_xvfb() {
  local work=$1
  # Xvfb picks a free display number and writes it to fd 3 once it is ready.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  echo "Xvfb on $DISPLAY"
}

fail() {
  local f
  echo "FAIL: $*" >&2
  for f in "${fail_logs[@]}"; do
    [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; grep -v '^ALSA' "$f" >&2; }
  done
  exit 1
}
fail_logs=()

start_display() {
  start_xvfb "$work" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
}

find_window() {
  local title=${1:-'^[A-Z]* - '}
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n1)
  [ -n "$wid" ] || fail "no window titled '$title'"
}

xdo() { timeout 10 xdotool "$@" || fail "xdotool $*"; }

wait_ended() {
  local end=$((SECONDS + ${3:-10}))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $end ] || fail "$2 did not end"
    sleep 0.05
  done
  wait "$1"
  status=$?
}

make_work() {
  work=$(mktemp -d)
  xvfb_pid="" prog_pid=""
  trap 'remove_work' EXIT
}

remove_work() {
  [ -n "$prog_pid" ] && kill -9 "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
