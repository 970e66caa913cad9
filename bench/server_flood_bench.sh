#!/usr/bin/env bash
# The score server against floods and crowds, side by side with other
# builds in the same run (for example the one before a change):
#   quiet     questions, one at a time on new connections, on an idle server;
#   flood     the same while 900 connections from 30 addresses send empty
#             lines as fast as the server takes them (with the server's
#             resident memory, idle and at its peak);
#   slow      the same while 1,200 connections from 40 addresses each send
#             a request one byte a second;
#   crowd N   N keep-alive clients behind one address asking question after
#             question for 10 s: answers a second, 503s, and requests lost
#             (the connection ended or reset before the reply);
#   4 MB      a connection sending 4 MB of empty lines, then a question, a
#             piece of 256 KB at a time: its status and what it had sent
#             when the reply came.
# Each scenario runs on a fresh server with its default limits. Figures to
# compare, not a test (tests/e2e/server_flood_e2e.sh and
# server_fair_share_e2e.sh hold the server to them).
#
#   bench/server_flood_bench.sh <build-dir> [--compare SERVER]...
#
# The servers run on core 0, the clients on the cores after it. Use
# release builds (the test build runs under the sanitizers).
#
# A run on a 15-core machine shared with other builds (load average 5 to
# 9), release builds of this server and of the one before the fair share
# (commit 993b739), is in server/README.md ("Floods and crowds").
set -u
build=${1:?usage: $0 <build-dir> [--compare SERVER]...}
shift
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/server_bench_common.sh"
bench_targets "$build" "$@"
hostile="$here/tests/e2e/hostile_clients.py"
for tool in taskset python3 curl; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ "$(nproc)" -ge 3 ] || { echo "the benchmark needs three cores" >&2; exit 1; }
clients="1-$(( $(nproc) - 1 ))"

bench_init flood-bench
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
field() { tr ' ' '\n' <<<"$1" | awk -F= -v name="$2" '$1 == name { print $2 }'; }
status_at_least() { [ -f "$1" ] && [ "$(field "$(cat "$1")" "$2")" -ge "$3" ] 2>/dev/null; }

# start <program>: a fresh server on core 0; sets PORT and PID.
start() {
  PORT=$(free_port)
  taskset -c 0 "$1" --port "$PORT" --db "$work/scores-$PORT.db" >"$work/server-$PORT.log" 2>&1 &
  PID=$!
  pids+=("$PID")
  wait_until grep -q "^listening" "$work/server-$PORT.log" || { echo "the server did not start" >&2; exit 1; }
  for _ in $(seq 20); do curl -s -o /dev/null "http://127.0.0.1:$PORT/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=5"; done
}
stop() {
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
}
probe() { taskset -c "$clients" python3 "$hostile" --port "$PORT" --probe 200 --probe-timeout 10 --probe-time-limit 60; }
# load <status file> <hostile_clients options...>: starts the load.
load() {
  local status=$1
  shift
  taskset -c "$clients" python3 "$hostile" --port "$PORT" --tricklers 0 --idlers 0 --status "$status" "$@" \
    >/dev/null 2>&1 &
  LOAD=$!
  pids+=("$LOAD")
}

printf "%-9s %-10s %s\n" target scenario figures
for target in "${targets[@]}"; do
  name=${target%%:*}
  program=${target#*:}
  [ -x "$program" ] || { echo "no program $program" >&2; exit 1; }

  start "$program"
  printf "%-9s %-10s %s\n" "$name" quiet "$(probe)"
  printf "%-9s %-10s %s\n" "$name" "4 MB" \
    "$(taskset -c "$clients" python3 "$hostile" --port "$PORT" --blank-lines-then-ask $((4 << 20)) --blank-piece $((256 << 10)) --blank-wait 5)"
  stop

  start "$program"
  idle=$(resident_kb "$PID")
  load "$work/flood" --flooders 900 --addresses 30
  ( while sleep 0.2; do r=$(resident_kb "$PID") || break; echo "$r"; done ) >"$work/rss" &
  sampler=$!
  # Ten seconds of flood first: as long as the oldest connection may take
  # for its head, so a server that keeps what it received holds the most.
  sleep 10
  asks=$(probe)
  kill "$sampler"
  peak=$(sort -n "$work/rss" | tail -n 1)
  printf "%-9s %-10s %s idle_kb=%s peak_kb=%s\n" "$name" flood "$asks" "$idle" "${peak:-$idle}"
  kill "$LOAD"
  stop

  start "$program"
  load "$work/slow" --tricklers 1200 --trickle-interval 1 --addresses 40 --reconnect-delay 1
  wait_until status_at_least "$work/slow" tricklers_sending 700
  printf "%-9s %-10s %s\n" "$name" slow "$(probe)"
  kill "$LOAD"
  stop

  for crowd in 64 256; do
    start "$program"
    report=$(taskset -c "$clients" python3 "$hostile" --port "$PORT" --tricklers 0 --idlers 0 --crowd "$crowd" \
      --crowd-address "127.2.0.$((crowd % 250))" --reconnect-delay 0.05 --duration 10)
    printf "%-9s %-10s answered/s=%s refused/s=%s lost=%s\n" "$name" "crowd $crowd" \
      "$(( $(field "$report" crowd_answered) / 10 ))" "$(( $(field "$report" crowd_refused) / 10 ))" \
      "$(field "$report" crowd_lost)"
    stop
  done
done
echo "cores: servers on 0, clients on $clients; load average $(cut -d' ' -f1-3 /proc/loadavg)"
