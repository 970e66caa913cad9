#!/usr/bin/env bash
# Builds the browser edition's libraries (SDL2, libogg, libvorbis) with
# Debian's emscripten from Debian's own source packages, into a prefix kept
# outside the work tree, and prints the prefix. Emscripten's "ports" would
# download their sources from the internet; nothing here does.
#
# The prefix is named by the three source versions, emscripten's version and
# this script's own checksum, so it is built once and reused while none of
# them changes: $ROTARIX_WEB_DEPS, or $XDG_CACHE_HOME/rotarix-web (by default
# ~/.cache/rotarix-web), holds one folder per such key. A first build takes a
# few minutes (SDL most of it); a reused prefix costs nothing.
#
# Needs emscripten, dpkg-dev and a deb-src entry for the mirror apt already
# uses, which it adds when apt has none (as root; otherwise through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Source packages of the same mirror and suites as the binary ones: the
# deb822 entries of the system with their type turned into deb-src.
ensure_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2' && return 0
  local listed=/etc/apt/sources.list.d/rotarix-deb-src.sources
  local entries
  entries=$(sed -n '/^Types:.*\bdeb\b/,/^$/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v '^#' | sed 's/^Types:.*/Types: deb-src/')
  if [ -z "$entries" ] && [ -f /etc/apt/sources.list ]; then
    # One-line entries: the same lines as deb-src.
    entries=$(sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list)
    listed=/etc/apt/sources.list.d/rotarix-deb-src.list
  fi
  [ -n "$entries" ] || { echo "web_deps: apt has no Debian mirror to take sources from" >&2; exit 1; }
  printf '%s\n' "$entries" | as_root tee "$listed" >/dev/null
  as_root apt-get update -qq
}

ensure_deb_src
# The version apt-get source would fetch (the newest of the suites).
source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
sdl_version=$(source_version libsdl2)
ogg_version=$(source_version libogg)
vorbis_version=$(source_version libvorbis)
emcc_version=$(emcc -dumpversion)
recipe=$(sha256sum "$repo/scripts/web_deps.sh" | cut -c1-12)
key="sdl2-${sdl_version}_ogg-${ogg_version}_vorbis-${vorbis_version}_emcc-${emcc_version}_${recipe}"
key=${key//[^A-Za-z0-9._+-]/_}
cache_root=${ROTARIX_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/rotarix-web}
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
# One build at a time; a second run waits and then finds the prefix made.
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Installed in place (the libraries' config files name their prefix); a
# prefix without its .complete mark is a build cut short and made again.
rm -rf "$prefix"
staging=$prefix
export NODE_PATH=/usr/share/nodejs
# CMake runs what it compiles for its checks under node; emscripten's default
# emulator entry does not work with this node, a plain wrapper does.
emulator="$work/node-emulator"
printf '#!/bin/sh\nexec node "$@"\n' >"$emulator"
chmod +x "$emulator"
jobs=$(($(nproc) < 4 ? $(nproc) : 4))

# apt checks what it downloads against the signed index; dpkg-source then
# only unpacks (its own signature check has no keyring of the maintainers).
fetch() {
  (cd "$work" && apt-get source -qq --download-only "$1=$2" &&
    dpkg-source -x -q ./*"${1}_${2#*:}"*.dsc "src-$1") >"$work/$1-source.log" 2>&1 ||
    { cat "$work/$1-source.log" >&2; exit 1; }
  echo "$work/src-$1"
}

configure_and_install() {
  local source=$1
  shift
  emcmake cmake -S "$source" -B "$source/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_PREFIX_PATH="$staging" -DCMAKE_FIND_ROOT_PATH="$staging" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DBUILD_SHARED_LIBS=OFF "$@" >"$source/configure.log" 2>&1 ||
    { tail -n 40 "$source/configure.log" >&2; exit 1; }
  cmake --build "$source/build-web" -j "$jobs" >"$source/build.log" 2>&1 || { tail -n 40 "$source/build.log" >&2; exit 1; }
  cmake --install "$source/build-web" >/dev/null
}

started=$(date +%s)
ogg=$(fetch libogg "$ogg_version")
# CMake reads a type's size from the strings of the program it links, which
# emscripten puts in the .wasm beside it, out of CMake's sight: wasm32's sizes
# are given instead.
sizes=()
for type in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  sizes+=("-DHAVE_${type%:*}_SIZE=TRUE" "-D${type%:*}_SIZE=${type#*:}")
done
configure_and_install "$ogg" -DINSTALL_DOCS=OFF "${sizes[@]}"
vorbis=$(fetch libvorbis "$vorbis_version")
configure_and_install "$vorbis" -DOGG_ROOT="$staging"
sdl=$(fetch libsdl2 "$sdl_version")
# The kit's own needs: video with OpenGL ES (WebGL), events, audio, timers,
# joysticks (the Gamepad API); no threads (the page runs on one).
configure_and_install "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON

touch "$prefix/.complete"
echo "web_deps: built $key in $(($(date +%s) - started)) s" >&2
echo "$prefix"
