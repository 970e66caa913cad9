# The end-of-game driver of the score scripts (sourced after lib.sh,
# e2e_init and game_common.sh). Winning a real game by clicking takes far too
# long for a test, so a small program built from the game's own libraries and
# the real kit (end_of_game_driver.cpp, a target of the test build) starts the
# game as usual, enters a time-attack game at average difficulty and puts a
# board on it that can clear nothing more (two balls of each colour) with
# 6:55 left: the game's next evaluation ends the game as won and opens the
# end-of-game box, which then takes real input.

# install_driver [name=end_of_game_driver]: copies a driver of the test build
# into $GAME_INSTALL, where it finds the game's data as the game does.
install_driver() {
  local name=${1:-end_of_game_driver}
  [ -x "$E2E_BUILD/tests/$name" ] || e2e_fail "no $name program in $E2E_BUILD/tests"
  cp "$E2E_BUILD/tests/$name" "$GAME_INSTALL/$name" || e2e_fail "cannot copy $name into $GAME_INSTALL"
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
