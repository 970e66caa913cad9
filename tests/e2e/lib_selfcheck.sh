# Checks the end-to-end helpers themselves against small X programs, so a
# broken helper shows up here rather than as a puzzling game failure. Run by
# hand: bash tests/e2e/lib_selfcheck.sh <build-dir> <source-dir>
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

failures=0
check() {
  local what=$1
  shift
  if "$@"; then e2e_log "ok: $what"; else e2e_log "NOT OK: $what"; failures=$((failures + 1)); fi
}
check_not() {
  local what=$1
  shift
  if "$@"; then e2e_log "NOT OK: $what"; failures=$((failures + 1)); else e2e_log "ok: $what"; fi
}

# prefs bytes: little-endian, two's complement, exactly 8 bytes.
e2e_write_prefs "$E2E_TMP/prefs" 1 -2
check "prefs bytes" [ "$(od -An -tx1 "$E2E_TMP/prefs" | tr -d ' \n')" = 01000000feffffff ]
check "prefs read back" [ "$(e2e_read_prefs "$E2E_TMP/prefs")" = "1 -2" ]
printf '\x01\x00\x00\x00' >"$E2E_TMP/short"
check_not "short prefs reported" e2e_read_prefs "$E2E_TMP/short" >/dev/null

# A TGA stored bottom up (descriptor 0): its first stored row is the
# picture's bottom row, blue; the top row is red. Read upright, (0, 0) is red.
printf '\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x02\x00\x18\x00%b' \
  '\xff\x00\x00\xff\x00\x00\x00\x00\xff\x00\x00\xff' >"$E2E_TMP/bottom_up.tga"
check "bottom-up TGA read upright" [ "$(e2e_pixel "$E2E_TMP/bottom_up.tga" 0 0)" = "255 0 0" ]
check "its bottom row" [ "$(e2e_pixel "$E2E_TMP/bottom_up.tga" 1 1)" = "0 0 255" ]

install=$(e2e_make_install_dir)
check "install dir outside the build" [ "${install#"$E2E_BUILD"}" = "$install" ]

# Exit codes and the bounded wait.
e2e_start sh -c 'exit 3'
check "exit code read" e2e_expect_exit "$E2E_PID" 3 10
e2e_start sleep 60
sleeper=$E2E_PID
check_not "a hung program is killed after the timeout" e2e_wait_exit "$sleeper" 1
check_not "and is gone" e2e_running "$sleeper"

# A window: found by pid, shot, its pixels read, clicked and typed at.
e2e_start xlogo -geometry 640x480+0+0 -bg white -fg black
logo=$E2E_PID
# xlogo does not name its pid on its window; SDL windows do (e2e_wait_window).
wid=$(e2e_wait_window_name "^xlogo$" 20)
check "window found" [ -n "$wid" ]
if [ -n "$wid" ]; then
  # Mapped is not yet drawn: wait for the white background before the checks.
  logo_drawn() { e2e_color_near "$(e2e_pixel "$(e2e_screenshot logo "$wid")" 2 2)" "255 255 255"; }
  e2e_within 20 logo_drawn
  shot=$(e2e_screenshot logo "$wid")
  check "screenshot taken" [ -s "$shot" ]
  check "white corner" e2e_expect_pixel "$shot" 2 2 "255 255 255"
  check "black stroke" e2e_expect_pixel "$shot" 170 20 "0 0 0"
  check_not "not black there" e2e_color_near "$(e2e_pixel "$shot" 2 2)" "0 0 0"
  check "logical point maps to the window" [ "$(e2e_window_point "$wid" 100 50)" = "100 50" ]
  check "scaled logical point" [ "$(E2E_LOGICAL_W=320 E2E_LOGICAL_H=240 e2e_window_point "$wid" 100 50)" = "200 100" ]
  check "click" e2e_click "$wid" 320 240
  check "key" e2e_key "$wid" a
  root=$(e2e_screenshot root)
  check "root screenshot" [ -s "$root" ]
fi
# xlogo ends when its window is asked to close.
check "close request sent" e2e_close_window "$wid"
check "closed window program ends" e2e_expect_exit "$logo" 0 10

[ "$failures" -eq 0 ] || e2e_fail "$failures helper checks failed"
e2e_log "all helper checks passed"
