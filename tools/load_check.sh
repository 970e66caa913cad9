#!/usr/bin/env bash
# Runs the whole test command three times in a row while two CPU-bound jobs
# keep both cores busy, and prints each run's result and wall time: the
# end-to-end scripts must hold on a busy machine, not only on an idle one.
#
#   tools/load_check.sh                       # scripts/test.sh, three runs
#   RUNS=1 tools/load_check.sh true           # a quick stand-in command
#   unshare -n bash -c 'ip link set lo up && tools/load_check.sh'
#
# The exit status is 0 when every run passed.
set -u
cd "$(dirname "$0")/.." || exit 2

RUNS=${RUNS:-3}
BUSY_JOBS=${BUSY_JOBS:-2}
if [ "$#" -eq 0 ]; then set -- bash scripts/test.sh; fi

busy_pids=()
run_pid=""
# Ends what this script started, by PID: the busy jobs and a run under way.
stop_own_jobs() {
  local pid
  [ -z "$run_pid" ] || kill "$run_pid" 2>/dev/null
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null; done
  busy_pids=()
}
trap stop_own_jobs EXIT
trap 'exit 130' INT TERM

for (( i = 0; i < BUSY_JOBS; i++ )); do
  yes >/dev/null &
  busy_pids+=("$!")
done
echo "load check: $BUSY_JOBS busy jobs (pids ${busy_pids[*]}), $RUNS runs of: $*"

failed=0
results=()
for (( run = 1; run <= RUNS; run++ )); do
  started=$SECONDS
  # In the background and waited for, so a signal to this script is
  # handled at once rather than after the run.
  "$@" &
  run_pid=$!
  wait "$run_pid"
  status=$?
  run_pid=""
  took=$((SECONDS - started))
  if [ "$status" -eq 0 ]; then verdict=passed; else verdict="FAILED (exit $status)"; failed=1; fi
  results+=("run $run: $verdict in ${took} s")
  echo "load check: run $run $verdict in ${took} s"
done

echo "load check summary ($BUSY_JOBS busy jobs on $(nproc) cores):"
printf '  %s\n' "${results[@]}"
exit "$failed"
