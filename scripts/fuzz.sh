#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang and libFuzzer into
# build-fuzz/ and runs each for a given time, starting from its seed corpus.
# Reports, per target, the executions, the coverage (libFuzzer's cov and ft)
# and what was found: crashes (sanitizer reports and broken checks
# included), leaks, out-of-memory and time-outs. The inputs that found
# something are kept in build-fuzz/findings/<target>/; copy the ones worth
# keeping into tests/fuzz/corpus/<target>/ once fixed, and the test run
# replays them from then on.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
#
# Targets: prefs level_file tga jpeg wav ogg_decode ogg_stream score_reply
# server_query server_request (all when none is named). Exit code 1 when
# anything was found.
#
# Needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev);
# scripts/install-deps.sh does not install them, since the regular test run
# replays the corpora with the normal compiler. The score_reply target talks
# to a server of its own on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(prefs level_file tga jpeg wav ogg_decode ogg_stream score_reply server_query server_request)
fi

# No NDEBUG: the decoder's own assertions count as findings too.
cmake -S . -B build-fuzz -G Ninja -DROTARIX_FUZZ=ON -DROTARIX_TESTS=OFF -DROTARIX_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
build_targets=()
for target in "${targets[@]}"; do build_targets+=("${target}_fuzz"); done
cmake --build build-fuzz -j 2 --target "${build_targets[@]}"

export SDL_AUDIODRIVER=dummy
findings_total=0
summary=()
for target in "${targets[@]}"; do
  program=build-fuzz/modules/fuzz/${target}_fuzz
  seeds=tests/fuzz/corpus/$target
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  log=build-fuzz/findings/$target.log
  rm -rf "$findings" "$log"
  mkdir -p "$corpus" "$findings"
  echo "== $target: ${seconds}s" >&2
  # One process at a time, at full speed; a finding ends it, and the next
  # one goes on from the grown corpus for the time that is left. An input
  # that takes over 10 s, or a single allocation over 512 MB, is a finding:
  # the parsers refuse anything that large well before.
  deadline=$((SECONDS + seconds))
  executions=0
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$program" -max_total_time=$((deadline - SECONDS)) -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=512 -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
      "$corpus" "$seeds" >"$log.run" 2>&1 || true
    cat "$log.run" >>"$log"
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log.run" | tail -n 1)
    [ -n "$runs" ] || runs=$(sed -nE 's/^#([0-9]+)[[:space:]].*/\1/p' "$log.run" | tail -n 1)
    executions=$((executions + ${runs:-0}))
  done
  rm -f "$log.run"
  coverage=$(grep -E '^#[0-9]+.* cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 |
    sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+).*/cov \1 ft \2/')
  counts=""
  found=0
  for kind in crash leak oom timeout; do
    n=$(find "$findings" -maxdepth 1 -name "$kind-*" | wc -l)
    counts+=" $kind $n"
    found=$((found + n))
  done
  findings_total=$((findings_total + found))
  summary+=("$(printf '%-15s %10s executions  %-18s%s' "$target" "$executions" "${coverage:-no stats}" "$counts")")
done

echo
printf '%s\n' "${summary[@]}"
if [ "$findings_total" -gt 0 ]; then
  echo "findings are in build-fuzz/findings/ (one log per target beside them)"
  exit 1
fi
