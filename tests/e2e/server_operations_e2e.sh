#!/usr/bin/env bash
# A host's work on the score server with its SQLite database, as the
# server's README tells it, while the server runs:
#   1. upgrade: a database written before the tables' layout had a version
#      is brought up to date at start, its results kept; a database of a
#      newer layout is refused with a clear message;
#   2. health and metrics: /healthz answers "ok", /metrics gives the
#      counts in Prometheus' text format;
#   3. moderation: list shows each result with its time and client, remove
#      takes out a client's results, block refuses an address at once,
#      unblock takes it back; the page follows within seconds;
#   4. backup while the server writes, and restore: the copy holds every
#      result answered "stored" before it was made;
#   5. import: --import-from copies the tables, leaves out results no game
#      could send and lists them;
#   6. a full disk is reported as such in the log and answered 500, and
#      once there is room again submissions are stored (as root only: the
#      disk is a small tmpfs; skipped otherwise).
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"
DB="$E2E_TMP/scores.db"
BASE=""
submission() { echo "$BASE/highscores/rotarix/scoresubmitter.php?name=$1&score=$2&computer=M&gamename=$3"; }

# 1. A database as the programs without a layout version wrote it.
python3 - "$DB" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE results (id INTEGER PRIMARY KEY, game TEXT NOT NULL, name TEXT NOT NULL,
                      result INTEGER NOT NULL, submitted_at INTEGER NOT NULL);
CREATE INDEX results_by_rank ON results (game, result DESC, id);
INSERT INTO results (game, name, result, submitted_at) VALUES ('taaverage', 'ANN LEE', 415, 1765000000);
""")
db.commit()
PY
server_start server --db "$DB" --submissions-per-minute 0
BASE=$SERVER_BASE
curl -s --max-time 5 "$BASE/highscores/rotarix/" | grep -q '<td class="name">ANN LEE</td><td class="result">6:55</td>' ||
  e2e_fail "the result of the old database is not on the page"
[ "$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("PRAGMA user_version").fetchone()[0])' "$DB")" = 2 ] ||
  e2e_fail "the layout was not brought up to version 2"
NEWER="$E2E_TMP/newer.db"
python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("PRAGMA user_version = 9"); db.commit()' "$NEWER"
"$SERVER" --port 0 --db "$NEWER" >"$E2E_TMP/newer.log" 2>&1
code=$?
[ "$code" = 1 ] && grep -q "layout version 9, newer than this program knows (2)" "$E2E_TMP/newer.log" ||
  e2e_fail "a newer layout was not refused clearly ($code): $(cat "$E2E_TMP/newer.log")"
e2e_log "upgrade: the old layout was brought up to date, a newer one refused"

# 2. Health and metrics.
expect_fetch "$BASE/healthz" "200 ok"
curl -s --max-time 5 "$BASE/metrics" >"$E2E_TMP/metrics.txt"
for line in '^# TYPE rotarix_http_requests_total counter$' '^rotarix_http_requests_total{route="page",status="200"} 1$' \
  '^rotarix_connections_open 1$' '^rotarix_store_queue_length 0$' '^rotarix_store_errors_total 0$'; do
  grep -q "$line" "$E2E_TMP/metrics.txt" || e2e_fail "no $line in /metrics: $(head -n 20 "$E2E_TMP/metrics.txt")"
done

# 3. Moderation while the server runs: two clients, one of them a forger.
for i in 1 2 3; do expect_fetch "$(submission BO $((500 + i)) taaverage)" "200 stored" --interface 127.0.0.2; done
expect_fetch "$(submission FORGED 31008 taaverage)" "200 stored" --interface 127.0.0.66
expect_fetch "$(submission FORGED 327670 tshard)" "200 stored" --interface 127.0.0.66
"$SERVER" list --db "$DB" taaverage >"$E2E_TMP/list.txt" || e2e_fail "list failed"
cat "$E2E_TMP/list.txt" >&2
grep -Eq "^  1 +[0-9]+ +516:48 FORGED +[0-9-]{10} [0-9:]{8} 127.0.0.66$" "$E2E_TMP/list.txt" &&
  grep -Eq "^  5 +1 +6:55 ANN LEE +2025-12-06 05:46:40 -$" "$E2E_TMP/list.txt" ||
  e2e_fail "the listing does not show the results with their times and clients"
"$SERVER" block --db "$DB" 127.0.0.66 | grep -qx \
  "blocked 127.0.0.66; 2 results in the tables came from it (remove --client 127.0.0.66 removes them)" ||
  e2e_fail "block did not say what it did"
expect_fetch "$(submission FORGED 31000 taaverage)" "403 submissions from this address are not taken" --interface 127.0.0.66
[ "$("$SERVER" remove --db "$DB" --client 127.0.0.66)" = "removed 2 results" ] || e2e_fail "remove --client failed"
page_without_forger() { ! curl -s --max-time 5 "$BASE/highscores/rotarix/" | grep -q FORGED; }
e2e_wait_for 30 page_without_forger || e2e_fail "the page still shows the removed results"
"$SERVER" unblock --db "$DB" 127.0.0.66 >/dev/null || e2e_fail "unblock failed"
expect_fetch "$(submission UNBLOCKED 10 tshard)" "200 stored" --interface 127.0.0.66
e2e_log "moderation while the server runs"

# 4. Backup while submissions come, then restore into a server of its own.
ANSWERED="$E2E_TMP/answered.txt"
: >"$ANSWERED"
(
  for i in $(seq 1 40); do
    [ "$(curl -s --max-time 5 "$(submission "ROW%20$(printf "\\x$(printf %x $((65 + i % 26)))")" $((100 + i)) tseasy)")" = stored ] &&
      echo "$i" >>"$ANSWERED"
  done
) &
WRITER=$!
e2e_wait_for 30 bash -c "[ \$(wc -l <'$ANSWERED') -ge 10 ]" || e2e_fail "the submissions did not get going"
before=$(wc -l <"$ANSWERED")
"$SERVER" backup --db "$DB" "$E2E_TMP/backup.db" >"$E2E_TMP/backup.log" 2>&1 ||
  e2e_fail "the backup failed: $(cat "$E2E_TMP/backup.log")"
wait "$WRITER"
grep -qx "copied $DB into $E2E_TMP/backup.db" "$E2E_TMP/backup.log" || e2e_fail "backup said: $(cat "$E2E_TMP/backup.log")"
copied=$("$SERVER" list --db "$E2E_TMP/backup.db" tseasy | grep -c " ROW ")
[ "$copied" -ge "$before" ] || e2e_fail "the backup holds $copied results, $before had been stored before it"
server_stop "$SERVER_PID"
# Restore: the copy in place of the database, the server started again.
RESTORED="$E2E_TMP/restored.db"
cp "$E2E_TMP/backup.db" "$RESTORED"
server_start restored --db "$RESTORED" --submissions-per-minute 0
BASE=$SERVER_BASE
[ "$(curl -s --max-time 5 "$BASE/highscores/rotarix/" | grep -c '<td class="name">ROW ')" = "$copied" ] ||
  e2e_fail "the restored server does not show the $copied results of the backup"
server_stop "$SERVER_PID"
e2e_log "backup while the server wrote: $copied results ($before stored before it)"

# 5. Import into a new database, keeping the table rules.
python3 - "$E2E_TMP/foreign.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE results (id INTEGER PRIMARY KEY, game TEXT NOT NULL, name TEXT NOT NULL,
                      result INTEGER NOT NULL, submitted_at INTEGER NOT NULL);
INSERT INTO results (game, name, result, submitted_at) VALUES
  ('tahard', 'GOOD', 415, 1765000000), ('tahard', 'NEGATIVE', -5, 1765000000),
  ('tshard', 'HUGE', 9223372036854775807, 1765000000), ('tshard', 'LATER', 500, 700000000000);
""")
db.commit()
PY
"$SERVER" --db "$E2E_TMP/imported.db" --import-from "$E2E_TMP/foreign.db" >"$E2E_TMP/import.log" 2>&1 ||
  e2e_fail "the import failed: $(cat "$E2E_TMP/import.log")"
cat "$E2E_TMP/import.log" >&2
grep -q "^copied 1 results from $E2E_TMP/foreign.db into $E2E_TMP/imported.db$" "$E2E_TMP/import.log" &&
  grep -qx "left out 3 that no game could have sent:" "$E2E_TMP/import.log" &&
  grep -qx "  tahard #2: result -5 is not from 0 to 32767" "$E2E_TMP/import.log" &&
  grep -qx "  tshard #1: result 9223372036854775807 is not from 0 to 327670" "$E2E_TMP/import.log" &&
  grep -qx "  tshard #2: the date 700000000000 is not from 1970 to now" "$E2E_TMP/import.log" ||
  e2e_fail "the import did not report what it left out"
! grep -Eq "NEGATIVE|HUGE|LATER" "$E2E_TMP/import.log" || e2e_fail "the import's report names players"

# 6. A full disk.
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "SKIPPED (in part): a full disk needs root for its small tmpfs"
  e2e_log "done, without the full disk"
  exit 0
fi
FULL="$E2E_TMP/full"
mkdir -p "$FULL"
port=$(e2e_free_port)
# The server runs in a mount namespace of its own with the tmpfs; the test
# fills the disk through the same namespace.
cat >"$E2E_TMP/full_disk.sh" <<SCRIPT
mount -t tmpfs -o size=1m tmpfs "$FULL" || exit 1
"$SERVER" --port $port --db "$FULL/scores.db" --submissions-per-minute 0 >"$E2E_TMP/full.log" 2>&1 &
server=\$!
for _ in \$(seq 300); do grep -q "^listening" "$E2E_TMP/full.log" && break; sleep 0.1; done
curl -s --max-time 5 "http://127.0.0.1:$port/highscores/rotarix/scoresubmitter.php?name=BEFORE&score=5&computer=M&gamename=taeasy" >"$E2E_TMP/full-before.txt"
dd if=/dev/zero of="$FULL/filler" bs=4k >/dev/null 2>&1
curl -s --max-time 5 -w ' %{http_code}' "http://127.0.0.1:$port/highscores/rotarix/scoresubmitter.php?name=FULL&score=6&computer=M&gamename=taeasy" >"$E2E_TMP/full-during.txt"
rm -f "$FULL/filler"
curl -s --max-time 5 "http://127.0.0.1:$port/highscores/rotarix/scoresubmitter.php?name=AFTER&score=7&computer=M&gamename=taeasy" >"$E2E_TMP/full-after.txt"
kill -TERM \$server
wait \$server
SCRIPT
timeout 120 unshare -m bash "$E2E_TMP/full_disk.sh" || e2e_fail "the full disk run failed: $(cat "$E2E_TMP/full.log" 2>/dev/null)"
[ "$(cat "$E2E_TMP/full-before.txt")" = stored ] || e2e_fail "before the disk was full: $(cat "$E2E_TMP/full-before.txt")"
[ "$(cat "$E2E_TMP/full-during.txt")" = "the score tables cannot be used just now
 500" ] || e2e_fail "with the disk full: $(cat "$E2E_TMP/full-during.txt")"
grep -q "^storage: a submission failed: the disk is full (database or disk is full)$" "$E2E_TMP/full.log" ||
  e2e_fail "the full disk was not reported as such: $(cat "$E2E_TMP/full.log")"
[ "$(cat "$E2E_TMP/full-after.txt")" = stored ] || e2e_fail "once there was room again: $(cat "$E2E_TMP/full-after.txt")"
e2e_log "done"
