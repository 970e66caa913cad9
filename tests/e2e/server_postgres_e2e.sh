#!/usr/bin/env bash
# The score server on PostgreSQL, on a throwaway cluster of its own:
#   1. the store's rules (the same tests as for SQLite);
#   2. two servers on one database with six submitters sending to both at
#      once: every table agrees with a model of the rules (at most 50, the
#      best 50, equal results in the order they came);
#   3. moving to PostgreSQL: --import-from copies an SQLite database, and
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

# 3. From SQLite to PostgreSQL.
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
