#!/usr/bin/env bash
# install_test.sh SOURCE BUILD: installs BUILD's programs with the Makefile's own install line
# into a temporary prefix, checks what is there, and starts every program through the Exec line
# of its desktop entry, headless, with a fresh home folder.
set -euo pipefail
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
# -o: the build is this test's own; make must not build the release preset or install packages.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
  make -s --no-print-directory -C "$src" -o build -o deps install BUILD="$build" PREFIX="$prefix" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "make install"; }

for p in kavel dorne velkor mkdata; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"
done
if [ -e "$build/tools/tegel" ] || [ -e "$build/tools/tegel/tegel" ]; then
  [ -x "$prefix/bin/tegel" ] || fail "bin/tegel is not installed"
fi

printf 'passes 2\ndump screen.dump\nkey ESC\n' >"$work/script"
for p in kavel dorne velkor; do
  entry=$prefix/share/applications/tegel-$p.desktop
  icon=$prefix/share/icons/hicolor/64x64/apps/tegel-$p.png
  [ -f "$entry" ] || fail "no desktop entry for $p"
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG 64x64" ] || fail "no 64x64 PNG icon for $p"
  grep -qx "Icon=tegel-$p" "$entry" || fail "$p's entry names another icon"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$p's desktop entry does not validate"
  fi

  # The entry's command, as a launcher runs it, in a home folder of its own.
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  home=$work/home-$p
  mkdir -p "$home"
  status=0
  (cd / && env HOME="$home" TEGEL_PLATFORM=headless TEGEL_SCRIPT="$work/script" \
    bash -c "$exec_line" >"$work/$p.out" 2>"$work/$p.err") || status=$?
  [ "$status" -eq 0 ] || { cat "$work/$p.err" >&2; fail "$p from its entry ended with $status"; }
  [ "$(stat -c %s "$home/tegel/screen.dump" 2>/dev/null)" = 64000 ] || fail "$p drew nothing in ~/tegel"
  [ -f "$home/tegel/PALETTE.PLT" ] || fail "$p's entry did not write the demo data"
  [ ! -s "$work/$p.err" ] || { cat "$work/$p.err" >&2; fail "$p complained"; }
done
echo "installed and started: kavel dorne velkor"
