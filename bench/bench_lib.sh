# Shared steps of the benchmark scripts (sourced): process CPU, medians and
# ratios of figures, and gweled, the peer game measured beside ours.

ticks_per_second=$(getconf CLK_TCK)
# CPU time of a process so far (all its threads), in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# cpu_percent <pid> <seconds>: percent of one core used over the next seconds.
cpu_percent() {
  local before after
  before=$(cpu_ticks "$1") || return 1
  sleep "$2"
  after=$(cpu_ticks "$1") || return 1
  awk -v a="$before" -v b="$after" -v s="$2" -v t="$ticks_per_second" 'BEGIN { printf "%.1f", 100 * (b - a) / t / s }'
}
# The median of the numbers on standard input, "-" for none.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# ratio <a> <b>: a / b to two places, "-" when either is missing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else print "-" }'; }

# bench_install_gweled_if_asked <first argument>: true when it is
# --install-gweled, after installing gweled (Debian's package) if it is not
# there; the caller then shifts it away. The test command never installs it.
bench_install_gweled_if_asked() {
  [ "${1:-}" = "--install-gweled" ] || return 1
  [ -x /usr/games/gweled ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends gweled >&2 || exit 1
}

# bench_peer_home <dir>: a home of its own for the peer, with sound going
# nowhere (without a sound card gweled would stop).
bench_peer_home() {
  mkdir -p "$1"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$1/.asoundrc"
}

# bench_private_xvfb <script> [arguments...]: runs the script again under a
# private X server with a black root (the start-up probe needs one) and
# does not come back; returns at once when it runs there already.
bench_private_xvfb() {
  [ -n "${ROTARIX_BENCH_XVFB:-}" ] && return 0
  exec env ROTARIX_BENCH_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24 -br -nolisten tcp' bash "$@"
}

# bench_game_places: after game_common.sh, the buttons and points the
# scripts click and look at.
bench_game_places() {
  read -ra START <<<"$(centre BUTTON_START_GAME)"
  read -ra TIME_ATTACK <<<"$(centre BUTTON_TIME_ATTACK)"
  read -ra SPIN_CLOCKWISE <<<"$(centre BUTTON_SPIN_CLOCKWISE)"
  read -ra SPIN_COUNTER_CLOCKWISE <<<"$(centre BUTTON_SPIN_COUNTER_CLOCKWISE)"
  read -ra OVER_BOARD <<<"$(centre AREA_BOARD)"
  # shellcheck disable=SC2207  # the points split into their five words
  PLAYING_POINTS=($(piece_point PIECE_BOARD_BACKDROP 2 2) $(piece_point PIECE_LOWER_LEFT_PANEL 4 160))
}

# bench_spin_for <seconds>: keeps the game's board turning (and falling): a
# spin takes 90 frames, and a click on the other spin button every 1.4 s
# starts the next.
bench_spin_for() {
  local until=$((SECONDS + $1)) clockwise=1
  while [ "$SECONDS" -lt "$until" ]; do
    if [ "$clockwise" = 1 ]; then
      e2e_click "$GAME_WID" "${SPIN_CLOCKWISE[@]}" 0.1 >/dev/null 2>&1
    else
      e2e_click "$GAME_WID" "${SPIN_COUNTER_CLOCKWISE[@]}" 0.1 >/dev/null 2>&1
    fi
    clockwise=$((1 - clockwise))
    sleep 1
  done
}
