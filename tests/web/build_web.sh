#!/usr/bin/env bash
# The web build the other web tests use (as make web does, with this build's mkdata).
#   build_web.sh SOURCE_DIR MKDATA
set -uo pipefail
. "$(dirname "$0")/../support/xvfb.sh" # require_tools: skipped when missing, failed under CI
require_tools emcc node
usage="usage: build_web.sh SOURCE_DIR MKDATA"
mkdata=$(realpath "${2:?$usage}")
cd "${1:?$usage}" || exit 1
cmake --preset web -DTEGEL_MKDATA="$mkdata" -DTEGEL_WERROR=ON >/dev/null && cmake --build --preset web -j "$(nproc)"
