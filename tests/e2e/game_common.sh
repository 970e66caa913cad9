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

# art_pixel <picture> <x> <y>: pixel (x, y) of gfx/<picture> as "R G B", the
# picture turned upright first (TGA files may store their rows bottom up).
art_pixel() {
  timeout 15 "$E2E_CONVERT" "$GAME_GFX/$1" -auto-orient -format \
    "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# game_close_window <wid>: asks the window to close the way a window manager
# does when the player clicks its close box (WM_DELETE_WINDOW), through Xlib.
game_close_window() {
  timeout 10 python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
window = int(sys.argv[1])
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = window
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.client.data[1] = 0  # CurrentTime
ok = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if ok else 1)
PY
}

# shows <shot name> [x y picture px py]...: takes a screenshot of the window
# and checks that window point (x, y) shows pixel (px, py) of gfx/<picture>.
shows() {
  local name=$1 shot
  shift
  shot=$(e2e_screenshot "$name" "$GAME_WID") || return 1
  while [ $# -ge 5 ]; do
    e2e_expect_pixel "$shot" "$1" "$2" "$(art_pixel "$3" "$4" "$5")" 40 || return 1
    shift 5
  done
}

# shows_colour <shot name> <x> <y> "<R G B>": the window point shows that colour.
shows_colour() {
  local shot
  shot=$(e2e_screenshot "$1" "$GAME_WID") || return 1
  e2e_expect_pixel "$shot" "$2" "$3" "$4"
}

# within <seconds> <command...>: retries the command until it succeeds or the
# time is up (each try takes a screenshot, so tries are counted in time).
within() {
  local deadline=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" 2>/dev/null && return 0
    sleep 0.2
  done
  "$@"
}

# wait_shows <seconds> <shot name> [x y picture px py]...: shows, retried.
wait_shows() {
  local seconds=$1
  shift
  within "$seconds" shows "$@"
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
