# A throwaway PostgreSQL cluster for one test script: made with initdb in a
# temporary folder, run by pg_ctl as a user other than root (PostgreSQL
# refuses to run as root), reached through a Unix socket in that folder, so
# it needs no port and meets no other cluster. Source after lib.sh.
#
#   pg_cluster_start     starts it (exits 77, "skipped", when PostgreSQL is
#                        not installed); stop it with pg_cluster_stop from
#                        the script's EXIT trap
#   pg_database <name>   makes a database and prints its URL
PG_DIR=""
PG_RUN=()

pg_cluster_start() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "SKIPPED: PostgreSQL is not installed (Debian package postgresql): the PostgreSQL store was not tested"
    exit 77
  fi
  PG_BIN=$bin
  PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/rotarix-pg.XXXXXX") || e2e_fail "no folder for the cluster"
  if [ "$(id -u)" -eq 0 ]; then
    local user=postgres
    id -u "$user" >/dev/null 2>&1 || user=nobody
    chown "$user" "$PG_DIR"
    PG_RUN=(runuser -u "$user" --)
  fi
  "${PG_RUN[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U rotarix --auth=trust --no-sync -E UTF8 \
    >"$PG_DIR/initdb.log" 2>&1 || e2e_fail "initdb failed: $(tail -n 5 "$PG_DIR/initdb.log")"
  # Durability is not what these tests look at: fsync off keeps them quick.
  "${PG_RUN[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
    -o "-k $PG_DIR -c listen_addresses='' -c fsync=off -c full_page_writes=off" start >/dev/null ||
    e2e_fail "the cluster did not start: $(tail -n 5 "$PG_DIR/server.log")"
  e2e_log "PostgreSQL cluster running in $PG_DIR"
}

pg_cluster_stop() {
  [ -n "$PG_DIR" ] || return 0
  if [ -f "$PG_DIR/data/postmaster.pid" ]; then
    local pid
    pid=$(head -n 1 "$PG_DIR/data/postmaster.pid")
    "${PG_RUN[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w -t 20 stop >/dev/null 2>&1 ||
      kill -9 "$pid" 2>/dev/null
  fi
  [ -n "${E2E_SHOTS:-}" ] && cp "$PG_DIR/server.log" "$E2E_SHOTS/postgresql.log" 2>/dev/null
  rm -rf "$PG_DIR"
  PG_DIR=""
}

pg_database() {
  "${PG_RUN[@]}" "$PG_BIN/createdb" -h "$PG_DIR" -U rotarix "$1" || e2e_fail "cannot make database $1"
  echo "postgresql:///$1?host=$PG_DIR&user=rotarix"
}
