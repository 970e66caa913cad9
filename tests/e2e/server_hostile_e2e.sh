#!/usr/bin/env bash
# The score server as built, with its default limits, while 40 clients
# send a request one byte every 4 seconds and 200 keep-alive clients hold
# their connections open (each from an address of its own, so the limit
# per address does not turn them away): players' questions and submissions
# are still answered in a few seconds, and the slow requests are cut off
# when their 10 seconds are up.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"

server_start server --db "$E2E_TMP/scores.db" --submissions-per-minute 0
STATUS="$E2E_TMP/hostile.status"
python3 "$E2E_SRC/tests/e2e/hostile_clients.py" --port "$SERVER_PORT" --tricklers 40 --trickle-interval 4 \
  --idlers 200 --idle-interval 1.5 --spread-addresses --status "$STATUS" >"$E2E_TMP/hostile.log" 2>&1 &
E2E_PIDS+=($!)

e2e_wait_for 60 eval 'status_at_least "$STATUS" tricklers_open 40 && status_at_least "$STATUS" idlers_open 200' ||
  e2e_fail "the slow and idle clients did not get their connections: $(cat "$STATUS" 2>/dev/null)"
e2e_log "held: $(cat "$STATUS")"

# Questions, each on a new connection as the game asks them.
probe=$(python3 "$E2E_SRC/tests/e2e/hostile_clients.py" --port "$SERVER_PORT" --probe 40 --probe-timeout 5)
e2e_log "questions: $probe"
[[ "$probe" == "asks=40 failures=0 "* ]] || e2e_fail "questions went unanswered: $probe"
max_ms=$(sed 's/.*max_ms=\([0-9]*\).*/\1/' <<<"$probe")
[ "$max_ms" -lt 3000 ] || e2e_fail "a question took $max_ms ms"

for i in 1 2 3 4 5; do
  expect_fetch "$SERVER_BASE/highscores/rotarix/scoresubmitter.php?name=PLAYER&score=$(( 400 + i ))&computer=M&gamename=taaverage" \
    "200 stored" --max-time 3
done
status_at_least "$STATUS" tricklers_open 40 && status_at_least "$STATUS" idlers_open 200 ||
  e2e_fail "the slow and idle clients were not all there while the players were served: $(cat "$STATUS")"

# Every trickled request is cut off once its head is overdue.
e2e_wait_for 40 status_at_least "$STATUS" tricklers_cut 40 ||
  e2e_fail "slow requests were not cut off: $(cat "$STATUS")"
grep -q "^127.1.* - - 408 " "$E2E_TMP/server.log" || e2e_fail "no 408 in the log: $(tail -n 5 "$E2E_TMP/server.log")"
server_stop "$SERVER_PID"
e2e_log "done: $(cat "$STATUS")"
