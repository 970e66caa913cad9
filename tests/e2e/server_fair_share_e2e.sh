#!/usr/bin/env bash
# A fair share of the score server's connections for real clients, with its
# default limits (1024 connections, 32 from one address):
#   1. 1,200 connections from 40 addresses each send a request one byte a
#      second: they fill the server, and questions from another address,
#      one at a time on new connections as the game asks them, are all
#      answered, with a 99th percentile within 200 ms of that of a quiet
#      reference server asked in turn on the same machine (so the machine's
#      own load cannot fail the test, while a server that keeps its slow
#      heads answers every question 503);
#   2. 64, then 256, keep-alive clients behind one address (a school, a
#      carrier's NAT) ask question after question: those admitted get every
#      answer (none loses its connection or gets a reset), and the rest are
#      told 503, never nothing.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"
HOSTILE="$E2E_SRC/tests/e2e/hostile_clients.py"

server_start reference --db "$E2E_TMP/reference.db"
REFERENCE_PORT=$SERVER_PORT
server_start server --db "$E2E_TMP/scores.db"

# field_of <line> <field>
field_of() { tr ' ' '\n' <<<"$1" | awk -F= -v field="$2" '$1 == field { print $2 }'; }

# 1. Slow heads from 40 addresses, 30 each: under the limit per address,
# over the limit in all. Each connects again a second after it is cut off.
SLOW="$E2E_TMP/slow.status"
python3 "$HOSTILE" --port "$SERVER_PORT" --tricklers 1200 --trickle-interval 1 --idlers 0 --addresses 40 \
  --reconnect-delay 1 --status "$SLOW" >"$E2E_TMP/slow.log" 2>&1 &
SLOW_PID=$!
E2E_PIDS+=("$SLOW_PID")
# The server is full once the 176 over its limit have been turned away (or
# made room for) and most connections have a head under way, past its first
# byte. (Not all: each one turned away connects again a second later and
# makes room in turn, so about one in six of the heads is in its first
# second at any time.)
full() { status_at_least "$SLOW" tricklers_cut 176 && status_at_least "$SLOW" tricklers_sending 700; }
e2e_wait_for 120 full || e2e_fail "the slow clients did not fill the server: $(cat "$SLOW" 2>/dev/null)"
e2e_log "slow heads: $(cat "$SLOW")"
probe=$(python3 "$HOSTILE" --port "$SERVER_PORT" --reference-port "$REFERENCE_PORT" --probe 200 --probe-timeout 10)
e2e_log "questions among the slow heads: $probe"
e2e_log "slow heads after the questions: $(cat "$SLOW")"
expect_near_reference "among the slow heads" "$probe" 200
status_at_least "$SLOW" tricklers_open 900 || e2e_fail "the slow heads were not all there: $(cat "$SLOW")"
kill -TERM "$SLOW_PID"
e2e_wait_gone "$SLOW_PID" 30 || e2e_fail "the slow clients did not end"

# 2. Many keep-alive clients behind one address, for a few seconds each.
for crowd in 64 256; do
  report=$(python3 "$HOSTILE" --port "$SERVER_PORT" --tricklers 0 --idlers 0 --crowd "$crowd" \
    --crowd-address "127.2.0.$((crowd % 250))" --reconnect-delay 0.05 --duration 6)
  e2e_log "$crowd clients behind one address: $report"
  answered=$(field_of "$report" crowd_answered)
  refused=$(field_of "$report" crowd_refused)
  lost=$(field_of "$report" crowd_lost)
  [ "${lost:-1}" -eq 0 ] || e2e_fail "$crowd clients behind one address lost $lost requests: $report"
  [ "${answered:-0}" -ge 1000 ] || e2e_fail "$crowd clients behind one address were hardly answered: $report"
  [ "${refused:-0}" -ge 1 ] || e2e_fail "$crowd clients behind one address were never told 503: $report"
done
server_stop "$SERVER_PID"
e2e_log "done"
