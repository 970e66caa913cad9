#!/usr/bin/env bash
# Where OpenGL would only be Mesa's software renderer (no render node, or an
# X server without DRI, as under Xvfb), the game and the launcher compose
# their frames with pixman and never load the renderer (libLLVM and Mesa's
# DRI drivers stay out of the process), windowed and full screen with its
# bars. The launcher's answer about hardware acceleration is still the one
# the renderer's names give: its no-driver page shows on both ways. Asked
# for OpenGL (ROTARIX_FRAMES=opengl), the same pictures come through
# llvmpipe. Skipped (77) on a machine whose OpenGL may be a real driver.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"
source "$(dirname "$0")/test_service.sh"
use_service_port "$(e2e_free_port)"

render_node=$(find /dev/dri -name 'renderD*' 2>/dev/null | head -n 1)
if [ -n "$render_node" ] && timeout 10 xdpyinfo 2>/dev/null | grep -qE '^ +DRI[23]$'; then
  e2e_log "a render node and DRI on the X server: OpenGL may be a real driver here"
  exit 77
fi

# maps <pid> <library>: whether the running process has the library loaded.
maps() { grep -q "$2" "/proc/$1/maps" 2>/dev/null; }
expect_software_renderer_left_out() {
  local pid=$1 what=$2 library
  maps "$pid" libpixman || e2e_fail "$what: pixman is not loaded"
  for library in libLLVM swrast_dri libGLX_mesa; do
    ! maps "$pid" "$library" || e2e_fail "$what: $library is loaded"
  done
}

# 1. The game, windowed and full screen, without OpenGL.
game_install
game_start
wait_shows 60 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"
expect_software_renderer_left_out "$GAME_PID" "the windowed game"
e2e_key "$GAME_WID" Escape
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "Escape did not end the game with 0"
e2e_log "the windowed game drew with pixman alone"

e2e_write_prefs "$GAME_INSTALL/prefs" 0 0
e2e_start "$GAME_INSTALL/game"
GAME_PID=$E2E_PID
GAME_WID=$(e2e_window_of_size "$GAME_PID" 1280 1024) || e2e_fail "no full-screen window"
# Scaled, a letter's edge blends with its neighbours: the flat points only.
wait_shows 60 full_screen_menu "${MENU_POINTS[@]:0:5}" "${MENU_POINTS[@]:10:5}" || e2e_fail "no main menu in full screen"
# 640 x 480 doubled is 1280 x 960: bars of 32 pixels above and below.
shot=$(e2e_screenshot full_screen_bars "$GAME_WID") || e2e_fail "no screenshot"
for point in "640 10" "5 1015" "1275 20"; do
  # shellcheck disable=SC2086  # "x y" splits into the two arguments
  e2e_expect_pixel "$shot" $point "0 0 0" || e2e_fail "the bar at $point is not black"
done
expect_software_renderer_left_out "$GAME_PID" "the full-screen game"
e2e_key "$GAME_WID" Escape
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "Escape did not end the full-screen game with 0"
e2e_log "the full-screen game drew with pixman alone, with its bars"

# 2. Asked for OpenGL: llvmpipe draws the same menu.
e2e_write_prefs "$GAME_INSTALL/prefs" 1 0
ROTARIX_FRAMES=opengl game_start
wait_shows 60 main_menu_opengl "${MENU_POINTS[@]}" || e2e_fail "no main menu with OpenGL"
maps "$GAME_PID" libLLVM || e2e_fail "asked for OpenGL, the game did not load the software renderer"
e2e_key "$GAME_WID" Escape
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "Escape did not end the game with 0"
e2e_log "asked for OpenGL, llvmpipe drew the same menu"

# 3. The launcher: the no-driver page on both ways, the renderer loaded only
# when asked for.
PAGE_POINTS=(100 100 page1.jpg 100 100 320 200 page1.jpg 320 200 570 420 page1.jpg 570 420)
for way in "" opengl; do
  ROTARIX_FRAMES=$way e2e_start "$GAME_INSTALL/launcher"
  launcher=$E2E_PID
  probe=$(e2e_window_of_size "$launcher" 640 480) ||
    e2e_fail "no 640 x 480 probe window: $(e2e_output "$GAME_INSTALL/launcher")"
  e2e_within 30 e2e_shows_art "no_driver_page${way:+_$way}" "$probe" "$GAME_GFX" "${PAGE_POINTS[@]}" ||
    e2e_fail "the no-driver page did not show${way:+ with OpenGL}"
  if [ -z "$way" ]; then
    expect_software_renderer_left_out "$launcher" "the launcher"
  else
    maps "$launcher" libLLVM || e2e_fail "asked for OpenGL, the launcher did not load the software renderer"
  fi
  kill "$launcher"
  e2e_wait_gone "$launcher" 30 || e2e_fail "the launcher did not end"
done
e2e_log "the launcher showed the no-driver page on both ways"
