#!/usr/bin/env bash
# The browser edition beside the desktop game, in one run: the desktop
# game's figures from cpu_usage.sh (whole-process CPU on the main menu, on an
# idle playing screen and while the board spins; exec to first frame), then
# the browser edition's in headless chromium on loopback, served by the score
# server with --web-root (web_bench.mjs: navigation to the first picture, the
# bytes transferred, the work of each frame on the menu and while playing).
#
#   bench/web_bench.sh <desktop-build> <web-build>
#
# The desktop build: a Release tree with the game, first_frame, e2e_layout,
# rotarix-score-server and installation_data targets built; the web build:
# scripts/web_build.sh <web-build> <desktop-build>. tests/web/node_modules
# must be there (npm ci in tests/web). Figures, not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: $0 <desktop-build> <web-build>" >&2; exit 2; }
desktop=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
[ -f "$web/play/index.html" ] || { echo "no $web/play: build the browser edition" >&2; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== desktop ($desktop)"
bash "$here/cpu_usage.sh" "$desktop"

echo "== browser ($web)"
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$desktop/rotarix-score-server" --port 0 --db "$work/scores.db" --web-root "$web/play" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 300); do
  port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the score server did not start: $(cat "$work/server.log")" >&2; exit 1; }
WEB_ORIGIN="http://127.0.0.1:$port" LAYOUT="$("$desktop/tests/e2e_layout")" node "$here/web_bench.mjs"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
