#!/usr/bin/env bash
# The real launcher under X, where OpenGL is Mesa's software renderer: it
# shows the no-driver page in its 640 x 480 probe window. Three runs:
#  0. without a display it ends with 0 at once;
#  1. a click beside the download button goes on to the 320 x 240 launcher
#     window; Escape ends it with 0, writes "prefs" and starts nothing;
#  2. a click on the download button opens the driver page (through a
#     stand-in browser) and ends the launcher with 0 without writing "prefs";
#  3. the first run's path again, then the boxes are ticked to windowed and
#     online and Play is pressed: the launcher ends with 0, "prefs" holds 1
#     and 1, and the game's window appears, windowed.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/test_service.sh"
# The driver page's host: 127.0.0.1 on a port free now, where the launcher
# may start the bundled server.
use_service_port "$(e2e_free_port)"

GAME_TITLE='^ROTARIX - a puzzle game'
LAUNCHER_PID=""
LAUNCHER_WID=""

# shows <shot name> <wid> [x y picture px py]...: a screenshot of the window in
# which each logical point (x, y) shows pixel (px, py) of gfx/<picture>.
shows() {
  local name=$1 wid=$2
  shift 2
  e2e_shows_art "$name" "$wid" "$INSTALL/gfx" "$@"
}

# Points of page1.jpg away from anything drawn over it.
PAGE_POINTS=(100 100 page1.jpg 100 100 320 200 page1.jpg 320 200 570 420 page1.jpg 570 420)

# Starts the launcher and waits for the no-driver page in the probe window.
start_at_no_driver_page() {
  e2e_start "$INSTALL/launcher"
  LAUNCHER_PID=$E2E_PID
  local probe
  probe=$(e2e_window_of_size "$LAUNCHER_PID" 640 480) ||
    e2e_fail "no 640 x 480 probe window: $(e2e_output "$INSTALL/launcher")"
  E2E_LOGICAL_W=640 E2E_LOGICAL_H=480
  e2e_within 30 shows "$1" "$probe" "${PAGE_POINTS[@]}" || e2e_fail "the no-driver page did not show"
  PROBE_WID=$probe
}

# A click on the page's other button goes on to the launcher window; sets LAUNCHER_WID.
go_on_to_launcher() {
  e2e_click "$PROBE_WID" 400 420 || e2e_fail "cannot click the page"
  LAUNCHER_WID=$(e2e_window_of_size "$LAUNCHER_PID" 320 240) ||
    e2e_fail "no 320 x 240 launcher window after the page: $(e2e_output "$INSTALL/launcher")"
  E2E_LOGICAL_W=320 E2E_LOGICAL_H=240
}

# Points of the launcher window: the background away from texts, the tick of
# "Play FullScreen" at (157, 149) and the empty "Online scores" box.
LAUNCHER_POINTS=(100 40 blauncher.jpg 100 40 300 20 blauncher.jpg 300 20
  167 159 bbutyes.tga 10 10 27 159 blauncher.jpg 27 159)

e2e_fake_browser

# 0. Without a display there is no window: the launcher ends with 0 at once.
INSTALL=$(e2e_make_install_dir)
[ -x "$INSTALL/launcher" ] || e2e_fail "no launcher program"
(cd "$INSTALL" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 60 ./launcher \
  >"$E2E_TMP/launcher-headless.log" 2>&1)
code=$?
[ "$code" = 0 ] || e2e_fail "without a display the launcher ended with $code: $(cat "$E2E_TMP/launcher-headless.log")"
[ ! -e "$INSTALL/prefs" ] || e2e_fail "the launcher wrote prefs without a display"
e2e_log "without a display the launcher ended with 0"

# 1. The page, a click beside the download button, the launcher, Escape.
INSTALL=$(e2e_make_install_dir)
start_at_no_driver_page no_driver_page
go_on_to_launcher
e2e_move "$LAUNCHER_WID" 100 60
# The launcher's own pointer: its light body (pointer.tga pixel (5, 10)).
e2e_within 30 shows launcher "$LAUNCHER_WID" "${LAUNCHER_POINTS[@]}" 105 70 pointer.tga 5 10 ||
  e2e_fail "the launcher window does not show its background, full screen ticked and its pointer"
e2e_log "launcher window shown"
e2e_key "$LAUNCHER_WID" Escape || e2e_fail "cannot press Escape"
e2e_expect_exit "$LAUNCHER_PID" 0 30 || e2e_fail "Escape did not end the launcher with 0"
[ "$(e2e_read_prefs "$INSTALL/prefs")" = "0 0" ] ||
  e2e_fail "Escape on the first run left prefs: $(e2e_read_prefs "$INSTALL/prefs")"
# The launcher starts the game before it ends: by now a started game runs.
! pgrep -f "^$INSTALL/game\$" >/dev/null || e2e_fail "Escape started the game"
[ -z "$(timeout 5 xdotool search --onlyvisible --name "$GAME_TITLE" 2>/dev/null)" ] ||
  e2e_fail "Escape started the game"
e2e_log "Escape wrote prefs 0 0 and started nothing"

# 2. The download button: the driver page opens, the launcher ends.
INSTALL=$(e2e_make_install_dir)
start_at_no_driver_page no_driver_page_again
e2e_click "$PROBE_WID" 570 420 || e2e_fail "cannot click the download button"
e2e_expect_exit "$LAUNCHER_PID" 0 30 || e2e_fail "the download button did not end the launcher with 0"
e2e_wait_for 10 grep -qxF "http://$SERVICE_HOST:$SERVICE_PORT/download.php?name=nodriver" "$E2E_TMP/browser.log" ||
  e2e_fail "the driver page was not opened: $(cat "$E2E_TMP/browser.log" 2>/dev/null)"
[ ! -e "$INSTALL/prefs" ] || e2e_fail "ending at the no-driver page wrote prefs"
e2e_log "the download button opened the driver page"

# 3. Windowed and online ticked, then Play: the game starts windowed.
INSTALL=$(e2e_make_install_dir)
start_at_no_driver_page no_driver_page_for_play
go_on_to_launcher
e2e_within 30 shows launcher_before_choices "$LAUNCHER_WID" "${LAUNCHER_POINTS[@]}" ||
  e2e_fail "the launcher window did not show"
e2e_click "$LAUNCHER_WID" 165 158 || e2e_fail "cannot click Play FullScreen"
e2e_click "$LAUNCHER_WID" 25 158 || e2e_fail "cannot click Online scores"
# Now the full-screen box is empty and the online box ticked (the pointer
# rests on it, so its highlight lies under the tick).
e2e_within 30 shows launcher_windowed_online "$LAUNCHER_WID" 167 159 blauncher.jpg 167 159 \
  30 152 bbutyes.tga 13 3 || e2e_fail "the ticks did not follow the clicks"
e2e_log "ticked windowed and online"
e2e_click "$LAUNCHER_WID" 180 210 || e2e_fail "cannot click Play"
e2e_expect_exit "$LAUNCHER_PID" 0 30 || e2e_fail "Play did not end the launcher with 0"
[ "$(e2e_read_prefs "$INSTALL/prefs")" = "1 1" ] ||
  e2e_fail "prefs after Play: $(e2e_read_prefs "$INSTALL/prefs")"
game_wid=$(e2e_wait_window_name "$GAME_TITLE" 60) || e2e_fail "the game's window did not appear"
game_pid=$(timeout 5 xdotool getwindowpid "$game_wid")
[ -n "$game_pid" ] && E2E_PIDS+=("$game_pid")
[ "$(e2e_window_geometry "$game_wid" | cut -d' ' -f3,4)" = "640 480" ] ||
  e2e_fail "the game's window is not a 640 x 480 window: $(e2e_window_geometry "$game_wid")"
e2e_screenshot game_started "$game_wid" >/dev/null
# The game is stopped with the script's other programs when it ends.
e2e_log "Play wrote prefs 1 1 and the game opened its window"
