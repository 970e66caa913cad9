# Helpers of the score server's benchmarks; source after `set -u`.
#
# bench_init <name>: makes the scratch folder $work and stops every
# program whose PID is in $pids, and removes $work, when the script ends.
pids=()
bench_init() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/rotarix-$1.XXXXXX")
  trap bench_cleanup EXIT
  trap 'exit 130' INT TERM
}
bench_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}

# bench_targets <build-dir> [--compare SERVER]...: sets targets to
# "server:<build-dir>/rotarix-score-server" and one "compareN:SERVER" for
# each --compare, in that order.
bench_targets() {
  targets=("server:$1/rotarix-score-server")
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --compare) targets+=("compare$(( ${#targets[@]} )):${2:?--compare needs a program}"); shift 2 ;;
      *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
  done
}

# free_port: prints a TCP port on 127.0.0.1 that nothing listens on now.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# wait_until <command...>: retries the command every 0.1 s, for a minute at
# most; false when it never succeeded.
wait_until() {
  local i
  for i in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}
