#!/usr/bin/env bash
# The game's own score client against the real score server. A won
# time-attack game (the game at average difficulty with 6:55 left, put on
# the board by a small driver built from the game's libraries and the real
# kit) ends in the end-of-game box; the server, on a free port it picks and
# the game is pointed at, judges and stores the result:
#   1. an empty table: the server answers "yes", the name typed with xdotool
#      is submitted after Enter and the scores page shows it with 6:55;
#   2. a full table of better results: the server answers "no", the box is
#      the notice, and the table stays as it was.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"

source "$(dirname "$0")/end_of_game_driver.sh"
source "$(dirname "$0")/test_service.sh"
SERVER="$E2E_BUILD/rotarix-score-server"
[ -x "$SERVER" ] || e2e_fail "no score server at $SERVER"
DB="$E2E_TMP/scores.db"

# The server picks a free port and says which once it listens; the game is
# then pointed at it.
start_server() {
  e2e_start "$SERVER" --port 0 --db "$DB" --submissions-per-minute 0
  SERVER_PID=$E2E_PID
  e2e_wait_for 60 grep -q "^listening on 127.0.0.1:[0-9]*$" "$E2E_TMP/rotarix-score-server.log" ||
    e2e_fail "the score server did not start: $(e2e_output "$SERVER")"
  use_service_port "$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$E2E_TMP/rotarix-score-server.log")"
  BASE="http://127.0.0.1:$SERVICE_PORT/highscores/rotarix"
}

# The rows of one table on the scores page, as "NAME|RESULT" lines.
table_rows() {
  curl -s --max-time 5 "$BASE/" | awk -v title="$1" '
    /<h2>/ { inside = index($0, title) > 0 }
    inside && /<td class="name">/ {
      match($0, /<td class="name">[^<]*<\/td><td class="result">[^<]*</)
      row = substr($0, RSTART, RLENGTH)
      gsub(/<td class="name">|<\/td><td class="result">|<$/, "|", row)
      print substr(row, 2, length(row) - 2)
    }'
}

game_install
e2e_write_prefs "$GAME_INSTALL/prefs" 1 1  # windowed, online scores allowed
install_driver
start_server

# 1. An empty table: the result qualifies, the typed name is stored.
[ "$(curl -s --max-time 5 "$BASE/ishighscore.php?gamename=taaverage&submtdscore=415")" = yes ] ||
  e2e_fail "the server does not take 415 into an empty table"
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 60 box_opened "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box"
type_name a n n space l e e || e2e_fail "the typed name does not show"
e2e_key "$GAME_WID" Return || e2e_fail "cannot press Enter"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the game did not go on and end after the box"
rows=$(table_rows "Time attack <span>&middot; Average")
e2e_log "time attack, average: $(tr '\n' ' ' <<<"$rows")"
[ "$rows" = "ANN LEE|6:55" ] || e2e_fail "the scores page does not show ANN LEE with 6:55"
curl -s --max-time 5 "$BASE/" >"$E2E_SHOTS/scores_page.html"
# Where a browser is installed, keep a picture of the page as players see it.
if command -v chromium >/dev/null; then
  timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$E2E_TMP/chromium" \
    --screenshot="$E2E_SHOTS/scores_page.png" --window-size=1024,900 "$BASE/" >"$E2E_TMP/chromium.log" 2>&1 ||
    e2e_log "no browser picture of the page: $(tail -n 3 "$E2E_TMP/chromium.log")"
fi

# 2. A full table of better results: the server says no; nothing is stored.
for i in $(seq 1 50); do
  curl -s --max-time 5 -o /dev/null "$BASE/scoresubmitter.php?name=BETTER&score=$(( 500 + i ))&computer=M&gamename=taaverage"
done
before=$(table_rows "Time attack <span>&middot; Average")
[ "$(grep -c '^BETTER|' <<<"$before")" = 50 ] || e2e_fail "the table did not fill with better results"
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 60 notice_box "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box after a result that does not qualify"
e2e_click "$GAME_WID" 400 300 || e2e_fail "cannot click"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the game did not go on and end after the notice"
[ "$(table_rows "Time attack <span>&middot; Average")" = "$before" ] || e2e_fail "the full table changed"
e2e_log "done; screenshots in $E2E_SHOTS"
