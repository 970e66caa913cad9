# Helpers for the score server's end-to-end scripts; source after lib.sh
# and e2e_init.
#
# server_start <log name> [options...]: starts the built score server on a
# free port of 127.0.0.1 with its output in $E2E_TMP/<log name>.log (it is
# stopped when the script ends); waits until it listens and sets
# SERVER_PID, SERVER_PORT and SERVER_BASE (http://127.0.0.1:PORT).
SERVER="$E2E_BUILD/rotarix-score-server"
[ -x "$SERVER" ] || e2e_fail "no score server at $SERVER"

server_start() {
  local log="$E2E_TMP/$1.log" port
  shift
  port=$(e2e_free_port) || e2e_fail "no free port"
  (cd "$E2E_TMP" && exec "$SERVER" --port "$port" "$@" >"$log" 2>&1) &
  SERVER_PID=$!
  E2E_PIDS+=("$SERVER_PID")
  e2e_wait_for 30 grep -q "^listening on 127.0.0.1:$port$" "$log" ||
    e2e_fail "the server did not start: $(cat "$log")"
  SERVER_PORT=$port
  SERVER_BASE="http://127.0.0.1:$port"
}

# server_stop <pid>: SIGTERM, and the server must end cleanly.
server_stop() {
  kill -TERM "$1"
  e2e_wait_gone "$1" 15 || e2e_fail "the server $1 did not end on SIGTERM"
  wait "$1" 2>/dev/null
  local code=$?
  [ "$code" -eq 0 ] || e2e_fail "the server $1 ended with $code on SIGTERM"
}

# fetch <url> [curl options...]: prints "<status> <body>" (body on one line).
fetch() {
  local url=$1
  shift
  curl -s --max-time 10 "$@" -w ' %{http_code}' "$url" | awk '{ body = body $0 } END { n = split(body, a, " "); \
    status = a[n]; sub(/ ?[0-9]+$/, "", body); print status, body }'
}

# expect_fetch <url> <expected "<status> <body>"> [curl options...]
expect_fetch() {
  local url=$1 expected=$2 got
  shift 2
  got=$(fetch "$url" "$@")
  [ "$got" = "$expected" ] || e2e_fail "GET $url answered '$got', expected '$expected'"
}
