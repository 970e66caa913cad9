#!/usr/bin/env bash
# The score server's systemd unit, as the build configures it for
# installation: `cmake --install` puts it in lib/systemd/system with its
# ExecStart naming the program where it is installed; it passes
# `systemd-analyze verify` (with its ExecStart pointed at the built program,
# which verify requires to exist), and its hardening keeps the service's
# exposure low. Skipped (exit code 77) where the systemd tools are not
# installed.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The two components a host installs, into a scratch root.
STAGE="$E2E_TMP/stage"
for component in score-server score-service; do
  DESTDIR="$STAGE" cmake --install "$E2E_BUILD" --component "$component" >>"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install --component $component: $(cat "$E2E_TMP/install.log")"
done
installed_unit=$(find "$STAGE" -path "*/lib/systemd/system/rotarix-score-server.service")
[ -n "$installed_unit" ] || e2e_fail "no unit installed: $(cd "$STAGE" && find . -type f)"
exec_path=$(sed -n 's/^ExecStart=\([^ ]*\) .*/\1/p' "$installed_unit")
[ -x "$STAGE$exec_path" ] || e2e_fail "the unit starts $exec_path, but the program went elsewhere: $(cd "$STAGE" && find . -type f)"
e2e_log "cmake --install put the unit at ${installed_unit#"$STAGE"}, starting $exec_path"

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIPPED: systemd-analyze is not installed: the unit was not verified"
  exit 77
fi
UNIT="$E2E_BUILD/deploy/rotarix-score-server.service"
[ -f "$UNIT" ] || e2e_fail "the build made no unit at $UNIT"
grep -q "^ExecStart=/.*/rotarix-score-server --db \${ROTARIX_SCORE_SERVER_DATABASE} \$ROTARIX_SCORE_SERVER_OPTIONS$" "$UNIT" ||
  e2e_fail "unexpected ExecStart: $(grep ExecStart "$UNIT")"
for setting in DynamicUser=yes StateDirectory=rotarix-scores ProtectSystem=strict NoNewPrivileges=yes \
  PrivateTmp=yes Restart=on-failure KillSignal=SIGTERM CapabilityBoundingSet=; do
  grep -qx "$setting" "$UNIT" || e2e_fail "the unit lacks $setting"
done

CHECKED="$E2E_TMP/rotarix-score-server.service"
sed "s|^ExecStart=[^ ]*|ExecStart=$E2E_BUILD/rotarix-score-server|" "$UNIT" >"$CHECKED"
systemd-analyze verify --man=no "$CHECKED" >"$E2E_TMP/verify.log" 2>&1
code=$?
cat "$E2E_TMP/verify.log" >&2
[ "$code" -eq 0 ] || e2e_fail "systemd-analyze verify failed ($code)"
# verify only warns about what it ignores, such as unknown settings.
! grep -q "rotarix-score-server.service" "$E2E_TMP/verify.log" || e2e_fail "systemd-analyze verify has complaints"

if systemd-analyze security --offline=true "$CHECKED" >"$E2E_TMP/security.log" 2>&1; then
  exposure=$(grep -o "Overall exposure level for [^:]*: [0-9.]*" "$E2E_TMP/security.log" | awk '{print $NF}')
  e2e_log "exposure level $exposure"
  awk -v level="$exposure" 'BEGIN { exit !(level != "" && level <= 2.0) }' ||
    e2e_fail "the service is exposed more than expected: $(tail -n 3 "$E2E_TMP/security.log")"
fi
e2e_log "done"
