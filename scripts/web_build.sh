#!/usr/bin/env bash
# Builds the browser edition into WEB_BUILD from the installation data of the
# desktop build tree DESKTOP_TREE (which must hold its installation_data):
#   scripts/web_build.sh WEB_BUILD DESKTOP_TREE [cmake options...]
# The libraries come from scripts/web_deps.sh's cached prefix. The result is
# WEB_BUILD/play/ (and play-tests/ with -DROTARIX_WEB_TEST_PROGRAMS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 WEB_BUILD DESKTOP_TREE [cmake options...]" >&2; exit 2; }
web_build=$1
desktop_tree=$(cd "$2" && pwd)
shift 2
prefix=$(bash scripts/web_deps.sh)
# emcc's JavaScript tools need Debian's acorn; CMake runs its checks under
# node through a plain wrapper (emscripten's default entry fails with this node).
export NODE_PATH=/usr/share/nodejs
mkdir -p "$web_build"
emulator="$(cd "$web_build" && pwd)/node-emulator"
printf '#!/bin/sh\nexec node "$@"\n' >"$emulator"
chmod +x "$emulator"
jobs=$(($(nproc) < 4 ? $(nproc) : 4))
emcmake cmake -S . -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROTARIX_WEB_DEPS="$prefix" \
  -DROTARIX_INSTALLATION_DATA="$desktop_tree" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" "$@" >/dev/null
cmake --build "$web_build" -j "$jobs"
