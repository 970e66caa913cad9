// The hosts the programs talk to: the build's, or in a test build the one
// end-to-end tests hand in through ROTARIX_TEST_HOST.
#include "common/service_hosts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/build_settings.h"
#include "tests/common/scoped_variable.h"

namespace {

TEST(ServiceHosts, TheTestHostReplacesBothHostsOnlyInATestBuild) {
  struct Case {
    std::optional<std::string> variable;
    std::string testBuildHost;  // what a test build uses; other builds keep the defaults
  };
  const Case cases[] = {
      {std::nullopt, "127.0.0.1:8480"},
      {"", "127.0.0.1:8480"},
      {"127.0.0.1:39157", "127.0.0.1:39157"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable.value_or("(unset)"));
    ScopedVariable host("ROTARIX_TEST_HOST", c.variable);
    const std::string expected = TestHostsFromEnvironment ? c.testBuildHost : "127.0.0.1:8480";
    EXPECT_EQ(ScoreServiceHostInUse(), expected);
    EXPECT_EQ(DriverPageHostInUse(), expected);
  }
}

// scripts/test.sh configures the tests' build as a test build; the
// end-to-end scripts that serve the scores rely on it.
TEST(ServiceHosts, TheTestCommandBuildsATestBuildWithTheDefaultHosts) {
  EXPECT_TRUE(TestHostsFromEnvironment);
  EXPECT_STREQ(ScoreServiceHost, "127.0.0.1:8480");
  EXPECT_STREQ(DriverPageHost, "127.0.0.1:8480");
}

}  // namespace
