#!/usr/bin/env bash
# The damaged-installation walk: every picture, sound and level file of the
# game deleted, cut in half and replaced with random bytes while the real
# game walks its screens (damaged_install_walk.py tells how). Each damaged
# file gets the kit's message box and the game goes on, or the game goes on
# silently without that sound; a damaged pointer picture ends it with 0.
# Never a crash, a hang, a sanitizer report or memory beyond a bound.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

python3 "$E2E_SRC/tests/e2e/damaged_install_walk.py" "${E2E_INSTALL_TREE:-$E2E_BUILD}" "$E2E_TMP" "$E2E_SHOTS" ||
  e2e_fail "the damaged-installation walk failed"
e2e_log "every damaged file was reported or silent, and the game went on"
