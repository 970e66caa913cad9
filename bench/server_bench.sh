#!/usr/bin/env bash
# Requests per second of the score server's question ("does this result
# qualify?") against a full table of 50 entries, measured with wrk on
# 127.0.0.1. A figure to compare, not a pass/fail test.
#
#   bench/server_bench.sh <build-dir> [seconds=5] [connections=16]
#
# Use a release build for meaningful figures (the test build runs under the
# sanitizers, several times slower).
set -u
build=${1:?usage: $0 <build-dir> [seconds] [connections]}
seconds=${2:-5}
connections=${3:-16}
server="$build/rotarix-score-server"
[ -x "$server" ] || { echo "no score server at $server" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
[ "$seconds" -ge 1 ] && [ "$seconds" -le 60 ] || { echo "seconds: 1 to 60" >&2; exit 1; }
[ "$connections" -ge 1 ] && [ "$connections" -le 256 ] || { echo "connections: 1 to 256" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/rotarix-bench.XXXXXX")
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$server" --listen 127.0.0.1 --port "$port" --db "$work/scores.db" --submissions-per-minute 0 \
  --connections-per-address 0 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q "^listening" "$work/server.log" && break
  sleep 0.1
done
grep -q "^listening" "$work/server.log" || { echo "the server did not start: $(cat "$work/server.log")" >&2; exit 1; }

base="http://127.0.0.1:$port/highscores/rotarix"
for i in $(seq 1 50); do
  curl -s --max-time 5 -o /dev/null "$base/scoresubmitter.php?name=BENCH&score=$(( i * 10 ))&computer=M&gamename=taaverage"
done
[ "$(curl -s --max-time 5 "$base/ishighscore.php?gamename=taaverage&submtdscore=5")" = no ] ||
  { echo "the table did not fill up" >&2; exit 1; }

# Half the questions qualify and half do not, as in real play.
cat >"$work/ask.lua" <<'LUA'
local counter = 0
request = function()
  counter = counter + 1
  local result = (counter % 2 == 0) and 5 or 9999
  return wrk.format("GET", "/highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=" .. result)
end
LUA
echo "ishighscore.php, table of 50, ${seconds}s, $connections connections:"
wrk -t2 -c"$connections" -d"${seconds}s" -s "$work/ask.lua" "http://127.0.0.1:$port" | tee "$work/wrk.txt"
rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.txt")
errors=$(awk '/Non-2xx|Socket errors/' "$work/wrk.txt")
[ -z "$errors" ] || echo "note: $errors"
echo "RESULT ishighscore_requests_per_second=$rps"
