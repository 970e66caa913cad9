# Shared steps of the game's end-to-end scripts (sourced after lib.sh and
# e2e_init): a windowed install, starting the game, and checks that compare
# the game's window with the pictures it draws from.

GAME_GFX=""
GAME_PID=""
GAME_WID=""

# The game's screen layout as shell arrays (PIECE_*, BUTTON_*, AREA_*), so the
# scripts click and look where the game draws; see layout_for_scripts.cpp.
E2E_LAYOUT=$("$E2E_BUILD/tests/e2e_layout") || e2e_fail "no e2e_layout program in $E2E_BUILD/tests"
eval "$E2E_LAYOUT"

# piece_point <piece> <dx> <dy>: "x y picture px py" for the pixel (dx, dy) of a
# piece: where the screen shows it and where its picture holds it.
piece_point() {
  local -n piece=$1
  echo "$((piece[3] + $2)) $((piece[4] + $3)) ${piece[0]} $((piece[1] + $2)) $((piece[2] + $3))"
}

# centre <button or area>: "x y" of its middle.
centre() {
  local -n rect=$1
  echo "$((rect[0] + rect[2] / 2)) $((rect[1] + rect[3] / 2))"
}

# A fresh install dir with a windowed, offline "prefs"; sets GAME_INSTALL.
game_install() {
  GAME_INSTALL=$(e2e_make_install_dir)
  [ -x "$GAME_INSTALL/game" ] || e2e_fail "no game program in ${E2E_INSTALL_TREE:-$E2E_BUILD}"
  [ -d "$GAME_INSTALL/gfx" ] || e2e_fail "no gfx folder beside the game"
  GAME_GFX="$GAME_INSTALL/gfx"
  e2e_write_prefs "$GAME_INSTALL/prefs" 1 0
}

# Starts the game and waits for its 640 x 480 window; sets GAME_PID and GAME_WID.
game_start() {
  e2e_start "$GAME_INSTALL/game"
  GAME_PID=$E2E_PID
  GAME_WID=$(e2e_wait_window "$GAME_PID" 60) ||
    e2e_fail "the game opened no window: $(e2e_output "$GAME_INSTALL/game")"
  local geometry
  geometry=$(e2e_window_geometry "$GAME_WID")
  [ "$(cut -d' ' -f3,4 <<<"$geometry")" = "640 480" ] ||
    e2e_fail "the window is not 640 x 480 but $geometry"
}

# shows <shot name> [x y picture px py]...: takes a screenshot of the window
# and checks that window point (x, y) shows pixel (px, py) of gfx/<picture>.
shows() {
  local name=$1
  shift
  e2e_shows_art "$name" "$GAME_WID" "$GAME_GFX" "$@"
}

# shows_colour <shot name> <x> <y> "<R G B>": the window point shows that colour.
shows_colour() {
  local shot
  shot=$(e2e_screenshot "$1" "$GAME_WID") || return 1
  e2e_expect_pixel "$shot" "$2" "$3" "$4"
}

# wait_shows <seconds> <shot name> [x y picture px py]...: shows, retried.
wait_shows() {
  local seconds=$1
  shift
  e2e_within "$seconds" shows "$@"
}

# True when the board shows the same picture twice half a second apart: no
# fall, clearing or slide is running (a slide is refused while balls fall).
board_still() {
  local a b
  a=$(e2e_screenshot still_a "$GAME_WID") || return 1
  sleep 0.5
  b=$(e2e_screenshot still_b "$GAME_WID") || return 1
  local crop="${AREA_BOARD[2]}x${AREA_BOARD[3]}+${AREA_BOARD[0]}+${AREA_BOARD[1]}"
  [ "$(/usr/bin/compare -metric AE -crop "$crop" "$a" "$b" null: 2>&1)" = 0 ]
}

# menu_settled <shot name>: the main menu shows in two shots half a second
# apart with the same buttons: not a frame of a zoom-out over the playing
# screen that happens to match the menu's points (a help line under the
# board can), after which a tap would fall into the zoom-out and lapse.
menu_settled() {
  local a b
  shows "$1_a" "${MENU_POINTS[@]}" || return 1
  a="$E2E_SHOTS/$1_a.png"
  sleep 0.5
  shows "$1" "${MENU_POINTS[@]}" || return 1
  b="$E2E_SHOTS/$1.png"
  local height=$((BUTTON_QUIT[1] + BUTTON_QUIT[3] - BUTTON_START_GAME[1]))
  local crop="${BUTTON_START_GAME[2]}x$height+${BUTTON_START_GAME[0]}+${BUTTON_START_GAME[1]}"
  [ "$(/usr/bin/compare -metric AE -crop "$crop" "$a" "$b" null: 2>&1)" = 0 ]
}

# Points of each screen's own pictures, away from hover highlights:
# the opening logo (its lettering, a ball and the white corner),
# shellcheck disable=SC2207  # the points split into their five words
LOGO_POINTS=($(piece_point PIECE_LOGO 100 230) $(piece_point PIECE_LOGO 170 160) $(piece_point PIECE_LOGO 5 5))
# the main menu (the QUIT button of the buttons picture and a letter of it,
# the background: the playing screen is dark purple at the letter, the
# fading logo light at the other two),
# shellcheck disable=SC2207
MENU_POINTS=($(piece_point PIECE_MENU_BUTTONS 32 112) $(piece_point PIECE_MENU_BUTTONS 123 110)
             $(piece_point PIECE_MENU_BACKGROUND 570 110))
# the mode-select screen (the time-attack picture, the back strip).
# shellcheck disable=SC2207
MODE_SELECT_POINTS=($(piece_point PIECE_TIME_ATTACK_PICTURE 60 55) $(piece_point PIECE_MODE_BACK_STRIP 30 13))
