/*
 * Picks each service's host: ROTARIX_TEST_HOST when the build allows it and it is set and
 * non-empty, otherwise the built-in setting.
 */
#include "common/service_hosts.h"

#include <cstdlib>

#include "common/build_settings.h"

namespace {

const char* TestOverride() {
  if (!TestHostsFromEnvironment) return nullptr;
  const char* host = std::getenv("ROTARIX_TEST_HOST");
  return host && host[0] != '\0' ? host : nullptr;
}

}  // namespace

const char* ScoreServiceHostInUse() {
  const char* host = TestOverride();
  return host ? host : ScoreServiceHost;
}

const char* DriverPageHostInUse() {
  const char* host = TestOverride();
  return host ? host : DriverPageHost;
}
