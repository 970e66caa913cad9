# The end-of-game driver of the score scripts (sourced after lib.sh,
# e2e_init and game_common.sh). Winning a real game by clicking takes far too
# long for a test, so a small program built from the game's own libraries and
# the real kit starts the game as usual, enters a time-attack game at average
# difficulty and puts a board on it that can clear nothing more (two balls of
# each colour) with 6:55 left: the game's next evaluation ends the game as
# won and opens the end-of-game box, which then takes real input.

command -v ninja >/dev/null || e2e_fail "the driver is built from a Ninja build's commands; no ninja"

# Builds $GAME_INSTALL/end_of_game_driver with the game's own compile and
# link commands, the driver's main in place of the game's.
build_driver() {
  cat >"$E2E_TMP/end_of_game_driver.cpp" <<'CPP'
// Starts the game, enters a time-attack game at average difficulty and
// replaces its board with one that is already won, with 6:55 on the clock.
#include "game/app/game.h"
#include "game/app/main_loop.h"
#include "game/app/screen_flow.h"

int main() {
  if (!StartUpGame()) return 0;
  GameState& game = Game();
  game.session.mode = GameMode::TimeAttack;
  game.session.difficulty = Difficulty::Average;
  game.screen = ScreenState::Playing;
  EnterScreen(game, KClock::Milliseconds());
  for (int frame = 0; frame < 40 && RunOneFrame(); ++frame) {
  }
  Board won;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) won.at(x, y) = CellCode::Empty;
  for (int x = 0; x < BoardSize; ++x) won.at(x, 8) = static_cast<Cell>(x % 8 + 1);
  for (int x = 0; x < 7; ++x) won.at(x, 7) = static_cast<Cell>(x + 2);
  game.board = won;
  game.anim = BoardAnimation{};
  game.session.timeLeft = 415;  // 6:55 left
  bool running = true;
  while (running && !game.session.gameOver) running = RunOneFrame();
  for (int frame = 0; running && frame < 30; ++frame) running = RunOneFrame();
  ShutDownGame();
  return 0;
}
CPP
  build_game_driver end_of_game_driver "$E2E_TMP/end_of_game_driver.cpp"
}

# build_game_driver <name> <source>: builds $GAME_INSTALL/<name> from the
# source, a main of its own, with the game's compile and link commands.
build_game_driver() {
  local name=$1 source=$2 commands compile link
  commands=$(ninja -C "$E2E_BUILD" -t commands game) || e2e_fail "no build commands for game"
  compile=$(grep -- ' -c .*/game/main.cpp$' <<<"$commands" | head -n 1)
  link=$(grep -v -- ' -c ' <<<"$commands" | grep -- 'game.dir/main.cpp.o' | tail -n 1)
  [ -n "$compile" ] && [ -n "$link" ] || e2e_fail "cannot find the game's compile and link commands"
  # The same compile and link, with the driver in place of the game's main.
  compile=$(sed -e "s| -c [^ ]*/game/main.cpp$| -c $source|" \
                -e "s| -o [^ ]*main.cpp.o | -o $E2E_TMP/$name.o |" \
                -e 's| -MD -MT [^ ]* -MF [^ ]*||' <<<"$compile")
  link=$(sed -e 's|^: && ||' -e 's| && :$||' \
             -e "s| [^ ]*game.dir/main.cpp.o | $E2E_TMP/$name.o |" \
             -e "s| -o [^ ]* | -o $GAME_INSTALL/$name |" <<<"$link")
  (cd "$E2E_BUILD" && eval "$compile" && eval "$link") >"$E2E_TMP/${name}_build.log" 2>&1 ||
    e2e_fail "cannot build $name: $(tail -n 20 "$E2E_TMP/${name}_build.log")"
}

# start_driver [name=end_of_game_driver]: starts a driver and waits for its
# window; sets GAME_PID and GAME_WID.
start_driver() {
  local name=${1:-end_of_game_driver}
  e2e_start "$GAME_INSTALL/$name"
  GAME_PID=$E2E_PID
  GAME_WID=$(e2e_wait_window "$GAME_PID" 60) ||
    e2e_fail "$name opened no window: $(e2e_output "$GAME_INSTALL/$name")"
}

# start_service <answering|silent|huge>: a score service on a free port,
# which the programs started next are pointed at (use_service_port, from
# test_service.sh), that logs each request line to $E2E_TMP/service.log: it
# says "yes" to the question and "ok" to a submission, or takes the
# connection and never answers, or answers with a megabyte that ends in "yes".
start_service() {
  cat >"$E2E_TMP/service.py" <<'PY'
import os, socket, sys, threading
port_path, mode, log_path = sys.argv[1], sys.argv[2], sys.argv[3]
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(8)
with open(port_path + ".new", "w") as port_file:
    port_file.write("%d\n" % server.getsockname()[1])
os.rename(port_path + ".new", port_path)  # whole, once it listens
held = []
def serve(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            break
        data += chunk
    line = data.split(b"\r\n", 1)[0].decode("latin-1")
    with open(log_path, "a") as log:
        log.write(line + "\n")
    if mode == "silent":
        held.append(conn)  # keep it open and never answer
        return
    body = b"yes" if "ishighscore.php" in line else b"ok"
    if mode == "huge":
        # A reply far beyond any sane answer: its "yes" lies past the cut.
        body = b"n" * (1 << 20) + b"yes"
    conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
    conn.close()
while True:
    conn, _ = server.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
PY
  : >"$E2E_TMP/service.log"
  rm -f "$E2E_TMP/service.port"
  python3 "$E2E_TMP/service.py" "$E2E_TMP/service.port" "$1" "$E2E_TMP/service.log" 2>"$E2E_TMP/service.err" &
  SERVICE_PID=$!
  E2E_PIDS+=("$SERVICE_PID")
  e2e_wait_for 60 test -s "$E2E_TMP/service.port" ||
    e2e_fail "the score service did not start: $(cat "$E2E_TMP/service.err")"
  use_service_port "$(cat "$E2E_TMP/service.port")"
}

stop_service() {
  kill "$SERVICE_PID" 2>/dev/null
  e2e_wait_gone "$SERVICE_PID" 5 || kill -9 "$SERVICE_PID" 2>/dev/null
}

# Two points of the box's first middle piece.
# shellcheck disable=SC2207  # the points split into their five words
BOX_POINTS=($(piece_point PIECE_MESSAGE_BOX_MIDDLE 10 8) $(piece_point PIECE_MESSAGE_BOX_MIDDLE 30 93))

# type_name <keysym...>: types into the congratulations box and waits until
# its name field shows something (the field's band, 322 x 26 at (230, 252),
# differs from the empty field). The keys reach the game in order, so Enter
# pressed after this comes after the name.
type_name() {
  local empty
  empty=$(e2e_screenshot name_field_empty "$GAME_WID") || return 1
  mv "$empty" "$E2E_TMP/name_field_empty.png"
  e2e_key "$GAME_WID" "$@" || return 1
  e2e_within 60 name_field_shows_text "$E2E_TMP/name_field_empty.png"
}

name_field_shows_text() {
  local shot
  shot=$(e2e_screenshot congratulations_with_name "$GAME_WID") || return 1
  [ "$(/usr/bin/compare -metric AE -crop 322x26+230+252 "$1" "$shot" null: 2>&1)" != 0 ]
}
