#!/usr/bin/env bash
# Installs what is needed, builds Rotarix with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-tests/ (and the browser edition into
# build-web-tests/) and runs every test headless: under its own Xvfb, with
# SDL's dummy audio driver, the browser edition in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DROTARIX_SANITIZE=ON -DROTARIX_TEST_HOSTS=ON
cmake --build build-tests -j "$(nproc)"
# The browser edition's test build, over this tree's installation data, and
# the browser tests' playwright-core (pinned in tests/web/package-lock.json).
bash scripts/web_build.sh build-web-tests build-tests -DROTARIX_WEB_TEST_PROGRAMS=ON
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
export SDL_AUDIODRIVER=dummy
# The leak checker stays on; tests/lsan.supp names what libraries keep for
# the life of the process.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cd build-tests
# The programs keep choices and local scores in the player's folders; tests
# get folders of their own, never the real ones of whoever runs them.
export XDG_CONFIG_HOME="$PWD/test-home/config" XDG_DATA_HOME="$PWD/test-home/data"
xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' \
  ctest --output-on-failure --timeout 600 "$@"
