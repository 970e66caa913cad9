#!/usr/bin/env bash
# Builds the Debian package of Rotarix: a Release build with Debian's
# hardening flags into build-package/ (or the folder given), installed under
# /usr, and `cpack -G DEB`. Prints the path of rotarix_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
bash scripts/install-deps.sh >&2
# Debian's compiler and linker flags with every hardening feature, without
# debug info: the package's programs are stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
CFLAGS=$(dpkg-buildflags --get CFLAGS)
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DROTARIX_TESTS=OFF -DROTARIX_BENCH=OFF -DROTARIX_SANITIZE=OFF >&2
cmake --build "$build" -j "$(nproc)" >&2
(cd "$build" && cpack -G DEB >&2)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
ls "$build"/rotarix_"$version"_"$(dpkg --print-architecture)".deb
