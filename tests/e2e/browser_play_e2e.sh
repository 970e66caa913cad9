#!/usr/bin/env bash
# The browser edition in Debian's chromium (tests/web/browser_play.mjs),
# served by the real score server with --web-root: a failed load, the
# loading bar, the first picture, the main menu pixel for pixel against the
# desktop game's (taken here first, under X), a hidden page, sound, the
# menus, a slide and a spin on a prepared board, keyboard play, the ends of
# the game, "prefs" across a reload, the scores page, scaling, touch, a won
# game's name reaching the server, and a refused request. Before that, the
# server's refusals of paths outside its web root. Needs a test build of the browser
# edition ($ROTARIX_WEB_BUILD, scripts/test.sh makes build-web-tests/),
# chromium and tests/web/node_modules (npm ci); skipped (77) without them.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/game_common.sh"
source "$(dirname "$0")/server_common.sh"

WEB_BUILD=${ROTARIX_WEB_BUILD:-$E2E_SRC/build-web-tests}
skip() {
  e2e_log "skipped: $*"
  exit 77
}
[ -f "$WEB_BUILD/play-tests/driver.html" ] || skip "no test build of the browser edition in $WEB_BUILD"
[ -x /usr/bin/chromium ] || skip "no chromium"
[ -d "$E2E_SRC/tests/web/node_modules/playwright-core" ] || skip "no playwright-core (npm ci in tests/web)"

# The desktop game's main menu, with the pointer where the browser test rests it.
game_install
game_start
wait_shows 60 desktop_main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu on the desktop"
e2e_move "$GAME_WID" 3 476
e2e_wait_for 20 shows desktop_main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu on the desktop"
desktop_menu=$(e2e_screenshot desktop_main_menu "$GAME_WID") || e2e_fail "no screenshot"
e2e_key "$GAME_WID" Escape
e2e_expect_exit "$GAME_PID" 0 30 || e2e_fail "the desktop game did not end"

# The web root: a copy of the test build's pages, with what must never be
# served beside them: a dot-file, a link to a file outside, a link to a
# folder outside, a hidden folder.
web_root="$E2E_TMP/web-root"
cp -r "$WEB_BUILD/play-tests" "$web_root"
echo secret >"$web_root/.secret"
mkdir "$web_root/.hidden" && echo secret >"$web_root/.hidden/file.txt"
echo outside >"$E2E_TMP/outside.txt"
ln -s "$E2E_TMP/outside.txt" "$web_root/outside.txt"
ln -s "$E2E_TMP" "$web_root/linked"
ln -s "$(ls "$web_root" | grep -m1 '^page\..*\.css$')" "$web_root/inside.css"

server_start web_server --db "$E2E_TMP/scores.db" --web-root "$web_root"
origin="http://127.0.0.1:$SERVER_PORT"

# The folder's own files, and nothing from outside it.
expect_status() {
  local status
  status=$(curl -s --path-as-is -o /dev/null -w '%{http_code}' "$origin$1")
  [ "$status" = "$2" ] || e2e_fail "$1 answered $status, not $2"
}
expect_status /play/ 200
expect_status /play/inside.css 200
expect_status /play 301
for refused in /play/.secret /play/.hidden/file.txt /play/outside.txt /play/linked/outside.txt \
  /play/../highscores/../etc/passwd /play/%2e%2e/%2e%2e/etc/passwd /play/..%2f..%2fetc%2fpasswd \
  "/play/%2fetc%2fpasswd" /play/nothing.js; do
  expect_status "$refused" 404
done
e2e_log "the server refuses every path outside its web root"

WEB_ORIGIN=$origin SERVER_PID=$SERVER_PID LAYOUT=$E2E_LAYOUT GFX=$GAME_GFX DESKTOP_MENU=$desktop_menu \
  SHOTS="$E2E_SHOTS" timeout 600 node "$E2E_SRC/tests/web/browser_play.mjs" ||
  e2e_fail "the browser edition failed in chromium"
