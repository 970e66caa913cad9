#!/usr/bin/env bash
# Scores on one computer with nothing set up: no score server runs on the
# loopback score host, and the programs bring up the one beside them by
# themselves. The host is 127.0.0.1 on a port free at the start, handed to
# the programs in ROTARIX_TEST_HOST (a test build's stand-in for the build's
# ScoreServiceHost and DriverPageHost).
#   1. A won time-attack game (the end-of-game driver) asks the service: the
#      game starts the server (its database in the player's data folder),
#      the answer is "yes", the typed name is submitted, and the server
#      outlives the game.
#   2. The real game's "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES" finds
#      that server running, starts no second one, and the page it opens
#      lists the name.
#   3. A second server on the same database is refused (exit code 3).
#   4. The server ends by itself after its idle time (shortened here).
#   5. The launcher's "GET A DRIVER" starts it again, and the driver page
#      it opens answers.
# The server beside the programs is a small wrapper that logs each start and
# runs the real server with a short --idle-exit after the game's own options.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"
source "$(dirname "$0")/end_of_game_driver.sh"
source "$(dirname "$0")/test_service.sh"
use_service_port "$(e2e_free_port)"

REAL_SERVER="$E2E_BUILD/rotarix-score-server"
[ -x "$REAL_SERVER" ] || e2e_fail "no score server at $REAL_SERVER"
# Long enough for the next step's game to start and reach its menu on a busy
# machine, short enough to wait for.
IDLE_SECONDS=30
STARTS="$E2E_TMP/server-starts.log"
export XDG_DATA_HOME="$E2E_TMP/data" XDG_CONFIG_HOME="$E2E_TMP/config"
DB="$XDG_DATA_HOME/rotarix/scores.db"
PAGE="http://$SERVICE_HOST:$SERVICE_PORT/highscores/rotarix/"

answers() { bash -c "exec 3<>/dev/tcp/$SERVICE_HOST/$SERVICE_PORT" 2>/dev/null; }
start_count() { if [ -f "$STARTS" ]; then wc -l <"$STARTS"; else echo 0; fi; }
# The pid of the server of the last start (the wrapper execs the server).
last_server_pid() { tail -n 1 "$STARTS" | cut -d' ' -f1; }

install_server_wrapper() {
  cat >"$GAME_INSTALL/rotarix-score-server" <<WRAPPER
#!/bin/sh
echo "\$\$ \$*" >>"$STARTS"
exec "$REAL_SERVER" "\$@" --idle-exit $IDLE_SECONDS >>"$E2E_TMP/server.log" 2>&1
WRAPPER
  chmod +x "$GAME_INSTALL/rotarix-score-server"
}

! answers || e2e_fail "something already answers on $SERVICE_HOST:$SERVICE_PORT"
game_install
e2e_write_prefs "$GAME_INSTALL/prefs" 1 1  # windowed, online scores allowed
install_server_wrapper
e2e_fake_browser
install_driver

# 1. The first request of a won game starts the server.
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 60 box_opened "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box"
[ "$(start_count)" = 1 ] || e2e_fail "the game started the server $(start_count) times"
server_pid=$(last_server_pid)
E2E_PIDS+=("$server_pid")
[ "$(cut -d' ' -f2- "$STARTS")" = "--listen $SERVICE_HOST --port $SERVICE_PORT --db $DB --idle-exit 600" ] ||
  e2e_fail "the server was started as: $(cat "$STARTS")"
type_name a n n space l e e || e2e_fail "the typed name does not show"
e2e_key "$GAME_WID" Return || e2e_fail "cannot press Enter"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the game did not end after the box"
e2e_running "$server_pid" || e2e_fail "the server ended with the game: $(cat "$E2E_TMP/server.log")"
curl -s --max-time 5 -o /dev/null "$PAGE" || e2e_fail "the server does not answer after the game"
[ -f "$DB" ] || e2e_fail "no database in the player's data folder $DB"
e2e_log "the game started the server, the name went in, the server outlived the game"

# 2. The scores page from the main menu: the running server is used.
game_start
wait_shows 60 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"
e2e_click "$GAME_WID" 300 382 || e2e_fail "cannot click the scores choice"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "the scores choice did not end the game"
e2e_wait_for 10 grep -qxF "$PAGE" "$E2E_TMP/browser.log" ||
  e2e_fail "the scores page was not opened: $(cat "$E2E_TMP/browser.log" 2>/dev/null)"
[ "$(start_count)" = 1 ] || e2e_fail "a second server was started: $(cat "$STARTS")"
curl -s --max-time 5 "$PAGE" >"$E2E_SHOTS/scores_page.html"
grep -q '<td class="name">ANN LEE</td><td class="result">6:55</td>' "$E2E_SHOTS/scores_page.html" ||
  e2e_fail "the page does not list ANN LEE with 6:55"
e2e_log "the page lists the name; no second server"

# 3. One server per database.
"$REAL_SERVER" --port 0 --db "$DB" >"$E2E_TMP/second.log" 2>&1
code=$?
[ "$code" = 3 ] && grep -q "another rotarix-score-server already serves $DB" "$E2E_TMP/second.log" ||
  e2e_fail "a second server on the database ended with $code: $(cat "$E2E_TMP/second.log")"

# 4. With no more requests the server ends by itself.
e2e_wait_gone "$server_pid" $((IDLE_SECONDS + 30)) || e2e_fail "the server did not end after its idle time"
grep -q "no request for $IDLE_SECONDS s: ending" "$E2E_TMP/server.log" ||
  e2e_fail "the server ended otherwise: $(cat "$E2E_TMP/server.log")"
! answers || e2e_fail "something still answers after the server ended"
e2e_log "the server ended after $IDLE_SECONDS idle seconds"

# 5. The launcher's driver page (Mesa's software renderer shows the
#    no-driver page first) brings the server up again.
: >"$E2E_TMP/browser.log"
e2e_start "$GAME_INSTALL/launcher"
launcher_pid=$E2E_PID
probe=$(e2e_wait_window "$launcher_pid" 60) || e2e_fail "the launcher opened no window"
GAME_WID=$probe
e2e_within 30 shows no_driver_page 320 200 page1.jpg 320 200 || e2e_fail "no no-driver page"
e2e_click "$probe" 570 420 || e2e_fail "cannot click the download button"
e2e_expect_exit "$launcher_pid" 0 30 || e2e_fail "the download button did not end the launcher"
[ "$(start_count)" = 2 ] || e2e_fail "the launcher did not start the server: $(cat "$STARTS")"
E2E_PIDS+=("$(last_server_pid)")
driver_page=$(head -n 1 "$E2E_TMP/browser.log")
[ "$driver_page" = "http://$SERVICE_HOST:$SERVICE_PORT/download.php?name=nodriver" ] ||
  e2e_fail "the launcher opened '$driver_page'"
[ "$(curl -s --max-time 5 -o /dev/null -w '%{http_code}' "$driver_page")" = 200 ] ||
  e2e_fail "the driver page does not answer"
e2e_log "done; screenshots in $E2E_SHOTS"
