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

# status_at_least <status file> <field> <value>: true when a field of the
# status line hostile_clients.py writes is at least the value.
status_at_least() {
  local value
  [ -f "$1" ] || return 1
  value=$(tr ' ' '\n' <"$1" | awk -F= -v field="$2" '$1 == field { print $2 }')
  [ -n "$value" ] && [ "$value" -ge "$3" ]
}

# expect_near_reference <what> <probe output> <margin ms>: the questions of
# hostile_clients.py --probe ... --reference-port were all answered by both
# servers, and the 99th percentile of the server under test was within the
# margin of the quiet reference's, asked in turn on the same machine.
expect_near_reference() {
  local what=$1 probe=$2 margin=$3 p99 reference
  [[ "$probe" == "asks=200 failures=0 "* ]] || e2e_fail "questions went unanswered $what: $probe"
  [[ "$probe" == *"reference_asks=200 failures=0 "* ]] || e2e_fail "the reference server failed $what: $probe"
  p99=$(sed 's/^[^ ]* [^ ]* [^ ]* p99_ms=\([0-9.]*\).*/\1/' <<<"$probe")
  reference=$(sed 's/.*reference_asks=[^ ]* [^ ]* [^ ]* p99_ms=\([0-9.]*\).*/\1/' <<<"$probe")
  awk -v p99="$p99" -v reference="$reference" -v margin="$margin" 'BEGIN { exit !(p99 <= reference + margin) }' ||
    e2e_fail "a question's p99 was $p99 ms $what, the reference's $reference ms"
}
