#!/usr/bin/env bash
# The kit's two ways of making frames side by side, as a player on a
# computer without a graphics driver gets them (Mesa's llvmpipe under Xvfb):
#   - CPU per frame of the game's own frames, recorded from the real game
#     (menu with the pointer moving over its buttons, the zoom-out, the
#     playing screen at rest and with the pointer moving, the spinning
#     board) and replayed through the kit with OpenGL and with pixman,
#     windowed and full screen at 1280x1024 and 1920x1080, beside
#     frame_bench's made-up frames (everything moving among them);
#   - exec to first picture, peak memory then, shared libraries loaded and
#     whether libLLVM is among them, for the game on both ways, windowed and
#     full screen, and for gweled, taking turns (median of STARTUP_RUNS, 7);
#   - whole-process CPU on the idle main menu on both ways (CPU_SECONDS, 10).
# With a second build (of the code before, say), its OpenGL figures are
# measured in the same run: made-up frames, start-up and the idle menu.
# Figures to compare, not a pass/fail test.
#
#   bench/back_ends.sh [--install-gweled] <build-dir> [<other build-dir>]
#
# The builds need their game, first_frame, frame_bench and e2e_layout
# targets; use release builds (the test build's sanitizers cost several
# times the CPU). --install-gweled installs gweled (Debian's package) first.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
bench_install_gweled_if_asked "${1:-}" && shift
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 [--install-gweled] <build-dir> [<other build-dir>]" >&2; exit 1; }
build=$(cd "$1" && pwd) || exit 1
other=""
[ $# -eq 2 ] && { other=$(cd "$2" && pwd) || exit 1; }
seconds=${CPU_SECONDS:-10}
runs=${STARTUP_RUNS:-7}
for target in game bench/first_frame bench/frame_bench tests/e2e_layout; do
  [ -x "$build/$target" ] || { echo "no $build/$target: build that target" >&2; exit 1; }
done

bench_private_xvfb "$0" "$build" ${other:+"$other"}

source "$here/../tests/e2e/lib.sh"
e2e_init "$build" "$here/.."
source "$here/../tests/e2e/game_common.sh"
bench_game_places
peer_home="$E2E_TMP/home"
bench_peer_home "$peer_home"
gweled=/usr/games/gweled
[ -x "$gweled" ] || gweled=""
now_ms() { date +%s%3N; }

# ---- the game's own frames, recorded --------------------------------------
recording="$E2E_TMP/frames.rec"
game_install
export ROTARIX_RECORD_FRAMES=$recording
game_start
unset ROTARIX_RECORD_FRAMES
wait_shows 60 main_menu "${MENU_POINTS[@]}" || e2e_fail "no main menu"
declare -A from until
# The pointer over the menu's four buttons, up and down.
from[menu]=$(now_ms)
for (( i = 0; i < 40; i++ )); do
  e2e_move "$GAME_WID" "${START[0]}" $(( START[1] + 32 * (i % 8 < 4 ? i % 4 : 3 - i % 4) )) >/dev/null 2>&1
  sleep 0.1
done
until[menu]=$(now_ms)
zoom_from=$(now_ms)
e2e_click "$GAME_WID" "${START[@]}" || e2e_fail "cannot click START"
wait_shows 30 mode_select "${MODE_SELECT_POINTS[@]}" || e2e_fail "no mode select"
e2e_click "$GAME_WID" "${TIME_ATTACK[@]}" || e2e_fail "cannot click TIME ATTACK"
e2e_move "$GAME_WID" 20 20
wait_shows 30 playing "${PLAYING_POINTS[@]}" || e2e_fail "no playing screen"
e2e_wait_for 60 board_still || e2e_fail "the board never settled"
from[still]=$(now_ms)
sleep 4
until[still]=$(now_ms)
from[pointer]=$(now_ms)
for (( i = 0; i < 60; i++ )); do
  e2e_move "$GAME_WID" $(( OVER_BOARD[0] - 150 + 5 * (i % 30 < 15 ? i % 15 : 14 - i % 15) * 4 )) \
    $(( OVER_BOARD[1] - 60 + 3 * (i % 20) )) >/dev/null 2>&1
  sleep 0.07
done
until[pointer]=$(now_ms)
from[spinning]=$(now_ms)
bench_spin_for 5
until[spinning]=$(now_ms)
e2e_key "$GAME_WID" Escape
e2e_wait_exit "$GAME_PID" 30

# Frames of a stretch of time: "first:last" of the flips between two times.
frames_between() {
  awk -v from="$1" -v until="$2" '$1 == "flip" { if ($2 >= from && $2 <= until) { if (first == "") first = n; last = n } n++ }
    END { if (first != "" && last > first) print first ":" last }' "$recording"
}
# The zoom-out: from the frame that grabs the screen after the click to the
# last before the next screen's pictures load.
zoom_out_frames() {
  awk -v from="$1" '$1 == "grab" && after && !started { started = 1; first = n }
    $1 == "load" && started && n > first { ended = 1 }
    $1 == "flip" { if (started && !ended) last = n; if ($2 >= from) after = 1; n++ }
    END { if (started && last > first) print first ":" last }' "$recording"
}
scenes=()
for name in menu still pointer spinning; do
  range=$(frames_between "${from[$name]}" "${until[$name]}")
  [ -n "$range" ] && scenes+=(--scene "$name:$range")
done
range=$(zoom_out_frames "$zoom_from")
[ -n "$range" ] && scenes+=(--scene "zoom-out:$range")
e2e_log "recorded $(grep -c '^flip' "$recording") frames; scenes ${scenes[*]}"

# ---- CPU per frame ----------------------------------------------------------
declare -A cpu
# run_frame_bench <key> <screen> <build> <way> [frame_bench options...]
run_frame_bench() {
  local key=$1 screen=$2 from_build=$3 way=$4 json="$E2E_TMP/bench-$1.json"
  shift 4
  ROTARIX_FRAMES=$way xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" \
    "$from_build/bench/frame_bench" "$@" --benchmark_format=json --benchmark_out="$json" >/dev/null 2>&1
  [ -s "$json" ] || { e2e_log "frame_bench $key gave no figures"; return; }
  while read -r name value; do
    cpu[$key,$name]=$value
  done < <(python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    print(b["name"].split("/min_time")[0], "%.3g" % b["cpu_time"])' "$json")
}
for way in pixman opengl; do
  run_frame_bench "$way,window" 1280x1024 "$build" "$way" --replay "$recording" "${scenes[@]}"
  run_frame_bench "$way,1280" 1280x1024 "$build" "$way" --full-screen --replay "$recording" "${scenes[@]}"
  run_frame_bench "$way,1920" 1920x1080 "$build" "$way" --full-screen --replay "$recording" "${scenes[@]}"
done
[ -n "$other" ] && run_frame_bench "before,window" 1280x1024 "$other" opengl

# ---- start-up, memory, libraries ---------------------------------------------
declare -A install startup peak libraries llvm
game_install
install[window]=$GAME_INSTALL
game_install
e2e_write_prefs "$GAME_INSTALL/prefs" 0 0
install[full]=$GAME_INSTALL
if [ -n "$other" ]; then
  E2E_INSTALL_TREE=$other game_install
  install[before]=$GAME_INSTALL
fi
# probe <key> <command...>: one start, its figures added to the key's.
probe() {
  local key=$1 figures
  shift
  figures=$(cd "$E2E_TMP" && "$build/bench/first_frame" --timeout 60 --details "$@" 2>/dev/null) || return
  read -r ms kb libs has_llvm <<<"$figures"
  startup[$key]+=" $ms"
  peak[$key]+=" $kb"
  libraries[$key]=$libs
  llvm[$key]=$has_llvm
}
for (( run = 0; run < runs; run++ )); do
  probe pixman,window env ROTARIX_FRAMES= "${install[window]}/game"
  probe opengl,window env ROTARIX_FRAMES=opengl "${install[window]}/game"
  probe pixman,full env ROTARIX_FRAMES= "${install[full]}/game"
  probe opengl,full env ROTARIX_FRAMES=opengl "${install[full]}/game"
  [ -n "$other" ] && probe before,window "${install[before]}/game"
  [ -n "$gweled" ] && probe gweled env HOME="$peer_home" "$gweled"
done
figure() { tr ' ' '\n' <<<"${1:-}" | grep . | median; }

# ---- idle main menu ------------------------------------------------------------
declare -A idle
# menu_cpu <key> <install> <way>
menu_cpu() {
  GAME_INSTALL=$2
  GAME_GFX=$GAME_INSTALL/gfx
  ROTARIX_FRAMES=$3 game_start
  wait_shows 60 main_menu "${MENU_POINTS[@]}" || { e2e_log "no main menu"; return; }
  e2e_move "$GAME_WID" 20 20
  sleep 1
  idle[$1]=$(cpu_percent "$GAME_PID" "$seconds")
  e2e_key "$GAME_WID" Escape
  e2e_wait_exit "$GAME_PID" 30
}
menu_cpu pixman "${install[window]}" ""
menu_cpu opengl "${install[window]}" opengl
[ -n "$other" ] && menu_cpu before "${install[before]}" ""

# ---- report ----------------------------------------------------------------------
echo "Rotarix's frames on both ways, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "renderer: software (Mesa llvmpipe under Xvfb); CPU per frame in ms (process time)"
columns=("pixman,window" "opengl,window" "pixman,1280" "opengl,1280" "pixman,1920" "opengl,1920")
[ -n "$other" ] && columns+=("before,window")
printf '%-22s' "frame"
printf ' %14s' "${columns[@]}"
echo
for name in Replay/menu Replay/still Replay/pointer Replay/spinning Replay/zoom-out UnchangedFrame \
  PacingAndEventsOnly PointerMovingFrame SpinningBoardFrame TypicalFrame EmptyFrame GrabScreen; do
  printf '%-22s' "$name"
  for column in "${columns[@]}"; do printf ' %14s' "${cpu[$column,$name]:--}"; done
  echo
done
echo
echo "exec to first picture (median of $runs), peak memory then, shared libraries, libLLVM loaded"
keys=(pixman,window opengl,window pixman,full opengl,full)
[ -n "$other" ] && keys+=(before,window)
[ -n "$gweled" ] && keys+=(gweled)
for key in "${keys[@]}"; do
  printf '%-16s %8s ms %8s kB %4s libraries  libLLVM %s\n' "$key" "$(figure "${startup[$key]:-}")" \
    "$(figure "${peak[$key]:-}")" "${libraries[$key]:--}" "${llvm[$key]:--}"
done
if [ -n "$gweled" ]; then
  g_ms=$(figure "${startup[gweled]}")
  g_kb=$(figure "${peak[gweled]}")
  for key in pixman,window pixman,full opengl,window opengl,full; do
    printf '%-16s start-up / gweled %s, peak memory / gweled %s\n' "$key" \
      "$(ratio "$(figure "${startup[$key]:-}")" "$g_ms")" "$(ratio "$(figure "${peak[$key]:-}")" "$g_kb")"
  done
else
  echo "no gweled (--install-gweled installs it)"
fi
echo
echo "idle main menu, whole process, $seconds s: pixman ${idle[pixman]:--} %, opengl ${idle[opengl]:--} %" \
  "${other:+, before ${idle[before]:--} %}"
