#!/usr/bin/env bash
# Installs everything Rotarix needs to build, run and test, from Debian's
# packages. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build tools
  cmake ninja-build g++ pkg-config
  # libraries of the kit and the generators
  libsdl2-dev libgl-dev libgl1-mesa-dri libpixman-1-dev libx11-dev libstb-dev libvorbis-dev libcurl4-openssl-dev
  libcairo2-dev fonts-dejavu-core
  # score server: SQLite, and PostgreSQL through libpq
  libsqlite3-dev libpq-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick wrk curl python3
  # the kit's message boxes under Xvfb need X's core fonts; the
  # damaged-installation walk finds them with xwininfo (x11-utils)
  xfonts-base
  # the score server's tests: a throwaway PostgreSQL cluster, nginx in
  # front of it with a test certificate, and systemd-analyze for its unit
  postgresql nginx-light openssl systemd
  # the Debian package: building it and checking it
  dpkg-dev file lintian desktop-file-utils appstream
  # opening the scores page in the browser
  xdg-utils
  # the browser edition: emscripten, Debian's source packages of its
  # libraries (dpkg-dev above unpacks them), and its tests in chromium
  emscripten chromium nodejs
)
# npm comes with some builds of nodejs, which then conflict with Debian's.
command -v npm >/dev/null || packages+=(npm)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
