#!/usr/bin/env bash
# The web build the other web tests use (as make web does, with this build's mkdata).
#   build_web.sh SOURCE_DIR MKDATA
set -uo pipefail
for tool in emcc node; do
  if ! command -v $tool >/dev/null; then
    echo "skipped: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done
usage="usage: build_web.sh SOURCE_DIR MKDATA"
mkdata=$(realpath "${2:?$usage}")
cd "${1:?$usage}" || exit 1
cmake --preset web -DTEGEL_MKDATA="$mkdata" >/dev/null && cmake --build --preset web -j "$(nproc)"
