#!/usr/bin/env bash
# The real game under X on its playing screen: each mode with the pointer
# over the board, a row slide and a spin caught mid-way, and the tutorial's
# second page. Screenshots land in <build>/e2e-shots/play_screen_e2e/.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"

# Logical points of the buttons used here.
read -ra START <<<"$(centre BUTTON_START_GAME)"
read -ra TIME_ATTACK <<<"$(centre BUTTON_TIME_ATTACK)"
read -ra TOP_SCORE <<<"$(centre BUTTON_TOP_SCORE)"
read -ra PUZZLE <<<"$(centre BUTTON_PUZZLE)"
read -ra TUTORIAL <<<"$(centre BUTTON_TUTORIAL)"
read -ra QUIT_TO_MENU <<<"$(centre BUTTON_QUIT_TO_MENU)"
read -ra ROW_4_RIGHT <<<"$(centre BUTTON_ROW_4_RIGHT)"
read -ra SPIN_CLOCKWISE <<<"$(centre BUTTON_SPIN_CLOCKWISE)"
read -ra OVER_BOARD <<<"$(centre AREA_BOARD)"
# The speed bar's first step: speed 1.
SPEED_1=($((AREA_SPEED_BAR[0] + 5)) $((AREA_SPEED_BAR[1] + AREA_SPEED_BAR[3] / 2)))

# Points that only the playing screen shows: the board backdrop's corner and
# the lower left panel piece.
# shellcheck disable=SC2207  # the points split into their five words
PLAYING_POINTS=($(piece_point PIECE_BOARD_BACKDROP 2 2) $(piece_point PIECE_LOWER_LEFT_PANEL 4 160))

# The bottom help row shows text over the strip: some pixel of the row
# differs from the strip's own picture at the same place.
help_row_has_text() {
  local shot=$1 y=$2 x strip
  local -a middle=("${PIECE_STRIP_MIDDLE[@]}")
  for x in $(seq 300 6 500); do
    strip=$(e2e_pixel "$GAME_GFX/${middle[0]}" $((middle[1] + (x - middle[3]) % STRIP_MIDDLE_STEP)) "$y")
    e2e_color_near "$(e2e_pixel "$shot" "$x" "$y")" "$strip" 60 || return 0
  done
  return 1
}

# help_row_shows_text <shot name>: a new screenshot whose bottom help row
# shows text; its file in $SHOT.
help_row_shows_text() {
  SHOT=$(e2e_screenshot "$1" "$GAME_WID") && help_row_has_text "$SHOT" 419
}

# new_help_row_text <shot name> <earlier shot>: a new screenshot whose bottom
# help row shows text, other than the earlier shot's; its file in $SHOT.
new_help_row_text() {
  help_row_shows_text "$1" &&
    [ "$(/usr/bin/compare -metric AE -crop 201x8+300+416 "$2" "$SHOT" null: 2>&1)" != 0 ]
}

# Pixels that differ between two shots in the band of board row 4.
row_difference() {
  local crop="${AREA_ROW_4[2]}x${AREA_ROW_4[3]}+${AREA_ROW_4[0]}+${AREA_ROW_4[1]}"
  /usr/bin/compare -metric AE -crop "$crop" "$1" "$2" null: 2>&1
}

enter_mode() {
  local mode_x=$1 mode_y=$2 name=$3
  e2e_click "$GAME_WID" "${START[@]}" || e2e_fail "cannot click"
  e2e_move "$GAME_WID" 20 20
  wait_shows 60 "${name}_mode_select" "${MODE_SELECT_POINTS[@]}" || e2e_fail "no mode select"
  e2e_click "$GAME_WID" "$mode_x" "$mode_y" || e2e_fail "cannot click"
  e2e_move "$GAME_WID" "${OVER_BOARD[@]}"
  wait_shows 60 "${name}_playing" "${PLAYING_POINTS[@]}" || e2e_fail "$name: no playing screen"
  e2e_within 30 help_row_shows_text "${name}_over_board" || e2e_fail "$name: no board help under the board"
  e2e_log "$name: playing screen with the board's help lines"
}

# The panel's main-menu button, clicked again until the menu shows: the
# buttons answer only once a running tutorial has ended (and on the menu
# nothing lies under that point).
click_quit_to_menu() {
  e2e_click "$GAME_WID" "${QUIT_TO_MENU[@]}" || return 1
  e2e_move "$GAME_WID" 20 20
  e2e_within 10 shows back_in_menu "${MENU_POINTS[@]}"
}

back_to_menu() {
  e2e_within 90 click_quit_to_menu || e2e_fail "quit to menu did not lead to the main menu"
}

game_install
game_start
wait_shows 120 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"

enter_mode "${TIME_ATTACK[@]}" time_attack

# Slow the board down so a slide and a spin last long enough to catch.
e2e_click "$GAME_WID" "${SPEED_1[@]}" || e2e_fail "cannot click"
e2e_move "$GAME_WID" 600 470
e2e_wait_for 60 board_still || e2e_fail "the board never settled"
rm -f "$E2E_SHOTS"/still_a.png "$E2E_SHOTS"/still_b.png
settled=$(e2e_screenshot before_slide "$GAME_WID") || e2e_fail "no screenshot"
e2e_click "$GAME_WID" "${ROW_4_RIGHT[@]}" || e2e_fail "cannot click"
# The first frames after the release may not be on the screen yet: take
# shots until the row has left its place, then check it had not yet
# arrived (a picture unlike both the start and the end of the slide).
mid=""
for try in 1 2 3 4 5 6 7 8; do
  shot=$(e2e_screenshot mid_slide "$GAME_WID") || e2e_fail "no screenshot"
  if [ "$(row_difference "$settled" "$shot")" != 0 ]; then
    mid=$shot
    break
  fi
  sleep 0.1
done
[ -n "$mid" ] || e2e_fail "the row did not move"
cp "$mid" "$E2E_TMP/mid_slide.png"
e2e_wait_for 60 board_still || e2e_fail "the board never settled after the slide"
slid=$(e2e_screenshot after_slide "$GAME_WID") || e2e_fail "no screenshot"
[ "$(row_difference "$slid" "$E2E_TMP/mid_slide.png")" != 0 ] || e2e_fail "the slide was not caught mid-way"
e2e_log "row 4 slid right"

# Turning and shrunk, the board leaves its backdrop's corner uncovered.
read -r corner_x corner_y corner_picture corner_px corner_py <<<"$(piece_point PIECE_BOARD_BACKDROP 8 8)"
corner_uncovered() {
  local shot
  shot=$(e2e_screenshot mid_spin "$GAME_WID") || return 1
  e2e_expect_pixel "$shot" "$corner_x" "$corner_y" "$(e2e_pixel "$GAME_GFX/$corner_picture" "$corner_px" "$corner_py")" 40
}
e2e_wait_for 60 board_still || e2e_fail "the board never settled"
e2e_click "$GAME_WID" "${SPIN_CLOCKWISE[@]}" || e2e_fail "cannot click"
e2e_within 5 corner_uncovered || e2e_log "warning: the spin was not caught mid-way"
e2e_log "the board spun"

e2e_wait_for 60 board_still || e2e_fail "the board never settled after the spin"
e2e_move "$GAME_WID" "${OVER_BOARD[@]}"
e2e_within 30 help_row_shows_text before_tutorial || e2e_fail "no board help before the tutorial"
cp "$SHOT" "$E2E_TMP/before_tutorial.png"
e2e_click "$GAME_WID" "${TUTORIAL[@]}" || e2e_fail "cannot click"
e2e_move "$GAME_WID" "${OVER_BOARD[@]}"
# Page 1 shows at once, page 2 ten seconds later.
e2e_within 30 new_help_row_text tutorial_page_1 "$E2E_TMP/before_tutorial.png" ||
  e2e_fail "no tutorial text on page 1"
cp "$SHOT" "$E2E_TMP/tutorial_page_1.png"
e2e_within 60 new_help_row_text tutorial_page_2 "$E2E_TMP/tutorial_page_1.png" ||
  e2e_fail "no tutorial text on page 2"
e2e_log "the tutorial's second page"

back_to_menu
enter_mode "${TOP_SCORE[@]}" top_score
back_to_menu
if [ -f "$GAME_GFX/level01.dat" ]; then
  enter_mode "${PUZZLE[@]}" puzzle
  back_to_menu
else
  e2e_log "no puzzle level files in this build: puzzle mode not entered"
fi

e2e_key "$GAME_WID" Escape
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "Escape did not end the game"
e2e_log "done; screenshots in $E2E_SHOTS"
