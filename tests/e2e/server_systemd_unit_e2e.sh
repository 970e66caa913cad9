#!/usr/bin/env bash
# The score server's systemd unit, as the build configures it for
# installation: `cmake --install` puts it in lib/systemd/system with its
# ExecStart naming the program where it is installed; it passes
# `systemd-analyze verify` (with its ExecStart pointed at the built program,
# which verify requires to exist), and its hardening keeps the service's
# exposure low. The unit is Type=notify: the program, started as systemd
# starts it (NOTIFY_SOCKET naming a datagram socket, here the test's own),
# says READY=1 once it answers, and STOPPING=1 on SIGTERM, and logs its
# start and its stop. Skipped (exit code 77) where the systemd tools are not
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

# Readiness, as systemd sees it: a datagram socket in NOTIFY_SOCKET.
NOTIFY="$E2E_TMP/notify.sock"
python3 - "$NOTIFY" >"$E2E_TMP/notified.txt" 2>&1 <<'PY' &
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
s.bind(sys.argv[1])
s.settimeout(60)
for _ in range(2):
    print(s.recv(4096).decode().replace("\n", " "), flush=True)
PY
LISTENER=$!
E2E_PIDS+=("$LISTENER")
e2e_wait_for 30 test -S "$NOTIFY" || e2e_fail "no notify socket"
port=$(e2e_free_port)
NOTIFY_SOCKET="$NOTIFY" "$E2E_BUILD/rotarix-score-server" --port "$port" --db "$E2E_TMP/notify.db" \
  >"$E2E_TMP/notify-server.log" 2>&1 &
SERVER_PID=$!
E2E_PIDS+=("$SERVER_PID")
e2e_wait_for 30 grep -q "READY=1" "$E2E_TMP/notified.txt" || e2e_fail "no READY=1: $(cat "$E2E_TMP/notify-server.log")"
# Ready means answering: asked at once, it answers.
[ "$(curl -s --max-time 5 "http://127.0.0.1:$port/healthz")" = ok ] || e2e_fail "READY=1 came before the server answered"
grep -qx "READY=1 STATUS=listening on 127.0.0.1:$port" "$E2E_TMP/notified.txt" ||
  e2e_fail "the readiness said: $(cat "$E2E_TMP/notified.txt")"
kill -TERM "$SERVER_PID"
e2e_wait_for 30 grep -q "STOPPING=1" "$E2E_TMP/notified.txt" || e2e_fail "no STOPPING=1 on SIGTERM"
e2e_wait_gone "$SERVER_PID" 15 || e2e_fail "the server did not end on SIGTERM"
grep -qx "STOPPING=1 STATUS=stopping on SIGTERM" "$E2E_TMP/notified.txt" ||
  e2e_fail "the stop said: $(cat "$E2E_TMP/notified.txt")"
version=$("$E2E_BUILD/rotarix-score-server" --version)
[[ "$version" =~ ^rotarix-score-server\ [0-9]+\.[0-9]+ ]] || e2e_fail "--version said: $version"
for line in "^${version} started: serving $E2E_TMP/notify.db (tables of layout version [0-9]*) on 127.0.0.1:$port$" \
  "^stopping on SIGTERM$" "^stopped$"; do
  grep -q "$line" "$E2E_TMP/notify-server.log" || e2e_fail "no log line $line: $(cat "$E2E_TMP/notify-server.log")"
done
e2e_log "readiness and stop told to systemd; start and stop logged"

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIPPED: systemd-analyze is not installed: the unit was not verified"
  exit 77
fi
UNIT="$E2E_BUILD/deploy/rotarix-score-server.service"
[ -f "$UNIT" ] || e2e_fail "the build made no unit at $UNIT"
grep -q "^ExecStart=/.*/rotarix-score-server --db \${ROTARIX_SCORE_SERVER_DATABASE} \$ROTARIX_SCORE_SERVER_OPTIONS$" "$UNIT" ||
  e2e_fail "unexpected ExecStart: $(grep ExecStart "$UNIT")"
for setting in Type=notify DynamicUser=yes StateDirectory=rotarix-scores ProtectSystem=strict NoNewPrivileges=yes \
  PrivateTmp=yes Restart=on-failure KillSignal=SIGTERM CapabilityBoundingSet= \
  LoadCredential=pgpass:/etc/rotarix-score-server/pgpass; do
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
