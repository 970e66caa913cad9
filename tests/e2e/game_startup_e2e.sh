#!/usr/bin/env bash
# The real game under X, windowed through "prefs": it opens its window, shows
# the opening logo, reaches the main menu, draws its own pointer and ends
# with exit code 0 on Escape; a second run is closed through its window while
# the logo shows, which ends it once the logo is over, again with 0.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"
source "$(dirname "$0")/test_service.sh"
# The score service's host: 127.0.0.1 on a port free now, so the game never
# reaches for a fixed port another run may hold.
use_service_port "$(e2e_free_port)"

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
e2e_within 20 shows_colour pointer_moved_away 7 210 "0 0 0" ||
  e2e_fail "the pointer did not follow the mouse"
e2e_log "pointer drawn"

e2e_key "$GAME_WID" Escape || e2e_fail "cannot press Escape"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "Escape did not end the game with 0"
e2e_log "Escape ended the game with 0"

# Closing the window during the logo (a blocking step) takes effect at the end
# of that frame: the logo finishes, then the game ends.
game_start
wait_shows 30 logo_before_close "${LOGO_POINTS[@]}" || e2e_fail "the opening logo did not show"
e2e_close_window "$GAME_WID" || e2e_fail "cannot ask the window to close"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "closing the window did not end the game with 0"
e2e_log "closing the window ended the game with 0"
