# Shared steps of the game's end-to-end scripts (sourced after lib.sh and
# e2e_init): a windowed install, starting the game, and checks that compare
# the game's window with the pictures it draws from.

GAME_GFX=""
GAME_PID=""
GAME_WID=""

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
  [ "$(/usr/bin/compare -metric AE -crop 312x312+240+86 "$a" "$b" null: 2>&1)" = 0 ]
}

# Points of each screen's own pictures, away from hover highlights:
# the opening logo (its lettering, a ball and the white corner),
LOGO_POINTS=(100 230 logo.jpg 100 230 170 160 logo.jpg 170 160 5 5 logo.jpg 5 5)
# the main menu (the QUIT button of menu.jpg at (198, 302), the background
# back.jpg at (30, -10)),
MENU_POINTS=(230 414 menu.jpg 32 112 600 100 back.jpg 570 110)
# the mode-select screen (the time-attack picture at (20, 65), the back strip
# at (70, 435) from (0, 442)).
MODE_SELECT_POINTS=(80 120 select.jpg 60 55 100 448 select.jpg 30 455)
