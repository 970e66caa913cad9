#!/usr/bin/env bash
# The score server under load, side by side with nginx in the same run:
# questions ("does this result qualify?") and scores pages per second and
# their 99th percentile latency with wrk at 1, 16, 64 and 256 connections,
# first on a quiet server, then while 40 clients trickle a request one byte
# every 4 s and 200 keep-alive clients hold their connections (one request
# every 1.5 s each). nginx answers the question with a fixed "no" and
# serves a static copy of the same page (sendfile). Also: the latency of
# questions and submissions sent one at a time on new connections, as the
# game sends them, during the hostile load. Figures to compare, not a test.
#
#   bench/server_load_bench.sh <build-dir> [seconds=5] [--compare SERVER]...
#
# --compare runs another build of rotarix-score-server the same way (for
# example one built from an older commit).
#
# The cores: the servers under test (ours and nginx, one worker) run on
# core 0, wrk (one thread) and the hostile clients on core 1, so the load
# generator never takes the server's core. On a machine with other work
# the figures move; compare the rows of one run with each other, and look
# at the CPU time per request, which moves far less.
# Use a release build (the test build runs under the sanitizers).
set -u
build=${1:?usage: $0 <build-dir> [seconds] [--compare SERVER]...}
shift
seconds=5
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/server_bench_common.sh"
bench_targets "$build" "$@"
hostile="$here/tests/e2e/hostile_clients.py"
for tool in wrk nginx taskset python3 curl; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ "$(nproc)" -ge 2 ] || { echo "the benchmark needs two cores" >&2; exit 1; }
[ "$seconds" -ge 1 ] && [ "$seconds" -le 60 ] || { echo "seconds: 1 to 60" >&2; exit 1; }

bench_init load-bench
# nginx's worker drops root's rights and must still read the static page.
chmod 755 "$work"

ASK="/highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=5"
PAGE="/highscores/rotarix/"

# start_server <program> <port> <db>: on core 0, without the limits meant for
# the internet (every client of the benchmark is 127.0.0.1).
start_server() {
  local options=(--port "$2" --db "$3" --submissions-per-minute 0)
  "$1" --help | grep -q -- --connections-per-address && options+=(--connections-per-address 0 --max-connections 4096)
  taskset -c 0 "$1" "${options[@]}" >"$work/server-$2.log" 2>&1 &
  SERVED_PID=$!
  pids+=($SERVED_PID)
  wait_until grep -q "^listening" "$work/server-$2.log" || { echo "the server did not start" >&2; exit 1; }
}

# Six full tables with names as long as players type them: the page as big
# as it gets.
fill_tables() {
  local base=$1 game i letters=({A..Z})
  for game in taeasy taaverage tahard tseasy tsaverage tshard; do
    for i in $(seq 1 50); do
      echo "url = \"$base/highscores/rotarix/scoresubmitter.php?name=BENCHMARK%20PLAYER%20${letters[i / 26]}${letters[i % 26]}&score=$(( i * 10 ))&computer=M&gamename=$game\""
      echo "output = /dev/null"
    done
  done >"$work/fill.curl"
  curl -s --max-time 60 -K "$work/fill.curl"
  [ "$(curl -s --max-time 5 "$base$ASK")" = no ] || { echo "the tables did not fill up" >&2; exit 1; }
}

start_nginx() {
  local port=$1 root="$work/nginx-root"
  mkdir -p "$root/highscores/rotarix" "$work/nginx-temp"
  cp "$work/page.html" "$root/highscores/rotarix/index.html"
  cat >"$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $work/nginx-temp/body;
  proxy_temp_path $work/nginx-temp/proxy;
  fastcgi_temp_path $work/nginx-temp/fastcgi;
  uwsgi_temp_path $work/nginx-temp/uwsgi;
  scgi_temp_path $work/nginx-temp/scgi;
  server {
    listen 127.0.0.1:$port;
    root $root;
    location = /highscores/rotarix/ishighscore.php { default_type text/plain; return 200 "no"; }
    location = /highscores/rotarix/ { default_type "text/html; charset=utf-8"; try_files /highscores/rotarix/index.html =404; }
  }
}
CONF
  taskset -c 0 nginx -p "$work" -c "$work/nginx.conf" -g 'daemon off;' >"$work/nginx.log" 2>&1 &
  SERVED_PID=$!
  pids+=($SERVED_PID)
  wait_until curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$port$ASK" || { echo "nginx did not start" >&2; exit 1; }
}

# cpu_ticks <pid>: the CPU time (user and system, in clock ticks) of the
# process, its threads and its children (nginx's worker).
cpu_ticks() {
  local pid total=0 fields
  for pid in "$1" $(pgrep -P "$1"); do
    read -r -a fields <"/proc/$pid/stat" || continue
    total=$(( total + fields[13] + fields[14] ))
  done
  echo "$total"
}

# measure <port> <path> <connections>: prints "requests/s p99-ms cpu-us
# errors", where cpu-us is the server's CPU time per request, a figure that
# other work on the machine moves far less than the rate.
measure() {
  local port=$1 path=$2 connections=$3 out before after
  before=$(cpu_ticks "$SERVED_PID")
  out=$(taskset -c 1 wrk -t1 -c"$connections" -d"${seconds}s" --latency --timeout 10s "http://127.0.0.1:$port$path" 2>&1)
  after=$(cpu_ticks "$SERVED_PID")
  grep -E "Socket errors|Non-2xx" <<<"$out" | sed "s|^|port $port $path, $connections connections: |" >>"$work/errors.txt"
  awk -v ticks=$(( after - before )) -v hz="$(getconf CLK_TCK)" '
    $2 == "requests" && $3 == "in" { requests = $1 }
    /^Requests\/sec:/ { rps = $2 }
    $1 == "99%" { v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v);
                  p99 = (unit == "us") ? v / 1000 : (unit == "s") ? v * 1000 : (unit == "m") ? v * 60000 : v }
    /Socket errors|Non-2xx/ { errors = errors $0 }
    END { printf "%.0f %.1f %.1f %s\n", rps, p99, (requests ? ticks * 1e6 / hz / requests : 0),
                 (errors == "" ? "-" : "yes") }' <<<"$out"
}

start_hostile() {
  local port=$1
  taskset -c 1 python3 "$hostile" --port "$port" --tricklers 40 --trickle-interval 4 --idlers 200 \
    --idle-interval 1.5 --spread-addresses --status "$work/hostile-$port.status" >/dev/null 2>&1 &
  HOSTILE_PID=$!
  pids+=($HOSTILE_PID)
  wait_until grep -qs "tricklers_open=40 idlers_open=200" "$work/hostile-$port.status" ||
    echo "note: not every hostile connection was open: $(cat "$work/hostile-$port.status" 2>/dev/null)"
}

# Every target runs from the start; each row is measured on all of them in
# turn, so a change in what else the machine does hits them alike.
names=()
ports=()
served=()
for target in "${targets[@]}"; do
  program=${target#*:}
  [ -x "$program" ] || { echo "no program $program" >&2; exit 1; }
  port=$(free_port)
  start_server "$program" "$port" "$work/${target%%:*}.db"
  fill_tables "http://127.0.0.1:$port"
  [ -f "$work/page.html" ] || curl -s --max-time 5 "http://127.0.0.1:$port$PAGE" >"$work/page.html"
  names+=("${target%%:*}")
  ports+=("$port")
  served+=("$SERVED_PID")
done
port=$(free_port)
start_nginx "$port"
names+=(nginx)
ports+=("$port")
served+=("$SERVED_PID")

printf "%-9s %-8s %5s %9s %9s %8s %9s %9s %8s\n" target load conns "asks/s" "ask p99" "cpu/ask" \
  "pages/s" "page p99" "cpu/page"
for load in quiet hostile; do
  hostile_pids=()
  if [ "$load" = hostile ]; then
    for port in "${ports[@]}"; do
      start_hostile "$port"
      hostile_pids+=("$HOSTILE_PID")
    done
  fi
  for connections in 1 16 64 256; do
    for i in "${!names[@]}"; do
      SERVED_PID=${served[i]}
      read -r ask_rps ask_p99 ask_cpu ask_errors <<<"$(measure "${ports[i]}" "$ASK" "$connections")"
      read -r page_rps page_p99 page_cpu page_errors <<<"$(measure "${ports[i]}" "$PAGE" "$connections")"
      printf "%-9s %-8s %5d %9s %7sms %6sus %9s %7sms %6sus%s\n" "${names[i]}" "$load" "$connections" \
        "$ask_rps" "$ask_p99" "$ask_cpu" "$page_rps" "$page_p99" "$page_cpu" \
        "$([ "$ask_errors$page_errors" = "--" ] || echo "  (errors)")"
      echo "RESULT target=${names[i]} load=$load connections=$connections asks_per_second=$ask_rps" \
        "ask_p99_ms=$ask_p99 ask_cpu_us=$ask_cpu pages_per_second=$page_rps page_p99_ms=$page_p99" \
        "page_cpu_us=$page_cpu" >>"$work/results.txt"
    done
  done
  if [ "$load" = hostile ]; then
    # One question or submission at a time on a new connection, as the
    # game sends them (not nginx: it has no tables).
    for i in "${!names[@]}"; do
      [ "${names[i]}" = nginx ] && continue
      for kind in ask submit; do
        echo "${names[i]}, one $kind at a time on new connections, hostile load:" \
          "$(taskset -c 1 python3 "$hostile" --port "${ports[i]}" --probe 200 --probe-kind "$kind" \
          --probe-timeout 5 --probe-time-limit 20)"
      done
    done
    kill "${hostile_pids[@]}" 2>/dev/null
  fi
done
echo "page: $(wc -c <"$work/page.html") bytes; cores: servers on 0, wrk and hostile clients on 1;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$work/results.txt"
# Errors are figures too, not a failure of the benchmark (which ends 0).
if [ -s "$work/errors.txt" ]; then
  echo "errors:"
  cat "$work/errors.txt"
fi
