#include "server/server_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerOptions, DefaultsMatchTheGamesBuiltInHost) {
  ServerOptions options;
  std::string error;
  ASSERT_TRUE(ParseServerOptions({}, options, error)) << error;
  EXPECT_EQ(options.listenAddress, "127.0.0.1");
  EXPECT_EQ(options.port, 8480);
  EXPECT_EQ(options.submissionsPerMinute, 10);
  EXPECT_EQ(options.idleExitSeconds, 0);
  EXPECT_FALSE(options.showHelp);
}

TEST(ServerOptions, ReadsEveryOption) {
  ServerOptions options;
  std::string error;
  ASSERT_TRUE(ParseServerOptions({"--listen", "0.0.0.0", "--port", "9000", "--db", "/tmp/x.db",
                                  "--submissions-per-minute", "0", "--idle-exit", "600", "--help"},
                                 options, error))
      << error;
  EXPECT_EQ(options.listenAddress, "0.0.0.0");
  EXPECT_EQ(options.port, 9000);
  EXPECT_EQ(options.databasePath, "/tmp/x.db");
  EXPECT_EQ(options.submissionsPerMinute, 0);
  EXPECT_EQ(options.idleExitSeconds, 600);
  EXPECT_TRUE(options.showHelp);
}

TEST(ServerOptions, RefusesBadArgumentsWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},          {"--port", "65536"}, {"--port", "-1"},   {"--port", "80x"}, {"--port", ""},
      {"--db"},            {"--db", ""},        {"--verbose"},      {"8480"},          {"--listen"},
      {"--submissions-per-minute", "many"}, {"--idle-exit"}, {"--idle-exit", "-5"},
      {"--idle-exit", "10m"},  {"--idle-exit", "604801"}};
  for (const auto& arguments : bad) {
    ServerOptions options;
    std::string error;
    EXPECT_FALSE(ParseServerOptions(arguments, options, error)) << arguments.front();
    EXPECT_FALSE(error.empty()) << arguments.front();
  }
}

TEST(ServerOptions, ALaterOptionWinsOverAnEarlierOne) {
  ServerOptions options;
  std::string error;
  ASSERT_TRUE(ParseServerOptions({"--idle-exit", "600", "--idle-exit", "3"}, options, error)) << error;
  EXPECT_EQ(options.idleExitSeconds, 3);
}

}  // namespace
