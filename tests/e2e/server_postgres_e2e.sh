#!/usr/bin/env bash
# The score server on PostgreSQL, on a throwaway cluster of its own:
#   1. the store's rules (the same tests as for SQLite);
#   2. two servers on one database with six submitters sending to both at
#      once: every table agrees with a model of the rules (at most 50, the
#      best 50, equal results in the order they came);
#   3. moderation while both servers run: the host's commands list the
#      tables with their clients, remove a client's results (both servers
#      show it within seconds) and block an address (both refuse it at
#      once);
#   4. a backup with pg_dump, restored with pg_restore, holds the same
#      tables;
#   5. the password from the service's credential: a role that needs one
#      is refused without it and served with it, and the password is shown
#      nowhere;
#   6. moving to PostgreSQL: --import-from copies an SQLite database, and
#      the server on the copy shows the same page.
# Skipped (exit code 77) when PostgreSQL is not installed.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"
source "$(dirname "$0")/postgres_cluster.sh"
trap 'pg_cluster_stop; e2e_cleanup' EXIT

pg_cluster_start

# 1. The store's rules.
UNIT_URL=$(pg_database rotarix_unit)
ROTARIX_TEST_POSTGRES="$UNIT_URL" "$E2E_BUILD/tests/server_tests" --gtest_filter='Stores/*Postgres*' \
  >"$E2E_TMP/store_tests.log" 2>&1 || { cat "$E2E_TMP/store_tests.log" >&2; e2e_fail "the store tests failed on PostgreSQL"; }
grep -q "PASSED.* [1-9][0-9]* tests" "$E2E_TMP/store_tests.log" || e2e_fail "no store test ran on PostgreSQL"
e2e_log "store tests: $(grep "PASSED" "$E2E_TMP/store_tests.log")"

# 2. Two servers, one database, concurrent submitters.
SHARED_URL=$(pg_database rotarix_shared)
server_start first --db "$SHARED_URL" --submissions-per-minute 0
FIRST=$SERVER_BASE
server_start second --db "$SHARED_URL" --submissions-per-minute 0
SECOND=$SERVER_BASE
python3 "$E2E_SRC/tests/e2e/concurrent_submissions.py" --server "$FIRST" --server "$SECOND" \
  --submitters 6 --per-submitter 60 --games taeasy,tseasy --results 60 >"$E2E_TMP/model.log" 2>&1
model=$?
cat "$E2E_TMP/model.log" >&2
[ "$model" -eq 0 ] || e2e_fail "the tables of two servers on one database break the rules"
grep -q "stored" "$E2E_TMP/first.log" && grep -q "stored" "$E2E_TMP/second.log" ||
  e2e_fail "not both servers took submissions"

# 3. Moderation while both servers run.
"$SERVER" list --db "$SHARED_URL" taeasy >"$E2E_TMP/list.txt" 2>&1 || e2e_fail "list failed: $(cat "$E2E_TMP/list.txt")"
grep -q "^taeasy: Time attack, Easy (50 of 50)$" "$E2E_TMP/list.txt" && grep -q " 127.0.0.1$" "$E2E_TMP/list.txt" ||
  e2e_fail "the listing does not show the table with its clients: $(head -n 4 "$E2E_TMP/list.txt")"
"$SERVER" remove --db "$SHARED_URL" --client 127.0.0.1 --game taeasy >"$E2E_TMP/remove.txt" 2>&1
grep -qx "removed 50 results" "$E2E_TMP/remove.txt" || e2e_fail "remove said: $(cat "$E2E_TMP/remove.txt")"
shows_empty_taeasy() {
  curl -s --max-time 5 "$1/highscores/rotarix/" | awk '/<h2>/ { inside = index($0, "Time attack <span>&middot; Easy") > 0 }
    inside && /No results yet/ { found = 1 } END { exit !found }'
}
for base in "$FIRST" "$SECOND"; do
  e2e_wait_for 30 shows_empty_taeasy "$base" || e2e_fail "$base still shows the removed results"
done
"$SERVER" block --db "$SHARED_URL" 127.0.0.7 >"$E2E_TMP/block.txt" 2>&1 || e2e_fail "block failed: $(cat "$E2E_TMP/block.txt")"
for base in "$FIRST" "$SECOND"; do
  expect_fetch "$base/highscores/rotarix/scoresubmitter.php?name=SPAM&score=9&computer=M&gamename=taeasy" \
    "403 submissions from this address are not taken" --interface 127.0.0.7
done
expect_fetch "$FIRST/highscores/rotarix/scoresubmitter.php?name=REAL&score=9&computer=M&gamename=taeasy" "200 stored" \
  --interface 127.0.0.8
e2e_log "moderation on PostgreSQL while two servers run"

# 4. pg_dump and pg_restore, as the README has them.
"${PG_RUN[@]}" "$PG_BIN/pg_dump" -h "$PG_DIR" -U rotarix -Fc rotarix_shared >"$E2E_TMP/shared.dump" ||
  e2e_fail "pg_dump failed"
RESTORED_URL=$(pg_database rotarix_restored)
"${PG_RUN[@]}" "$PG_BIN/pg_restore" -h "$PG_DIR" -U rotarix -d rotarix_restored <"$E2E_TMP/shared.dump" ||
  e2e_fail "pg_restore failed"
"$SERVER" list --db "$SHARED_URL" >"$E2E_TMP/shared.txt" && "$SERVER" list --db "$RESTORED_URL" >"$E2E_TMP/restored.txt" ||
  e2e_fail "cannot list the restored database"
cmp -s "$E2E_TMP/shared.txt" "$E2E_TMP/restored.txt" || e2e_fail "the restored tables differ: $(diff "$E2E_TMP/shared.txt" "$E2E_TMP/restored.txt" | head)"
"$SERVER" blocked --db "$RESTORED_URL" | grep -q "^127.0.0.7 " || e2e_fail "the restored block list lost 127.0.0.7"

# 5. A role with a password, given as the unit gives it: the credential
# "pgpass" in CREDENTIALS_DIRECTORY.
PASSWORD="test-only-$RANDOM$RANDOM"
"${PG_RUN[@]}" "$PG_BIN/psql" -q -h "$PG_DIR" -U rotarix -d postgres \
  -c "CREATE ROLE rotarix_pw LOGIN PASSWORD '$PASSWORD'" -c "CREATE DATABASE rotarix_cred OWNER rotarix_pw" ||
  e2e_fail "cannot make the role"
{ echo "local all rotarix_pw scram-sha-256"; cat "$PG_DIR/data/pg_hba.conf"; } >"$E2E_TMP/pg_hba.conf"
cp "$E2E_TMP/pg_hba.conf" "$PG_DIR/data/pg_hba.conf"
"${PG_RUN[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" reload >/dev/null || e2e_fail "cannot reload the cluster"
CRED_URL="postgresql:///rotarix_cred?host=$PG_DIR&user=rotarix_pw"
CREDENTIALS="$E2E_TMP/credentials"
mkdir -p "$CREDENTIALS"
echo "# no /etc/rotarix-score-server/pgpass" >"$CREDENTIALS/pgpass"  # the unit's default
CREDENTIALS_DIRECTORY="$CREDENTIALS" "$SERVER" list --db "$CRED_URL" >"$E2E_TMP/nopass.txt" 2>&1 &&
  e2e_fail "a role that needs a password was served without one"
grep -q "password" "$E2E_TMP/nopass.txt" || e2e_fail "the refusal said: $(cat "$E2E_TMP/nopass.txt")"
echo "*:*:rotarix_cred:rotarix_pw:$PASSWORD" >"$CREDENTIALS/pgpass"
chmod 600 "$CREDENTIALS/pgpass"
export CREDENTIALS_DIRECTORY="$CREDENTIALS"
server_start credential --db "$CRED_URL"
unset CREDENTIALS_DIRECTORY
expect_fetch "$SERVER_BASE/highscores/rotarix/scoresubmitter.php?name=ANN&score=9&computer=M&gamename=taeasy" "200 stored"
! grep -rq -- "$PASSWORD" "$E2E_TMP"/*.log "$E2E_TMP/nopass.txt" || e2e_fail "the password shows in a log"
server_stop "$SERVER_PID"
e2e_log "the password came from the credential"

# 6. From SQLite to PostgreSQL.
server_start sqlite --db "$E2E_TMP/scores.db" --submissions-per-minute 0
for entry in "ANN%20LEE 415 taaverage" "BO 415 taaverage" "CY 900 taaverage" "chicken 570 tshard"; do
  set -- $entry
  expect_fetch "$SERVER_BASE/highscores/rotarix/scoresubmitter.php?name=$1&score=$2&computer=M&gamename=$3" \
    "200 stored"
done
curl -s --max-time 10 "$SERVER_BASE/highscores/rotarix/" >"$E2E_TMP/sqlite_page.html"
server_stop "$SERVER_PID"
MOVED_URL=$(pg_database rotarix_moved)
"$SERVER" --db "$MOVED_URL" --import-from "$E2E_TMP/scores.db" >"$E2E_TMP/import.log" 2>&1 ||
  e2e_fail "the import failed: $(cat "$E2E_TMP/import.log")"
grep -q "^copied 4 results from $E2E_TMP/scores.db into postgresql:///rotarix_moved" "$E2E_TMP/import.log" ||
  e2e_fail "the import said: $(cat "$E2E_TMP/import.log")"
"$SERVER" --db "$MOVED_URL" --import-from "$E2E_TMP/scores.db" >"$E2E_TMP/import_again.log" 2>&1
[ $? -eq 1 ] && grep -q "not empty" "$E2E_TMP/import_again.log" ||
  e2e_fail "a second import into full tables was not refused: $(cat "$E2E_TMP/import_again.log")"
server_start moved --db "$MOVED_URL"
curl -s --max-time 10 "$SERVER_BASE/highscores/rotarix/" >"$E2E_TMP/moved_page.html"
cmp -s "$E2E_TMP/sqlite_page.html" "$E2E_TMP/moved_page.html" ||
  e2e_fail "the page on the copy differs: $(diff "$E2E_TMP/sqlite_page.html" "$E2E_TMP/moved_page.html" | head)"
e2e_log "done"
