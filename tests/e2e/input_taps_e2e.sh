#!/usr/bin/env bash
# Clicks whose press and release are sent together (`xdotool click`, what a
# touchpad tap or a remote desktop sends) are never lost, whatever kind of
# button they land on, and neither is a key tapped the same way. Through the
# launcher and the game's menus both cores are kept busy, so that the
# programs' frames are slow and every click falls between two of their looks
# (where players lost clicks on a busy machine); the playing screen's buttons
# follow on an idle machine, where a click sent as one pair of events still
# falls between two looks:
#   the launcher: the no-driver page, both boxes and Play;
#   the game: the main menu's difficulty and start buttons, the mode select,
#   the speed bar, a row arrow, a spin button, restart and quit-to-menu, the
#   tutorial button, and Escape tapped on the keyboard.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"

GAME_TITLE='^ROTARIX - a puzzle game'

# region_changed <before.png> <crop WxH+X+Y>: a fresh screenshot of the game
# differs from the earlier one in that part of the window.
region_changed() {
  local shot
  shot=$(e2e_screenshot after "$GAME_WID") || return 1
  [ "$(/usr/bin/compare -metric AE -crop "$2" "$1" "$shot" null: 2>&1)" != 0 ]
}

# tap_changes <name> <x> <y> <crop>: with the board settled, a tap at (x, y)
# changes that part of the window.
tap_changes() {
  local name=$1 x=$2 y=$3 crop=$4 before
  e2e_move "$GAME_WID" 600 470
  e2e_wait_for 90 board_still || e2e_fail "$name: the board never settled"
  before="$E2E_TMP/before_$name.png"
  cp "$(e2e_screenshot "before_$name" "$GAME_WID")" "$before" || e2e_fail "no screenshot"
  e2e_tap "$GAME_WID" "$x" "$y" || e2e_fail "cannot tap"
  e2e_within 60 region_changed "$before" "$crop" || e2e_fail "$name: the tap was lost"
  e2e_log "$name: the tap acted"
}

e2e_busy_cores 2

# --- The launcher on Mesa's software renderer: the no-driver page first.
e2e_fake_browser
INSTALL=$(e2e_make_install_dir)
e2e_start "$INSTALL/launcher"
LAUNCHER_PID=$E2E_PID
probe=$(e2e_window_of_size "$LAUNCHER_PID" 640 480 90) || e2e_fail "no probe window"
e2e_within 90 e2e_shows_art page "$probe" "$INSTALL/gfx" 100 100 page1.jpg 100 100 ||
  e2e_fail "the no-driver page did not show"
e2e_tap "$probe" 400 420 || e2e_fail "cannot tap"
launcher=$(e2e_window_of_size "$LAUNCHER_PID" 320 240 90) || e2e_fail "the tap on the no-driver page was lost"
E2E_LOGICAL_W=320 E2E_LOGICAL_H=240
e2e_log "no-driver page: the tap went on to the launcher"
e2e_move "$launcher" 100 60
e2e_within 90 e2e_shows_art launcher "$launcher" "$INSTALL/gfx" 167 159 bbutyes.tga 10 10 \
  27 159 blauncher.jpg 27 159 || e2e_fail "the launcher window did not show"
e2e_tap "$launcher" 25 158 || e2e_fail "cannot tap"
e2e_tap "$launcher" 165 158 || e2e_fail "cannot tap"
e2e_move "$launcher" 100 60
e2e_within 60 e2e_shows_art boxes_tapped "$launcher" "$INSTALL/gfx" 27 159 bbutyes.tga 10 10 \
  167 159 blauncher.jpg 167 159 || e2e_fail "a tap on a box was lost"
e2e_log "launcher: both boxes flipped"
e2e_tap "$launcher" 180 210 || e2e_fail "cannot tap"
e2e_expect_exit "$LAUNCHER_PID" 0 60 || e2e_fail "the tap on Play was lost"
[ "$(e2e_read_prefs "$INSTALL/prefs")" = "1 1" ] || e2e_fail "prefs after Play: $(e2e_read_prefs "$INSTALL/prefs")"
e2e_end_started_game "$GAME_TITLE" || e2e_fail "Play did not start the game"
e2e_log "launcher: Play started the game"
E2E_LOGICAL_W=640 E2E_LOGICAL_H=480

# --- The game, windowed and offline.
BOARD=312x312+240+86
PLAYING_POINTS=(237 82 font2.jpg 193 194 4 470 play2.tga 6 484)
game_install
game_start
wait_shows 90 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"

# The difficulty button, which waits for the release: its label changes
# (left of the pointer, which rests on it).
e2e_move "$GAME_WID" 300 350
wait_shows 60 difficulty_hovered 230 350 menu.jpg 32 176 || e2e_fail "no highlight on the difficulty button"
cp "$(e2e_screenshot before_difficulty "$GAME_WID")" "$E2E_TMP/before_difficulty.png" || e2e_fail "no screenshot"
e2e_tap "$GAME_WID" 300 350 || e2e_fail "cannot tap"
e2e_within 60 region_changed "$E2E_TMP/before_difficulty.png" 90x30+200+336 ||
  e2e_fail "the tap on the difficulty was lost"
e2e_log "main menu: the difficulty went up"
e2e_tap "$GAME_WID" 300 318 || e2e_fail "cannot tap"
e2e_move "$GAME_WID" 20 20
wait_shows 90 mode_select "${MODE_SELECT_POINTS[@]}" || e2e_fail "the tap on START A NEW GAME was lost"
e2e_tap "$GAME_WID" 400 84 || e2e_fail "cannot tap"
e2e_move "$GAME_WID" 600 470
wait_shows 90 playing "${PLAYING_POINTS[@]}" || e2e_fail "the tap on the mode was lost"
e2e_log "mode select: time attack"
e2e_idle_cores

# The speed bar from its default step to the first: the bar's right part goes.
tap_changes speed_bar 30 258 56x18+64+250
tap_changes row_arrow 575 239 312x34+240+222
tap_changes spin 578 53 "$BOARD"
tap_changes restart 70 357 "$BOARD"
e2e_tap "$GAME_WID" 70 387 || e2e_fail "cannot tap"
e2e_move "$GAME_WID" 20 20
e2e_within 90 menu_settled quit_to_menu || e2e_fail "the tap on quit to menu was lost"
e2e_log "side panel: quit to menu"

e2e_tap "$GAME_WID" 300 318 || e2e_fail "cannot tap"
e2e_move "$GAME_WID" 20 20
wait_shows 90 mode_select_again "${MODE_SELECT_POINTS[@]}" || e2e_fail "no mode select"
e2e_tap "$GAME_WID" 400 200 || e2e_fail "cannot tap"
wait_shows 90 playing_top_score "${PLAYING_POINTS[@]}" || e2e_fail "the tap on top score was lost"
# The tutorial button hovered shows its highlight; while the tutorial runs
# nothing is hovered, so the button shows its plain picture again.
e2e_move "$GAME_WID" 70 327
wait_shows 60 tutorial_hovered 20 320 play2.tga 163 327 || e2e_fail "no highlight on the tutorial button"
e2e_tap "$GAME_WID" 70 327 || e2e_fail "cannot tap"
wait_shows 60 tutorial_running 20 320 play2.tga 22 334 || e2e_fail "the tap on the tutorial button was lost"
e2e_log "side panel: the tutorial runs"

e2e_key_tap "$GAME_WID" Escape || e2e_fail "cannot tap Escape"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the tapped Escape was lost"
e2e_log "Escape tapped ended the game; screenshots in $E2E_SHOTS"
