# The score service and the driver page of the scripts (sourced after lib.sh
# and e2e_init). A test build's programs take their host and port from
# ROTARIX_TEST_HOST instead of the build's ScoreServiceHost and
# DriverPageHost, so each script serves them on a port of its own, chosen at
# run time, and runs side by side never collide.

# use_service_port <port>: sets SERVICE_HOST and SERVICE_PORT and exports
# ROTARIX_TEST_HOST for the programs started after it.
use_service_port() {
  grep -q 'TestHostsFromEnvironment = true' "$E2E_BUILD/generated/common/build_settings.h" ||
    e2e_fail "not a test build: configure with -DROTARIX_TEST_HOSTS=ON (scripts/test.sh does)"
  [[ "$1" =~ ^[0-9]+$ ]] || e2e_fail "no port for the score service: '$1'"
  SERVICE_HOST=127.0.0.1
  SERVICE_PORT=$1
  export ROTARIX_TEST_HOST="$SERVICE_HOST:$SERVICE_PORT"
}
