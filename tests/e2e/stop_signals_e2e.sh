#!/usr/bin/env bash
# SIGTERM and SIGINT (a desktop logging out, Ctrl+C) end either program
# promptly with exit code 0, whatever screen or wait it is in; the launcher
# writes "prefs" only where closing its window would have and never starts
# the game, the game opens nothing and submits nothing. Each case reaches its
# screen, sends the signal and waits, with a deadline, for the program's end:
#   the launcher on its no-driver page, in its window, and waiting for the
#   release of Play;
#   the game on its opening logo, its main menu, waiting for the release of
#   the difficulty button, in the zoom-out of the scores choice, on the
#   playing screen, in the end-of-game box (typing a name, holding a key,
#   and asking a score service that never answers) and on "WELL DONE".
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"
source "$(dirname "$0")/end_of_game_driver.sh"
source "$(dirname "$0")/test_service.sh"

GAME_TITLE='^ROTARIX - a puzzle game'
# How long an ended program may take to go, on a busy machine.
DEADLINE=30

# signal_ends <pid> <SIGTERM|SIGINT> <what>: the signal ends the program with 0.
signal_ends() {
  kill -s "$2" "$1" || e2e_fail "$3: cannot send $2"
  e2e_expect_exit "$1" 0 "$DEADLINE" || e2e_fail "$3: $2 did not end the program with 0"
  e2e_log "$3: $2 ended it with 0"
}

no_game_window() {
  [ -z "$(timeout 5 xdotool search --onlyvisible --name "$GAME_TITLE" 2>/dev/null)" ]
}

e2e_fake_browser

# --- The launcher, on Mesa's software renderer: its no-driver page first.
launcher_at_page() {
  INSTALL=$(e2e_make_install_dir)
  e2e_start "$INSTALL/launcher"
  LAUNCHER_PID=$E2E_PID
  PROBE_WID=$(e2e_window_of_size "$LAUNCHER_PID" 640 480) || e2e_fail "no probe window"
  E2E_LOGICAL_W=640 E2E_LOGICAL_H=480
  e2e_within 60 e2e_shows_art "$1" "$PROBE_WID" "$INSTALL/gfx" 100 100 page1.jpg 100 100 ||
    e2e_fail "the no-driver page did not show"
}

launcher_in_window() {
  launcher_at_page "$1_page"
  e2e_click "$PROBE_WID" 400 420 || e2e_fail "cannot click the page"
  LAUNCHER_WID=$(e2e_window_of_size "$LAUNCHER_PID" 320 240) || e2e_fail "no launcher window"
  E2E_LOGICAL_W=320 E2E_LOGICAL_H=240
  e2e_within 60 e2e_shows_art "$1" "$LAUNCHER_WID" "$INSTALL/gfx" 300 20 blauncher.jpg 300 20 ||
    e2e_fail "the launcher window did not show"
}

# The pointer over the download button: a signal taken for a click there
# would open the driver page.
launcher_at_page signal_on_page
e2e_move "$PROBE_WID" 570 420
signal_ends "$LAUNCHER_PID" SIGTERM "the no-driver page"
[ ! -e "$INSTALL/prefs" ] || e2e_fail "the no-driver page wrote prefs on a signal"
[ ! -e "$E2E_TMP/browser.log" ] || e2e_fail "a signal opened $(cat "$E2E_TMP/browser.log")"
no_game_window || e2e_fail "a signal on the no-driver page started the game"

launcher_in_window signal_in_launcher
signal_ends "$LAUNCHER_PID" SIGINT "the launcher window"
[ "$(e2e_read_prefs "$INSTALL/prefs")" = "0 0" ] || e2e_fail "prefs after SIGINT: $(e2e_read_prefs "$INSTALL/prefs")"

# Play pressed and held: the launcher waits for the release when the signal comes.
launcher_in_window signal_holding_play
e2e_move "$LAUNCHER_WID" 180 210
timeout 5 xdotool mousedown 1 || e2e_fail "cannot press"
sleep 1
signal_ends "$LAUNCHER_PID" SIGTERM "the wait for the release of Play"
timeout 5 xdotool mouseup 1
[ "$(e2e_read_prefs "$INSTALL/prefs")" = "0 0" ] || e2e_fail "prefs after the signal: $(e2e_read_prefs "$INSTALL/prefs")"
e2e_holds_for 2 no_game_window || e2e_fail "a signal while Play was held started the game"
E2E_LOGICAL_W=640 E2E_LOGICAL_H=480

# --- The game, windowed and offline.
game_install
MENU_DIFFICULTY=(300 350)
MENU_SCORES=(300 382)
START=(300 318)
TIME_ATTACK=(400 84)
PLAYING_POINTS=(237 82 font2.jpg 193 194 4 470 play2.tga 6 484)

game_start
wait_shows 30 signal_on_logo "${LOGO_POINTS[@]}" || e2e_fail "the opening logo did not show"
signal_ends "$GAME_PID" SIGTERM "the opening logo"

game_start
wait_shows 120 signal_on_main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"
signal_ends "$GAME_PID" SIGINT "the main menu"

game_start
wait_shows 120 signal_holding_difficulty "${MENU_POINTS[@]}" || e2e_fail "no main menu"
e2e_move "$GAME_WID" "${MENU_DIFFICULTY[@]}"
timeout 5 xdotool mousedown 1 || e2e_fail "cannot press"
sleep 1
signal_ends "$GAME_PID" SIGTERM "the wait for the release of the difficulty button"
timeout 5 xdotool mouseup 1

# The scores choice zooms out and would open the scores page once the game
# has ended. The game is let run in short steps (SIGCONT, SIGSTOP) until a
# step ends with the zoom-out under way: the white ball of the background
# (back.jpg at (30, -10)) has moved off its place as the picture shrinks. The
# signal then comes while the game is stopped inside the zoom-out, however
# slow or fast the machine.
zoom_under_way() { ! shows zooming_out 430 246 back.jpg 400 256; }
# step_until_zoom_under_way: true once the stopped game shows the zoom-out.
step_until_zoom_under_way() {
  local steps
  for (( steps = 0; steps < 600; steps++ )); do
    kill -s SIGCONT "$GAME_PID" 2>/dev/null || return 1
    sleep 0.02
    kill -s SIGSTOP "$GAME_PID" 2>/dev/null || return 1
    zoom_under_way && return 0
  done
  return 1
}
game_start
wait_shows 120 signal_in_zoom_out "${MENU_POINTS[@]}" 430 246 back.jpg 400 256 || e2e_fail "no main menu"
e2e_move "$GAME_WID" "${MENU_SCORES[@]}"
kill -s SIGSTOP "$GAME_PID" || e2e_fail "cannot stop the game"
timeout 5 xdotool click 1 || e2e_fail "cannot click"
step_until_zoom_under_way || e2e_fail "the zoom-out was not seen"
kill -s SIGINT "$GAME_PID" || e2e_fail "the zoom-out: cannot send SIGINT"
kill -s SIGCONT "$GAME_PID"
e2e_expect_exit "$GAME_PID" 0 "$DEADLINE" || e2e_fail "the zoom-out: SIGINT did not end the program with 0"
e2e_log "the zoom-out: SIGINT ended it with 0"
e2e_holds_for 1 test ! -e "$E2E_TMP/browser.log" ||
  e2e_fail "a signal during the zoom-out opened $(cat "$E2E_TMP/browser.log")"

game_start
wait_shows 120 main_menu_before_playing "${MENU_POINTS[@]}" || e2e_fail "no main menu"
e2e_click "$GAME_WID" "${START[@]}" || e2e_fail "cannot click"
wait_shows 30 mode_select_before_playing "${MODE_SELECT_POINTS[@]}" || e2e_fail "no mode select"
e2e_click "$GAME_WID" "${TIME_ATTACK[@]}" || e2e_fail "cannot click"
wait_shows 30 signal_while_playing "${PLAYING_POINTS[@]}" || e2e_fail "no playing screen"
signal_ends "$GAME_PID" SIGTERM "the playing screen"

# --- The end-of-game box and "WELL DONE", through drivers built from the
# game's own libraries (end_of_game_driver.cpp, well_done_driver.cpp).
e2e_write_prefs "$GAME_INSTALL/prefs" 1 1  # windowed, online scores allowed
install_driver end_of_game_driver
install_driver well_done_driver

nothing_submitted() {
  [ "$(grep -c scoresubmitter "$E2E_TMP/service.log")" = 0 ] || e2e_fail "$1: a name was submitted"
}

start_service answering
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 120 signal_typing_name "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box"
e2e_key "$GAME_WID" a b || e2e_fail "cannot type"
signal_ends "$GAME_PID" SIGTERM "the name entry"
nothing_submitted "the name entry"

start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 120 signal_holding_a_key "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box"
e2e_key_down "$GAME_WID" c || e2e_fail "cannot hold a key"
sleep 1
signal_ends "$GAME_PID" SIGINT "the wait for a typed key's release"
e2e_key_up "$GAME_WID" c
nothing_submitted "the wait for a typed key's release"
stop_service

# The question to a service that never answers would hold the game for the
# request's ten seconds; the signal ends it long before.
start_service silent
start_driver
e2e_wait_for 60 grep -q ishighscore "$E2E_TMP/service.log" || e2e_fail "the question was not asked"
sent=$SECONDS
kill -s SIGTERM "$GAME_PID"
e2e_expect_exit "$GAME_PID" 0 "$DEADLINE" || e2e_fail "SIGTERM did not end the game during the question"
waited=$((SECONDS - sent))
e2e_log "the question: SIGTERM ended the game with 0 after ${waited}s"
[ "$waited" -lt 8 ] || e2e_fail "the game waited out the question (${waited}s) before ending"
nothing_submitted "the question"
stop_service

start_driver well_done_driver
e2e_move "$GAME_WID" 600 460
wait_shows 120 signal_on_well_done "${BOX_POINTS[@]}" || e2e_fail "no WELL DONE screen"
signal_ends "$GAME_PID" SIGTERM "the WELL DONE screen"
e2e_log "done; screenshots in $E2E_SHOTS"
