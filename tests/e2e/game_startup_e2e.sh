#!/usr/bin/env bash
# The real game under X, windowed through "prefs": it opens its window, shows
# the opening logo, reaches the main menu, draws its own pointer and ends
# with exit code 0 on Escape.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"

game_install
game_start

wait_shows 30 logo "${LOGO_POINTS[@]}" || e2e_fail "the opening logo did not show"
e2e_log "logo shown"
wait_shows 60 main_menu "${MENU_POINTS[@]}" || e2e_fail "the main menu did not follow the logo"
e2e_log "main menu shown"

# The pointer over the black band left of the background: its light body
# (pointer.tga pixel (5, 10)) shows 5, 10 pixels from the hot point.
e2e_move "$GAME_WID" 2 200 || e2e_fail "cannot move the pointer"
wait_shows 20 pointer 7 210 pointer.tga 5 10 || e2e_fail "the game's pointer is not drawn"
e2e_move "$GAME_WID" 200 100
within 20 shows_colour pointer_moved_away 7 210 "0 0 0" ||
  e2e_fail "the pointer did not follow the mouse"
e2e_log "pointer drawn"

e2e_key "$GAME_WID" Escape || e2e_fail "cannot press Escape"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "Escape did not end the game with 0"
e2e_log "Escape ended the game with 0"
