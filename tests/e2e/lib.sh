# Helpers for the end-to-end scripts, which drive the real `game` and
# `launcher` under X. A script is run as
#   bash tests/e2e/<name>_e2e.sh <build-dir> <source-dir>
# and starts with
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"
# Every step is bounded in time: nothing here can hang a test run. When
# DISPLAY is unset (a script run by hand) e2e_init starts its own Xvfb.
#
# Conventions: functions print results on stdout and report trouble on
# stderr; those that check something return non-zero on failure, and
# e2e_fail ends the script with exit code 1. Programs started here are
# stopped when the script ends, whatever ends it.

E2E_CONVERT=/usr/bin/convert
E2E_IMPORT=/usr/bin/import
# Logical size of the picture the program draws (the launcher is 320 x 240).
E2E_LOGICAL_W=640
E2E_LOGICAL_H=480

E2E_PIDS=()
E2E_XVFB_PID=""

e2e_log() { echo "[e2e $(date +%H:%M:%S)] $*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  exit 1
}

# e2e_init <build-dir> <source-dir>: checks the arguments, makes a scratch
# directory ($E2E_TMP), the screenshot directory ($E2E_SHOTS, under
# <build-dir>/e2e-shots/<script name>) and makes sure there is a display.
e2e_init() {
  [ $# -ge 2 ] || e2e_fail "usage: $0 <build-dir> <source-dir>"
  E2E_BUILD=$(cd "$1" && pwd) || e2e_fail "no build dir $1"
  E2E_SRC=$(cd "$2" && pwd) || e2e_fail "no source dir $2"
  export E2E_SRC
  E2E_NAME=$(basename "$0" .sh)
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/rotarix-e2e.XXXXXX") || e2e_fail "no temp dir"
  E2E_SHOTS="$E2E_BUILD/e2e-shots/$E2E_NAME"
  mkdir -p "$E2E_SHOTS" || e2e_fail "cannot make $E2E_SHOTS"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  export SDL_AUDIODRIVER=dummy
  # The leak checker stays on for the programs; what Mesa, SDL and X keep
  # for the life of the process is suppressed (tests/lsan.supp).
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$E2E_SRC/tests/lsan.supp:print_suppressions=0}"
  if [ -z "${DISPLAY:-}" ]; then
    e2e_start_xvfb
  fi
}

# Stops every program started here and our own Xvfb, removes the scratch dir.
e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${E2E_PIDS[@]}"; do
    e2e_wait_gone "$pid" 3 || kill -9 "$pid" 2>/dev/null
  done
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    e2e_wait_gone "$E2E_XVFB_PID" 3 || kill -9 "$E2E_XVFB_PID" 2>/dev/null
  fi
  # Keep the programs' output beside the screenshots for whoever looks later.
  if [ -n "${E2E_TMP:-}" ]; then
    cp "$E2E_TMP"/*.log "$E2E_SHOTS"/ 2>/dev/null
    rm -rf "$E2E_TMP"
  fi
  return 0
}

# Starts a private Xvfb on a free display number and exports DISPLAY.
e2e_start_xvfb() {
  local number_file="$E2E_TMP/xvfb-display" i
  : >"$number_file"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$number_file" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  for i in $(seq 100); do
    if [ -s "$number_file" ]; then
      DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
      export DISPLAY
      e2e_log "started Xvfb on $DISPLAY"
      return 0
    fi
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
}

# e2e_make_install_dir: prints a fresh install directory holding copies of
# `game` and `launcher` (so the programs find their own directory there and
# "prefs" never lands in the build dir) and links to the build's gfx/ and snd/.
# The build's install tree is $E2E_INSTALL_TREE (default: the build dir).
e2e_make_install_dir() {
  local tree=${E2E_INSTALL_TREE:-$E2E_BUILD} dir item
  dir=$(mktemp -d "$E2E_TMP/install.XXXXXX") || e2e_fail "no install dir"
  for item in game launcher; do
    if [ -f "$tree/$item" ] && [ -x "$tree/$item" ]; then
      cp -l "$tree/$item" "$dir/$item" 2>/dev/null || cp "$tree/$item" "$dir/$item" ||
        e2e_fail "cannot copy $item"
    else
      e2e_log "no program $tree/$item"
    fi
  done
  for item in gfx snd; do
    if [ -d "$tree/$item" ]; then
      ln -s "$tree/$item" "$dir/$item"
    else
      e2e_log "no data folder $tree/$item"
    fi
  done
  echo "$dir"
}

# e2e_write_prefs <file> <windowed> <online>: the 8-byte "prefs" file, two
# little-endian 32-bit integers (negative values as two's complement).
e2e_write_prefs() {
  local file=$1 field bytes=""
  shift
  for field in "$1" "$2"; do
    local value=$(( field & 0xFFFFFFFF )) i
    for i in 0 8 16 24; do
      bytes+=$(printf '\\x%02x' $(( (value >> i) & 0xFF )))
    done
  done
  printf '%b' "$bytes" >"$file"
}

# e2e_read_prefs <file>: prints the file's two fields as signed integers
# ("windowed online"), or its bytes in hex when it is not 8 bytes long.
e2e_read_prefs() {
  local file=$1 size
  size=$(stat -c %s "$file" 2>/dev/null) || { echo "missing"; return 1; }
  if [ "$size" -ne 8 ]; then
    echo "size $size: $(od -An -tx1 -v "$file" | tr -s ' \n' ' ')"
    return 1
  fi
  od -An -td4 --endian=little -v "$file" | awk '{print $1, $2}'
}

# e2e_start <program> [args...]: starts it in the background, its working
# directory the scratch dir and its output in $E2E_TMP/<name>.log (copied to
# $E2E_SHOTS when the script ends).
# Sets E2E_PID (do not call it inside $(...): the program would belong to
# a subshell).
e2e_start() {
  local program=$1
  shift
  # With the signals' default actions, as from a terminal: a shell starts
  # background jobs ignoring SIGINT.
  (cd "$E2E_TMP" && exec env --default-signal=INT SDL_AUDIODRIVER=dummy \
    "$program" "$@" >"$E2E_TMP/$(basename "$program").log" 2>&1) &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
  e2e_log "started $program as $E2E_PID"
}

# Prints the output a program started by e2e_start wrote so far.
e2e_output() { cat "$E2E_TMP/$(basename "$1").log" 2>/dev/null; }

# True while the process runs (a zombie counts as ended).
e2e_running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# e2e_gone <pid>: true when the process has ended.
e2e_gone() { ! e2e_running "$1"; }

# e2e_wait_gone <pid> <seconds>: true once the process has ended.
e2e_wait_gone() { e2e_wait_for "$2" e2e_gone "$1" || e2e_gone "$1"; }

# e2e_wait_window <pid> [seconds=30]: prints the id of the process's visible
# window once it is mapped.
e2e_wait_window() {
  local pid=$1 seconds=${2:-30} wid
  wid=$(timeout "$seconds" xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$wid" ] || { e2e_log "no window of pid $pid within ${seconds}s"; return 1; }
  echo "$wid"
}

# e2e_window_of_size <pid> <width> <height> [seconds=60]: prints the id of
# the process's visible window of that size once there is one.
e2e_window_of_size() {
  local pid=$1 size="$2 $3" deadline=$((SECONDS + ${4:-60})) wid geometry
  while [ "$SECONDS" -lt "$deadline" ]; do
    for wid in $(timeout 5 xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      geometry=$(e2e_window_geometry "$wid") || continue
      if [ "$(cut -d' ' -f3,4 <<<"$geometry")" = "$size" ]; then
        echo "$wid"
        return 0
      fi
    done
    e2e_running "$pid" || return 1
    sleep 0.2
  done
  return 1
}

# e2e_end_started_game <title pattern> [seconds=90]: waits for the window of
# a game the launcher started (not a child of ours) and ends that game.
e2e_end_started_game() {
  local wid pid
  wid=$(e2e_wait_window_name "$1" "${2:-90}") || return 1
  pid=$(timeout 5 xdotool getwindowpid "$wid")
  if [ -n "$pid" ]; then
    kill "$pid"
    e2e_wait_gone "$pid" 30 || kill -9 "$pid"
  fi
}

# e2e_wait_window_name <title pattern> [seconds=30]: the same by window title.
e2e_wait_window_name() {
  local name=$1 seconds=${2:-30} wid
  wid=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "$name" 2>/dev/null | head -n 1)
  [ -n "$wid" ] || { e2e_log "no window named '$name' within ${seconds}s"; return 1; }
  echo "$wid"
}

# e2e_window_geometry <wid>: prints "x y width height" of the window on the screen.
e2e_window_geometry() {
  local shell_lines
  shell_lines=$(timeout 5 xdotool getwindowgeometry --shell "$1") || return 1
  awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}' <<<"$shell_lines"
}

# e2e_window_point <wid> <x> <y>: the window pixel showing logical point
# (x, y) of the E2E_LOGICAL_W x E2E_LOGICAL_H picture, which the program
# scales to fit the window and centres (the identity in a window of the
# logical size).
e2e_window_point() {
  local wid=$1 x=$2 y=$3 geometry
  geometry=$(e2e_window_geometry "$wid") || return 1
  awk -v x="$x" -v y="$y" -v lw="$E2E_LOGICAL_W" -v lh="$E2E_LOGICAL_H" -v g="$geometry" 'BEGIN {
    split(g, a, " "); w = a[3]; h = a[4]
    s = w / lw; if (h / lh < s) s = h / lh
    printf "%d %d\n", int((w - lw * s) / 2 + x * s), int((h - lh * s) / 2 + y * s)
  }'
}

# e2e_move <wid> <x> <y>: the pointer to logical point (x, y) of the window.
e2e_move() {
  local point
  point=$(e2e_window_point "$1" "$2" "$3") || return 1
  # shellcheck disable=SC2086  # "x y" splits into the two arguments
  timeout 5 xdotool mousemove --window "$1" $point
}

# e2e_click <wid> <x> <y> [hold seconds=0.15]: a left click at logical point
# (x, y), held long enough for the program to see the button down in a frame.
e2e_click() {
  e2e_move "$1" "$2" "$3" || return 1
  sleep 0.1
  timeout 5 xdotool mousedown 1 || return 1
  sleep "${4:-0.15}"
  timeout 5 xdotool mouseup 1 || return 1
  sleep 0.1
}

# e2e_tap <wid> <x> <y>: a left click at logical point (x, y) whose press and
# release are sent together (`xdotool click`), as a touchpad tap or a remote
# desktop sends them: the program never sees the button down at a look.
e2e_tap() {
  e2e_move "$1" "$2" "$3" || return 1
  timeout 5 xdotool click 1
}

# e2e_key_tap <wid> <keysym>: a key pressed and released at once, with the
# window focused.
e2e_key_tap() {
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus "$1"
  timeout 5 xdotool key "$2"
}

# e2e_busy_cores [count=2]: keeps that many cores busy with loops of this
# shell's own (their PIDs in E2E_BUSY_PIDS), so the programs' frames are
# slow, as on a busy machine; e2e_idle_cores ends them.
E2E_BUSY_PIDS=()
e2e_busy_cores() {
  local i
  for (( i = 0; i < ${1:-2}; i++ )); do
    ( while :; do :; done ) &
    E2E_BUSY_PIDS+=("$!")
    E2E_PIDS+=("$!")
  done
  e2e_log "busy loops ${E2E_BUSY_PIDS[*]}"
}
e2e_idle_cores() {
  local pid
  for pid in "${E2E_BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${E2E_BUSY_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  E2E_BUSY_PIDS=()
}

# e2e_key <wid> <keysym...>: presses and releases keys (xdotool names:
# Escape, Return, space, a, BackSpace) with the window focused. The key is
# held a little, since the programs poll keys once a frame.
e2e_key() {
  local wid=$1 key
  shift
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || timeout 5 xdotool windowfocus "$wid"
  for key in "$@"; do
    timeout 5 xdotool keydown "$key" || return 1
    sleep 0.1
    timeout 5 xdotool keyup "$key" || return 1
    sleep 0.05
  done
}

# e2e_key_down / e2e_key_up <wid> <keysym>: hold a key, let it go.
e2e_key_down() {
  timeout 5 xdotool windowfocus "$1" && timeout 5 xdotool keydown "$2"
}
e2e_key_up() {
  timeout 5 xdotool keyup "$2"
}

# e2e_close_window <wid>: asks the window to close as a window manager does
# when the player clicks its close box (a WM_DELETE_WINDOW message).
e2e_close_window() {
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
window = int(sys.argv[1], 0)
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = window
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
sent = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if sent else 1)
PY
}

# e2e_screenshot <name> [wid]: saves the window (or the whole screen) as
# $E2E_SHOTS/<name>.png and prints that path.
e2e_screenshot() {
  local name=$1 wid=${2:-root} file="$E2E_SHOTS/$1.png"
  if ! timeout 15 "$E2E_IMPORT" -window "$wid" "$file" 2>"$E2E_TMP/import.log"; then
    e2e_log "screenshot $name failed: $(cat "$E2E_TMP/import.log")"
    return 1
  fi
  echo "$file"
}

# e2e_pixel <picture> <x> <y>: prints the pixel's colour as "R G B" (0 to
# 255). The picture is turned upright first: a TGA file may store its rows
# bottom up, and read as stored it would be upside down (a screenshot's PNG
# is upright already).
e2e_pixel() {
  timeout 15 "$E2E_CONVERT" "$1" -auto-orient -format \
    "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# e2e_pixel_logical <png> <wid> <x> <y>: the colour a window screenshot
# shows at logical point (x, y), wherever the program put its picture.
e2e_pixel_logical() {
  local point
  point=$(e2e_window_point "$2" "$3" "$4") || return 1
  # shellcheck disable=SC2086  # "x y" splits into the two arguments
  e2e_pixel "$1" $point
}

# e2e_color_near "<R G B>" "<R G B>" [tolerance=24]: true when every channel
# differs by at most the tolerance.
e2e_color_near() {
  awk -v a="$1" -v b="$2" -v t="${3:-24}" 'BEGIN {
    split(a, p, " "); split(b, q, " ")
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < 0) d = -d; if (d > t || p[i] == "" || q[i] == "") exit 1 }
    exit 0
  }'
}

# e2e_expect_pixel <png> <x> <y> "<R G B>" [tolerance]: checks one pixel.
e2e_expect_pixel() {
  local got
  got=$(e2e_pixel "$1" "$2" "$3") || { e2e_log "cannot read $1"; return 1; }
  if ! e2e_color_near "$got" "$4" "${5:-24}"; then
    e2e_log "pixel ($2, $3) of $(basename "$1") is $got, expected $4"
    return 1
  fi
}

# e2e_shows_art <shot name> <wid> <gfx dir> [x y picture px py]...: takes a
# screenshot of the window and checks that each logical point (x, y) shows
# pixel (px, py) of <gfx dir>/<picture>, give or take 40 per channel.
e2e_shows_art() {
  local name=$1 wid=$2 gfx=$3 shot point
  shift 3
  shot=$(e2e_screenshot "$name" "$wid") || return 1
  while [ $# -ge 5 ]; do
    point=$(e2e_window_point "$wid" "$1" "$2") || return 1
    # shellcheck disable=SC2086  # "x y" splits into the two arguments
    e2e_expect_pixel "$shot" $point "$(e2e_pixel "$gfx/$3" "$4" "$5")" 40 || return 1
    shift 5
  done
}

# e2e_wait_exit <pid> [seconds=30]: waits for a program started by e2e_start
# to end and sets E2E_EXIT_CODE to its exit code; after the timeout it is
# killed and the function fails. (Not inside $(...): only the shell that
# started a program can read its exit code.)
e2e_wait_exit() {
  local pid=$1 seconds=${2:-30}
  E2E_EXIT_CODE=""
  if ! e2e_wait_gone "$pid" "$seconds"; then
    e2e_log "pid $pid still running after ${seconds}s: killed"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
  fi
  E2E_EXIT_CODE=0
  wait "$pid" 2>/dev/null || E2E_EXIT_CODE=$?
}

# e2e_expect_exit <pid> <code> [seconds=30]: the program ends in time with that code.
e2e_expect_exit() {
  e2e_wait_exit "$1" "${3:-30}" || return 1
  if [ "$E2E_EXIT_CODE" != "$2" ]; then
    e2e_log "pid $1 ended with $E2E_EXIT_CODE, expected $2"
    return 1
  fi
}

# e2e_wait_for <seconds> <command...>: retries the command every 0.1 s until
# it succeeds; fails after the timeout.
e2e_wait_for() {
  local tenths=$(( $1 * 10 )) i
  shift
  for (( i = 0; i < tenths; i++ )); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# e2e_holds_for <seconds> <command...>: true when the command keeps
# succeeding for that long, checked every 0.1 s; false at its first failure.
# For what must not happen (no window appears, no page is opened).
e2e_holds_for() {
  local tenths=$(( $1 * 10 )) i
  shift
  for (( i = 0; i < tenths; i++ )); do
    "$@" || return 1
    sleep 0.1
  done
  "$@"
}

# e2e_within <seconds> <command...>: retries the command every 0.2 s until it
# succeeds or the time is up, then gives it a last try whose messages show.
# Unlike e2e_wait_for it counts real seconds, so slow tries (screenshots)
# do not stretch the bound.
e2e_within() {
  local deadline=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" 2>/dev/null && return 0
    sleep 0.2
  done
  "$@"
}

# e2e_fake_browser: puts a stand-in for the desktop's opener first on PATH;
# it records each address it is given, one a line, in $E2E_TMP/browser.log.
e2e_fake_browser() {
  local dir="$E2E_TMP/bin"
  mkdir -p "$dir"
  cat >"$dir/xdg-open" <<STUB
#!/bin/sh
echo "\$*" >>"$E2E_TMP/browser.log"
STUB
  chmod +x "$dir/xdg-open"
  export PATH="$dir:$PATH"
}

# e2e_free_port: prints a TCP port on 127.0.0.1 that nothing listens on now.
e2e_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
