#!/usr/bin/env bash
# What the real game costs the machine, side by side with any peer game
# installed: whole-process CPU (percent of one core) on the main menu, on an
# idle playing screen (time attack, balls settled, the clock ticking) and
# while the board spins, and the start-up time from exec to the first frame
# shown. Figures to compare, not a pass/fail test; everything runs under a
# private Xvfb with the software renderer, as on a computer without a
# graphics driver.
#
#   bench/cpu_usage.sh [--install-gweled] <build-dir> [<other build-dir>...]
#
# Several builds (say one of the current code and one of an older) are
# measured in the same run, one after the other, their start-ups taking
# turns; the ratios are to the first build. CPU_SECONDS (10) sets the seconds
# per screen, STARTUP_RUNS (5) the start-ups per program.
#
# The first build needs the first_frame and e2e_layout targets built.
#
# Peers: gweled (Debian package gweled), measured idle after its start, when
# installed (--install-gweled installs it first). Use release builds (the test build's sanitizers cost several
# times the CPU). The machine's load is printed alongside: on a busy machine
# every figure grows.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
bench_install_gweled_if_asked "${1:-}" && shift
[ $# -ge 1 ] || { echo "usage: $0 [--install-gweled] <build-dir> [<other build-dir>...]" >&2; exit 1; }
builds=()
for dir in "$@"; do
  builds+=("$(cd "$dir" && pwd)") || exit 1
done
seconds=${CPU_SECONDS:-10}
runs=${STARTUP_RUNS:-5}
[ "$seconds" -ge 2 ] && [ "$seconds" -le 120 ] || { echo "CPU_SECONDS: 2 to 120" >&2; exit 1; }
[ "$runs" -ge 1 ] && [ "$runs" -le 50 ] || { echo "STARTUP_RUNS: 1 to 50" >&2; exit 1; }
probe="${builds[0]}/bench/first_frame"
[ -x "$probe" ] || { echo "no $probe: build the first_frame target" >&2; exit 1; }
[ -x "${builds[0]}/tests/e2e_layout" ] || { echo "no ${builds[0]}/tests/e2e_layout: build that target" >&2; exit 1; }

bench_private_xvfb "$0" "${builds[@]}"

source "$here/../tests/e2e/lib.sh"
e2e_init "${builds[0]}" "$here/.."
source "$here/../tests/e2e/game_common.sh"
bench_game_places
# The peers get a home of their own, with sound going nowhere (without a
# sound card gweled would stop).
peer_home="$E2E_TMP/home"
bench_peer_home "$peer_home"
peer_games=()
for peer in /usr/games/gweled; do
  [ -x "$peer" ] && peer_games+=("$peer")
done


declare -A figure

# ---- start-up: exec to the first frame shown, the builds and peers taking turns
declare -A install startup
for build in "${builds[@]}"; do
  E2E_INSTALL_TREE=$build game_install
  install[$build]=$GAME_INSTALL
done
for (( run = 0; run < runs; run++ )); do
  for build in "${builds[@]}"; do
    startup[$build]+=" $(cd "$E2E_TMP" && SDL_AUDIODRIVER=dummy "$probe" --timeout 60 "${install[$build]}/game" 2>/dev/null)"
  done
  for peer in "${peer_games[@]}"; do
    startup[$peer]+=" $(HOME="$peer_home" "$probe" --timeout 60 "$peer" 2>/dev/null)"
  done
done
for program in "${builds[@]}" "${peer_games[@]}"; do
  figure[$program,startup]=$(tr ' ' '\n' <<<"${startup[$program]}" | grep . | median)
done

# ---- the game's screens, one build after the other
measure_screens() {
  local build=$1 spinner
  GAME_INSTALL=${install[$build]}
  GAME_GFX=$GAME_INSTALL/gfx
  game_start
  wait_shows 60 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"
  e2e_move "$GAME_WID" 20 20
  sleep 1
  figure[$build,menu]=$(cpu_percent "$GAME_PID" "$seconds")

  e2e_click "$GAME_WID" "${START[@]}" || e2e_fail "cannot click START"
  e2e_move "$GAME_WID" 20 20
  wait_shows 30 mode_select "${MODE_SELECT_POINTS[@]}" || e2e_fail "no mode select"
  e2e_click "$GAME_WID" "${TIME_ATTACK[@]}" || e2e_fail "cannot click TIME ATTACK"
  e2e_move "$GAME_WID" "${OVER_BOARD[@]}"
  wait_shows 30 playing "${PLAYING_POINTS[@]}" || e2e_fail "no playing screen"
  e2e_wait_for 60 board_still || e2e_fail "the board never settled"
  figure[$build,idle]=$(cpu_percent "$GAME_PID" "$seconds")

  bench_spin_for $((seconds + 1)) &
  spinner=$!
  sleep 0.5
  figure[$build,spinning]=$(cpu_percent "$GAME_PID" "$seconds")
  wait "$spinner"
  e2e_key "$GAME_WID" Escape
  e2e_wait_exit "$GAME_PID" 30
}
for build in "${builds[@]}"; do
  measure_screens "$build"
done

# ---- peers, idle after their start
for peer in "${peer_games[@]}"; do
  (cd "$E2E_TMP" && exec env HOME="$peer_home" "$peer" >"$E2E_TMP/$(basename "$peer").log" 2>&1) &
  peer_pid=$!
  E2E_PIDS+=("$peer_pid")
  e2e_wait_window "$peer_pid" 60 >/dev/null || e2e_fail "$peer opened no window"
  sleep 3
  figure[$peer,idle]=$(cpu_percent "$peer_pid" "$seconds")
  kill "$peer_pid" 2>/dev/null
  e2e_wait_gone "$peer_pid" 10
done

# ---- report
echo "Rotarix, $seconds s per screen, start-up median of $runs runs"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "renderer: software (Mesa llvmpipe under Xvfb)"
first=${builds[0]}
header=$(printf '%-26s' "")
for build in "${builds[@]}"; do header+=$(printf ' %14s' "$(basename "$build")"); done
echo "$header"
row() {  # row <label> <key> <unit>
  local line build
  line=$(printf '%-26s' "$1")
  for build in "${builds[@]}"; do line+=$(printf ' %12s%-2s' "${figure[$build,$2]}" "$3"); done
  echo "$line"
}
row "main menu CPU" menu "%"
row "idle playing screen CPU" idle "%"
row "spinning board CPU" spinning "%"
row "exec to first frame" startup "ms"
for build in "${builds[@]:1}"; do
  echo "$(basename "$first") / $(basename "$build")"
  for key in menu idle spinning startup; do
    printf '  %-24s %12s\n' "$key" "$(ratio "${figure[$first,$key]}" "${figure[$build,$key]}")"
  done
done
for peer in "${peer_games[@]}"; do
  name=$(basename "$peer")
  printf '%-26s %12s%%\n' "$name idle CPU" "${figure[$peer,idle]}"
  printf '%-26s %12sms\n' "$name exec to first frame" "${figure[$peer,startup]}"
  for build in "${builds[@]}"; do
    echo "$(basename "$build") / $name"
    for key in menu idle spinning; do
      printf '  %-24s %12s\n' "$key CPU / idle" "$(ratio "${figure[$build,$key]}" "${figure[$peer,idle]}")"
    done
    printf '  %-24s %12s\n' "exec to first frame" "$(ratio "${figure[$build,startup]}" "${figure[$peer,startup]}")"
  done
done
[ ${#peer_games[@]} -gt 0 ] || echo "no peer game installed (--install-gweled installs gweled)"
