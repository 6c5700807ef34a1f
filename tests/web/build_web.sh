#!/usr/bin/env bash
# The web build the other web tests use (the same as make web).
#   build_web.sh SOURCE_DIR
set -uo pipefail
for tool in emcc node; do
  if ! command -v $tool >/dev/null; then
    echo "skipped: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done
cd "${1:?usage: build_web.sh SOURCE_DIR}" || exit 1
cmake --preset web >/dev/null && cmake --build --preset web -j "$(nproc)"
