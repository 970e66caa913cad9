#!/usr/bin/env bash
# The launcher played from the keyboard alone, under X on Mesa's software
# renderer (so the no-driver page shows first). The pointer is never moved:
#   the page: Right lights "continue anyway" with a white frame, Enter goes on;
#   the launcher: Down lights Online scores (its hover picture), Enter ticks
#   it; Tab lights Play FullScreen, Space unticks it; Tab lights Play and
#   Enter starts the game: the launcher ends with 0, "prefs" holds 1 and 1.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

GAME_TITLE='^ROTARIX - a puzzle game'
INSTALL=$(e2e_make_install_dir)

# shows <shot name> <wid> [x y picture px py]...: see e2e_shows_art.
shows() {
  local name=$1 wid=$2
  shift 2
  e2e_shows_art "$name" "$wid" "$INSTALL/gfx" "$@"
}

# framed <wid> <x> <y>: the logical point shows the focus frame's white.
framed() {
  local shot got
  shot=$(e2e_screenshot framed "$1") || return 1
  got=$(e2e_pixel_logical "$shot" "$1" "$2" "$3") || return 1
  e2e_color_near "$got" "235 235 235" 45
}

e2e_start "$INSTALL/launcher"
LAUNCHER_PID=$E2E_PID
probe=$(e2e_window_of_size "$LAUNCHER_PID" 640 480 90) || e2e_fail "no probe window"
e2e_within 90 shows page "$probe" 100 100 page1.jpg 100 100 || e2e_fail "the no-driver page did not show"
# Nothing is lit until a key moves the focus.
framed "$probe" 400 363 && e2e_fail "a button of the page was framed before any key"
e2e_key_tap "$probe" Right || e2e_fail "cannot press a key"
e2e_within 30 framed "$probe" 400 363 || e2e_fail "Right did not frame \"continue anyway\""
framed "$probe" 570 363 && e2e_fail "the download button is framed too"
e2e_log "no-driver page: Right framed \"continue anyway\""
e2e_key_tap "$probe" Return || e2e_fail "cannot press a key"
launcher=$(e2e_window_of_size "$LAUNCHER_PID" 320 240 90) || e2e_fail "Enter on the page did not go on"
E2E_LOGICAL_W=320 E2E_LOGICAL_H=240
e2e_within 90 shows launcher "$launcher" 167 159 bbutyes.tga 10 10 27 159 blauncher.jpg 27 159 ||
  e2e_fail "the launcher window did not show"

e2e_key_tap "$launcher" Down || e2e_fail "cannot press a key"
e2e_within 30 shows online_lit "$launcher" 27 159 bbutno.tga 10 10 || e2e_fail "Down did not light Online scores"
e2e_key_tap "$launcher" Return || e2e_fail "cannot press a key"
e2e_within 30 shows online_ticked "$launcher" 27 159 bbutyes.tga 10 10 || e2e_fail "Enter did not tick Online scores"
e2e_log "launcher: Down lit Online scores and Enter ticked it"
e2e_key_tap "$launcher" Tab || e2e_fail "cannot press a key"
e2e_key_tap "$launcher" space || e2e_fail "cannot press a key"
e2e_within 30 shows fullscreen_unticked "$launcher" 167 159 bbutno.tga 10 10 27 159 bbutyes.tga 10 10 ||
  e2e_fail "Tab and Space did not untick Play FullScreen"
e2e_log "launcher: Tab and Space unticked Play FullScreen"
e2e_key_tap "$launcher" Tab || e2e_fail "cannot press a key"
e2e_within 30 shows play_lit "$launcher" 155 198 bbut.tga 5 4 || e2e_fail "Tab did not light Play"
e2e_key_tap "$launcher" Return || e2e_fail "cannot press a key"
e2e_expect_exit "$LAUNCHER_PID" 0 60 || e2e_fail "Enter on Play did not end the launcher"
[ "$(e2e_read_prefs "$INSTALL/prefs")" = "1 1" ] || e2e_fail "prefs after Play: $(e2e_read_prefs "$INSTALL/prefs")"
e2e_end_started_game "$GAME_TITLE" || e2e_fail "Enter on Play did not start the game"
e2e_log "launcher: Enter on Play started the game, windowed and online"
