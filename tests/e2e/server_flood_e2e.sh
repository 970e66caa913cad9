#!/usr/bin/env bash
# Floods of empty lines against the score server as built, with its default
# limits. Every byte a client sends before its request line counts toward
# the 16 KB a request head may take, and the server never rescans what it
# has seen:
#   1. one connection sends 4 MB of empty lines and then a question, a
#      piece at a time: the server answers 431 once the first piece is in,
#      long before the 4 MB are;
#   2. 900 connections from 30 addresses send empty lines as fast as the
#      server takes them: questions from another address, one at a time on
#      new connections as the game asks them, are all answered, with a 99th
#      percentile under 50 ms more than that of a quiet reference server
#      asked in turn on the same machine (so the machine's own load cannot
#      fail the test, while a server that rescans or keeps what it received
#      takes a second or more), and the server's memory stays under twice
#      its idle figure.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"
HOSTILE="$E2E_SRC/tests/e2e/hostile_clients.py"
# Memory freed under AddressSanitizer is held back for a while to catch
# late uses; with connections coming and going by the thousand that alone
# would be hundreds of megabytes. A small hold (4 MB) keeps the checking and
# leaves the server's own memory to be measured (no effect without it).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4"

# resident_kb <pid>: the process's resident memory in kB.
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

server_start reference --db "$E2E_TMP/reference.db"
REFERENCE_PORT=$SERVER_PORT
server_start server --db "$E2E_TMP/scores.db"
ASK="$SERVER_BASE/highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=5"
for _ in $(seq 20); do expect_fetch "$ASK" "200 yes"; done
idle_kb=$(resident_kb "$SERVER_PID")
e2e_log "idle: ${idle_kb} kB resident"

# 1. 4 MB of empty lines, 256 KB at a time, waiting for a reply after each
# piece.
answer=$(python3 "$HOSTILE" --port "$SERVER_PORT" --blank-lines-then-ask $((4 << 20)) --blank-piece $((256 << 10)))
e2e_log "4 MB of empty lines: $answer"
[ "${answer%% *}" = "status=431" ] || e2e_fail "4 MB of empty lines were answered: $answer"
sent=$(sed 's/.*sent_bytes=\([0-9]*\).*/\1/' <<<"$answer")
[ "$sent" -le $((512 << 10)) ] || e2e_fail "the 431 came only after $sent bytes"

# 2. The flood.
STATUS="$E2E_TMP/flood.status"
python3 "$HOSTILE" --port "$SERVER_PORT" --tricklers 0 --idlers 0 --flooders 900 --addresses 30 \
  --status "$STATUS" >"$E2E_TMP/flood.log" 2>&1 &
E2E_PIDS+=($!)
# Under way once the flooders have been cut off 900 times, about once each.
e2e_wait_for 120 status_at_least "$STATUS" flooders_cut 900 ||
  e2e_fail "the flood did not get going: $(cat "$STATUS" 2>/dev/null)"
e2e_log "flooding: $(cat "$STATUS")"

PEAK="$E2E_TMP/peak_kb"
echo "$idle_kb" >"$PEAK"
(
  while e2e_running "$SERVER_PID"; do
    now=$(resident_kb "$SERVER_PID") || break
    [ "${now:-0}" -gt "$(cat "$PEAK")" ] && echo "$now" >"$PEAK"
    sleep 0.2
  done
) &
E2E_PIDS+=($!)
probe=$(python3 "$HOSTILE" --port "$SERVER_PORT" --reference-port "$REFERENCE_PORT" --probe 200 --probe-timeout 10)
e2e_log "questions during the flood: $probe"
e2e_log "flood after the questions: $(cat "$STATUS")"
peak_kb=$(cat "$PEAK")
e2e_log "memory: ${peak_kb} kB at most during the flood, ${idle_kb} kB idle"

expect_near_reference "during the flood" "$probe" 50
[ "$peak_kb" -lt $((2 * idle_kb)) ] || e2e_fail "the flood took the server from $idle_kb kB to $peak_kb kB"
# And it still cuts the flooders off, each time at 16 KB.
e2e_wait_for 120 status_at_least "$STATUS" flooders_cut 1800 ||
  e2e_fail "the flooders were not cut off any more: $(cat "$STATUS")"
server_stop "$SERVER_PID"
e2e_log "done"
