#!/usr/bin/env bash
# The real game under X, clicked through its menus: main menu -> mode select
# -> back -> quit, with a screenshot of each screen; then a second run that
# leaves by "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES", which must open
# the scores page only after the window has gone.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"
source "$(dirname "$0")/test_service.sh"
# The scores page's host: 127.0.0.1 on a port free now, so no run depends on
# a fixed port or on what another run serves there.
use_service_port "$(e2e_free_port)"

# Stands in for the browser: records the address it was given and whether a
# game window was still on the screen at that moment.
fake_browser() {
  local dir="$E2E_TMP/bin"
  mkdir -p "$dir"
  cat >"$dir/xdg-open" <<STUB
#!/bin/sh
windows=\$(xdotool search --onlyvisible --name '^ROTARIX' 2>/dev/null | wc -l)
echo "\$1 windows=\$windows" >>"$E2E_TMP/browser.log"
STUB
  chmod +x "$dir/xdg-open"
  export PATH="$dir:$PATH"
}

# Main-menu buttons and the mode-select back strip, in logical points.
read -ra START <<<"$(centre BUTTON_START_GAME)"
read -ra SCORES <<<"$(centre BUTTON_QUIT_AND_VIEW_SCORES)"
read -ra QUIT <<<"$(centre BUTTON_QUIT)"
read -ra BACK <<<"$(centre BUTTON_MODE_BACK)"
read -ra TIME_ATTACK <<<"$(centre BUTTON_TIME_ATTACK)"

game_install
fake_browser
game_start
wait_shows 60 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"

# Hovering "START A NEW GAME" draws its highlight over the button.
e2e_move "$GAME_WID" "${START[@]}"
# shellcheck disable=SC2046  # the point splits into its five words
wait_shows 20 main_menu_hover $(piece_point PIECE_START_GAME_HIGHLIGHT 32 16) ||
  e2e_fail "no highlight on the hovered button"
e2e_log "main menu with its hovered button"

e2e_click "$GAME_WID" "${START[@]}" || e2e_fail "cannot click"
e2e_move "$GAME_WID" "${TIME_ATTACK[@]}"
wait_shows 30 mode_select "${MODE_SELECT_POINTS[@]}" || e2e_fail "START A NEW GAME did not lead to the mode select"
e2e_log "mode select"

e2e_click "$GAME_WID" "${BACK[@]}" || e2e_fail "cannot click"
e2e_move "$GAME_WID" 20 20
wait_shows 30 back_in_main_menu "${MENU_POINTS[@]}" || e2e_fail "the back strip did not lead to the main menu"
e2e_log "back in the main menu"

e2e_click "$GAME_WID" "${QUIT[@]}" || e2e_fail "cannot click"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "QUIT THE GAME did not end the game with 0"
[ ! -e "$E2E_TMP/browser.log" ] || e2e_fail "QUIT THE GAME opened $(cat "$E2E_TMP/browser.log")"
e2e_log "QUIT THE GAME ended the game with 0 and opened nothing"

game_start
wait_shows 60 main_menu_again "${MENU_POINTS[@]}" || e2e_fail "no main menu"
e2e_click "$GAME_WID" "${SCORES[@]}" || e2e_fail "cannot click"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "the scores choice did not end the game with 0"
e2e_wait_for 10 test -s "$E2E_TMP/browser.log" || e2e_fail "the scores page was not opened"
read -r address windows <"$E2E_TMP/browser.log"
[ "$address" = "http://$SERVICE_HOST:$SERVICE_PORT/highscores/rotarix/" ] || e2e_fail "opened $address"
[ "$windows" = "windows=0" ] || e2e_fail "the page opened while the game's window was still there"
e2e_log "the scores page $address opened after the window had gone"
