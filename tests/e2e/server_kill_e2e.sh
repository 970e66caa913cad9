#!/usr/bin/env bash
# The score server as its operators run it: the command line, the two score
# requests and the page over real HTTP on 127.0.0.1, and a SIGKILL in the
# middle of a stream of submissions: after a restart on the same database
# every submission that was answered "stored" is on the scores page, and a
# further restart serves the same page again.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

SERVER="$E2E_BUILD/rotarix-score-server"
[ -x "$SERVER" ] || e2e_fail "no score server at $SERVER"
DB="$E2E_TMP/scores.db"
SERVER_LOG="$E2E_TMP/rotarix-score-server.log"
SERVER_PID=""
BASE=""

# start_server [extra options...]: on a free port with the test database;
# sets SERVER_PID and BASE once it listens.
start_server() {
  local port
  port=$(e2e_free_port) || e2e_fail "no free port"
  e2e_start "$SERVER" --port "$port" --db "$DB" "$@"
  SERVER_PID=$E2E_PID
  e2e_wait_for 15 grep -q "^listening on 127.0.0.1:$port$" "$SERVER_LOG" ||
    e2e_fail "the server did not start: $(e2e_output "$SERVER")"
  BASE="http://127.0.0.1:$port/highscores/rotarix"
}

# fetch <url>: prints "<status> <body>" (body on one line).
fetch() {
  curl -s --max-time 5 -w ' %{http_code}' "$1" | awk '{ body = body $0 } END { n = split(body, a, " "); \
    status = a[n]; sub(/ [0-9]+$/, "", body); print status, body }'
}

expect_fetch() {
  local got
  got=$(fetch "$1")
  [ "$got" = "$2" ] || e2e_fail "GET $1 answered '$got', expected '$2'"
}

# The command line.
"$SERVER" --help | grep -q -- "--port N" || e2e_fail "--help does not describe --port"
"$SERVER" --bogus >/dev/null 2>&1
[ $? -eq 2 ] || e2e_fail "an unknown option did not end the server with 2"
"$SERVER" --port 1 --db "$E2E_TMP/no/such/dir/x.db" >"$E2E_TMP/baddb.log" 2>&1
[ $? -eq 1 ] && grep -q "cannot open" "$E2E_TMP/baddb.log" || e2e_fail "an unusable database was not reported"

# The requests as the game sends them.
start_server --submissions-per-minute 0
expect_fetch "$BASE/ishighscore.php?gamename=taaverage&submtdscore=415" "200 yes"
expect_fetch "$BASE/scoresubmitter.php?name=ANN%20LEE&score=415&computer=M&gamename=taaverage" "200 stored"
expect_fetch "$BASE/scoresubmitter.php?name=%3Cscript%3E&score=415&computer=M&gamename=taaverage" \
  "400 bad request: a name is 1 to 31 of the capital letters A to Z and spaces"
curl -s --max-time 5 "$BASE/" | grep -q '<td class="name">ANN LEE</td><td class="result">6:55</td>' ||
  e2e_fail "the page does not show ANN LEE with 6:55"
e2e_log "requests answered as expected"

# A stream of qualifying submissions, at most 45 per table, each recorded
# once the server has answered it "stored".
GAMES=(taeasy taaverage tahard tseasy tsaverage tshard)
ANSWERED="$E2E_TMP/answered.txt"
: >"$ANSWERED"
stream() {
  local i name game answer
  for (( i = 0; i < 270; i++ )); do
    name="KILL $(printf "\\x$(printf %x $(( 65 + i / 26 )))\\x$(printf %x $(( 65 + i % 26 )))")"
    game=${GAMES[$(( i % 6 ))]}
    answer=$(curl -s --max-time 5 "$BASE/scoresubmitter.php?name=${name// /%20}&score=$(( 100 + i ))&computer=M&gamename=$game") ||
      return 0  # the server is gone
    [ "$answer" = stored ] && echo "$game $name" >>"$ANSWERED"
  done
}
stream &
STREAM_PID=$!
e2e_wait_for 30 bash -c "[ \$(wc -l <'$ANSWERED') -ge 40 ]" || e2e_fail "the stream of submissions did not get going"
kill -9 "$SERVER_PID"
e2e_wait_gone "$SERVER_PID" 5 || e2e_fail "the server survived SIGKILL"
wait "$STREAM_PID"
answered=$(wc -l <"$ANSWERED")
[ "$answered" -lt 270 ] || e2e_fail "the stream ended before the kill: nothing was tested"
e2e_log "killed the server after $answered answered submissions"

start_server --submissions-per-minute 0
PAGE="$E2E_TMP/page_after_kill.html"
curl -s --max-time 5 "$BASE/" >"$PAGE" || e2e_fail "no page after the restart"
missing=0
while read -r game name; do
  grep -qF "<td class=\"name\">$name</td>" "$PAGE" || { e2e_log "lost: $game $name"; missing=$(( missing + 1 )); }
done <"$ANSWERED"
[ "$missing" -eq 0 ] || e2e_fail "$missing answered submissions were lost"
grep -qF '<td class="name">ANN LEE</td>' "$PAGE" || e2e_fail "the first submission was lost"
e2e_log "all $answered answered submissions survived the kill"

# A clean stop and a further restart serve the same tables.
kill -TERM "$SERVER_PID"
e2e_expect_exit "$SERVER_PID" 0 10 || e2e_fail "the server did not end cleanly on SIGTERM"
start_server
curl -s --max-time 5 "$BASE/" >"$E2E_TMP/page_again.html" || e2e_fail "no page after the second restart"
cmp -s "$PAGE" "$E2E_TMP/page_again.html" || e2e_fail "the page changed across a restart"
cp "$PAGE" "$E2E_SHOTS/scores_page.html"

# The default rate limit: ten submissions a minute from one address.
statuses=""
for i in $(seq 1 11); do
  statuses+="$(fetch "$BASE/scoresubmitter.php?name=LIMIT&score=1&computer=M&gamename=tseasy" | cut -d' ' -f1) "
done
[ "$statuses" = "200 200 200 200 200 200 200 200 200 200 429 " ] ||
  e2e_fail "eleven submissions in a row answered $statuses"
e2e_log "done"
