#!/usr/bin/env bash
# The score server as the programs start it on a player's computer:
#   1. a second server on the same SQLite file ends at once with exit code 3
#      and leaves the first one serving; once the first has ended, the file
#      is free again;
#   2. with --idle-exit, requests keep the server up past its idle time;
#   3. once they stop, it ends by itself, cleanly (exit code 0), no sooner
#      than the idle time after the last request.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"

IDLE_SECONDS=4
DB="$E2E_TMP/scores.db"
ASK_PATH="/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=5"

# 1. One server per database file.
server_start first --db "$DB"
second_port=$(e2e_free_port) || e2e_fail "no free port"
"$SERVER" --port "$second_port" --db "$DB" >"$E2E_TMP/second.log" 2>&1
code=$?
[ "$code" = 3 ] || e2e_fail "a second server on the database ended with $code: $(cat "$E2E_TMP/second.log")"
grep -q "another rotarix-score-server already serves $DB$" "$E2E_TMP/second.log" ||
  e2e_fail "the second server said: $(cat "$E2E_TMP/second.log")"
expect_fetch "$SERVER_BASE$ASK_PATH" "200 yes"
server_stop "$SERVER_PID"
e2e_log "a second server on $DB was refused; the first still answered"

server_start idle --db "$DB" --idle-exit "$IDLE_SECONDS"
idle_pid=$SERVER_PID

# 2. Requests every half second for more than twice the idle time.
deadline=$((SECONDS + 2 * IDLE_SECONDS + 1))
while [ "$SECONDS" -lt "$deadline" ]; do
  e2e_running "$idle_pid" || e2e_fail "the server ended while requests kept coming: $(cat "$E2E_TMP/idle.log")"
  # Taken before the request is sent: the server sees it later still.
  last_request=$(date +%s%N)
  expect_fetch "$SERVER_BASE$ASK_PATH" "200 yes"
  sleep 0.5
done
e2e_log "requests kept the server up past its idle time"

# 3. Then it ends by itself.
e2e_wait_gone "$idle_pid" $((IDLE_SECONDS + 30)) || e2e_fail "the server did not end after $IDLE_SECONDS idle seconds"
ended=$(date +%s%N)
wait "$idle_pid" 2>/dev/null
code=$?
[ "$code" = 0 ] || e2e_fail "the idle server ended with $code: $(cat "$E2E_TMP/idle.log")"
grep -qx "no request for $IDLE_SECONDS s: ending" "$E2E_TMP/idle.log" ||
  e2e_fail "the server ended otherwise: $(cat "$E2E_TMP/idle.log")"
idle_ms=$(( (ended - last_request) / 1000000 ))
[ "$idle_ms" -ge $((IDLE_SECONDS * 1000)) ] || e2e_fail "the server ended $idle_ms ms after the last request"
e2e_log "done: the server ended $idle_ms ms after the last request"
