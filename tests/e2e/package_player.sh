#!/usr/bin/env bash
# The installed package as a player who is not root sees it (run by
# debian_package_e2e.sh as "nobody", with a home of its own):
#   1. `rotarix` on the PATH starts the launcher (after the no-driver page
#      that Mesa's software renderer brings up); both windows carry the
#      application's class and icon;
#   2. windowed and online are ticked and Play pressed: the choices go to the
#      player's own ~/.config/rotarix/prefs (the programs' folder belongs to
#      root), and the game opens its window, windowed, with the same class
#      and icon;
#   3. a second start shows the choices of the first.
# Usage: package_player.sh <scratch dir owned by the player>
set -u
scratch=$1
source "$(dirname "$0")/lib.sh"
mkdir -p "$scratch/out"
e2e_init "$scratch/out" "$scratch"

PROGRAMS=/usr/lib/games/rotarix
PREFS="$HOME/.config/rotarix/prefs"
APP_ID=org.rotarix.Rotarix
GAME_TITLE='^ROTARIX - a puzzle game'
LAUNCHER_PID=""

# shows <shot name> <wid> [x y picture px py]...: the window shows those
# pixels of the installed pictures.
shows() {
  local name=$1 wid=$2
  shift 2
  e2e_shows_art "$name" "$wid" "$PROGRAMS/gfx" "$@"
}

# has_identity <wid> <what>: the window's class is the application's and it
# carries the 64 x 64 icon.
has_identity() {
  local class icon
  class=$(timeout 5 xprop -id "$1" WM_CLASS) || e2e_fail "no WM_CLASS on the $2"
  [ "$class" = "WM_CLASS(STRING) = \"$APP_ID\", \"$APP_ID\"" ] || e2e_fail "the $2's class: $class"
  icon=$(timeout 5 xprop -id "$1" _NET_WM_ICON | head -n 1)
  [ "$icon" = "_NET_WM_ICON(CARDINAL) = 	Icon (64 x 64):" ] || e2e_fail "the $2's icon: $icon"
}

# Starts `rotarix` and goes on past the no-driver page to the launcher
# window; sets LAUNCHER_PID and LAUNCHER_WID.
start_launcher() {
  local command probe
  command=$(command -v rotarix) || e2e_fail "no rotarix command on $PATH"
  e2e_start "$command"
  LAUNCHER_PID=$E2E_PID
  probe=$(e2e_window_of_size "$LAUNCHER_PID" 640 480) ||
    e2e_fail "no probe window: $(e2e_output "$command")"
  E2E_LOGICAL_W=640 E2E_LOGICAL_H=480
  e2e_within 30 shows "$1_no_driver_page" "$probe" 320 200 page1.jpg 320 200 ||
    e2e_fail "the no-driver page did not show"
  has_identity "$probe" "probe window"
  e2e_click "$probe" 400 420 || e2e_fail "cannot click the page"
  LAUNCHER_WID=$(e2e_window_of_size "$LAUNCHER_PID" 320 240) ||
    e2e_fail "no launcher window: $(e2e_output "$command")"
  E2E_LOGICAL_W=320 E2E_LOGICAL_H=240
  e2e_move "$LAUNCHER_WID" 100 60
}

[ "$(id -u)" != 0 ] || e2e_fail "this part must run as a player, not as root"
[ ! -w "$PROGRAMS" ] || e2e_fail "the player may write to $PROGRAMS"

# 1. The first start: full screen ticked, online not.
start_launcher first
e2e_within 30 shows first_launcher "$LAUNCHER_WID" 100 40 blauncher.jpg 100 40 \
  167 159 bbutyes.tga 10 10 27 159 blauncher.jpg 27 159 ||
  e2e_fail "the launcher does not show its first-start choices"
has_identity "$LAUNCHER_WID" "launcher window"
e2e_log "the launcher came up"

# 2. Windowed and online, then Play.
e2e_click "$LAUNCHER_WID" 165 158 || e2e_fail "cannot click Play FullScreen"
e2e_click "$LAUNCHER_WID" 25 158 || e2e_fail "cannot click Online scores"
e2e_click "$LAUNCHER_WID" 180 210 || e2e_fail "cannot click Play"
e2e_expect_exit "$LAUNCHER_PID" 0 30 || e2e_fail "Play did not end the launcher with 0"
[ "$(e2e_read_prefs "$PREFS")" = "1 1" ] || e2e_fail "the player's prefs: $(e2e_read_prefs "$PREFS")"
[ ! -e "$PROGRAMS/prefs" ] || e2e_fail "prefs appeared beside the programs"
game_wid=$(e2e_wait_window_name "$GAME_TITLE" 60) || e2e_fail "the game's window did not appear"
game_pid=$(timeout 5 xdotool getwindowpid "$game_wid")
[ -n "$game_pid" ] && E2E_PIDS+=("$game_pid")
[ "$(e2e_window_geometry "$game_wid" | cut -d' ' -f3,4)" = "640 480" ] ||
  e2e_fail "the game did not start windowed: $(e2e_window_geometry "$game_wid")"
has_identity "$game_wid" "game window"
E2E_LOGICAL_W=640 E2E_LOGICAL_H=480
# The main menu (Escape is only seen once the opening logo is over).
e2e_within 60 shows game_menu "$game_wid" 230 414 menu.jpg 32 112 600 100 back.jpg 570 110 ||
  e2e_fail "the game does not show its main menu"
e2e_key "$game_wid" Escape || e2e_fail "cannot press Escape"
# The game is the launcher's child, not ours: only its end can be seen.
e2e_wait_gone "$game_pid" 30 || e2e_fail "Escape did not end the game"
e2e_log "Play kept the choices in $PREFS and started the game windowed"

# 3. The second start shows them.
start_launcher second
e2e_within 30 shows second_launcher "$LAUNCHER_WID" 167 159 blauncher.jpg 167 159 \
  27 159 bbutyes.tga 10 10 || e2e_fail "the second start forgot the choices"
e2e_key "$LAUNCHER_WID" Escape || e2e_fail "cannot press Escape"
e2e_expect_exit "$LAUNCHER_PID" 0 30 || e2e_fail "Escape did not end the launcher"
[ "$(e2e_read_prefs "$PREFS")" = "1 1" ] || e2e_fail "the second run changed prefs"
e2e_log "the second start showed windowed and online"
