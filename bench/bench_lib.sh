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

# bench_install_gweled: installs gweled (Debian's package), for scripts run
# with --install-gweled; the test command never installs it.
bench_install_gweled() {
  [ -x /usr/games/gweled ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends gweled >&2
}

# bench_peer_home <dir>: a home of its own for the peer, with sound going
# nowhere (without a sound card gweled would stop).
bench_peer_home() {
  mkdir -p "$1"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$1/.asoundrc"
}
