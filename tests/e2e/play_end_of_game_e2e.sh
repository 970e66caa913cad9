#!/usr/bin/env bash
# The end of a won time-attack game against a score service on 127.0.0.1.
#
# Winning a real game by clicking takes far too long for a test, so a small
# driver program, built here from the game's own libraries and the real kit,
# starts the game as usual, enters the playing screen and then puts a board
# on it that can clear nothing more (two balls of each colour): the game's
# next evaluation ends the game as won and opens the end-of-game box, which
# then takes real keyboard input. Two runs:
#   1. a service that answers "yes": the name typed with xdotool shows in the
#      congratulations box and is submitted, escaped, after Enter;
#   2. the window closed while the box waits for a name: the game ends and
#      nothing is submitted;
#   3. a service that accepts the connection and never answers: the box
#      comes up as the notice within the request's bound, and nothing is
#      submitted;
#   4. a service whose reply is a megabyte with "yes" at its end: the reply
#      is cut long before, so the result does not qualify; the keypad's
#      Enter closes the notice.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"

source "$(dirname "$0")/end_of_game_driver.sh"
source "$(dirname "$0")/test_service.sh"

game_install
e2e_write_prefs "$GAME_INSTALL/prefs" 1 1  # windowed, online scores allowed
install_driver

# 1. A qualifying result: the name is typed and submitted.
start_service answering
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 60 box_opened "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box"
type_name a n n space l e e || e2e_fail "the typed name does not show"
e2e_key "$GAME_WID" Return || e2e_fail "cannot press Enter"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the game did not go on and end after the box"
e2e_log "service log: $(tr '\n' '|' <"$E2E_TMP/service.log")"
cp "$E2E_TMP/service.log" "$E2E_SHOTS/service_answering.log"
grep -qx 'GET /highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=415 HTTP/1.[01]' \
  "$E2E_TMP/service.log" || e2e_fail "no high-score question"
grep -qx 'GET /highscores/rotarix/scoresubmitter.php?name=ANN%20LEE&score=415&computer=M&gamename=taaverage HTTP/1.[01]' \
  "$E2E_TMP/service.log" || e2e_fail "the name was not submitted as typed"
stop_service
e2e_log "the typed name was submitted"

# 2. Closing the window while the box waits for a name ends the game at
#    once, without a submission.
start_service answering
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 60 box_before_closing "${BOX_POINTS[@]}" || e2e_fail "no end-of-game box"
e2e_key "$GAME_WID" b o b || e2e_fail "cannot type"
e2e_close_window "$GAME_WID" || e2e_fail "cannot close the window"
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "closing the window did not end the game"
[ "$(grep -c scoresubmitter "$E2E_TMP/service.log")" = 0 ] || e2e_fail "a name was submitted after closing"
stop_service
e2e_log "closing the window ended the box without a submission"

# 3. A service that never answers: the notice comes up within the bound.
start_service silent
started=$(date +%s)
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 40 notice_after_silent_service "${BOX_POINTS[@]}" ||
  e2e_fail "no box after a request that never got an answer"
waited=$(( $(date +%s) - started ))
e2e_log "the notice came up after ${waited}s"
e2e_click "$GAME_WID" 400 300 || e2e_fail "cannot click"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the game did not go on and end after the notice"
cp "$E2E_TMP/service.log" "$E2E_SHOTS/service_silent.log"
[ "$(grep -c scoresubmitter "$E2E_TMP/service.log")" = 0 ] || e2e_fail "a submission was sent after the notice"
stop_service

# 4. A huge reply is cut off, not stored whole: its late "yes" is not seen.
start_service huge
start_driver
e2e_move "$GAME_WID" 600 460
wait_shows 60 notice_after_huge_reply "${BOX_POINTS[@]}" || e2e_fail "no box after a huge reply"
# The keypad's Enter is Enter too.
e2e_key "$GAME_WID" KP_Enter || e2e_fail "cannot press the keypad's Enter"
e2e_expect_exit "$GAME_PID" 0 60 || e2e_fail "the game did not go on and end after the notice"
[ "$(grep -c scoresubmitter "$E2E_TMP/service.log")" = 0 ] ||
  e2e_fail "a result was submitted on a yes beyond the reply's cut"
stop_service
e2e_log "done; screenshots in $E2E_SHOTS"
