/*
 * Tests ParseServerOptions, which reads the program's arguments into a ServerOptions and returns
 * false with a reason in error when they are wrong. A first argument may name a host command
 * (list, remove, block, unblock, blocked, backup), and its remaining plain words become operands;
 * without one the program serves. Options are checked against the command: those for serving are
 * refused after a command, and the remove filters are refused anywhere else.
 */
#include "server/server_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerOptions, DefaultsMatchTheGamesBuiltInHost) {
  ServerOptions options;
  std::string error;
  // An empty argument list must succeed and leave every default as listed below, so changing a
  // default means changing this test.
  ASSERT_TRUE(ParseServerOptions({}, options, error)) << error;
  EXPECT_EQ(options.listenAddress, "127.0.0.1");
  EXPECT_EQ(options.port, 8480);
  EXPECT_EQ(options.database, "rotarix-scores.db");
  EXPECT_EQ(options.submissionsPerMinute, 10);
  EXPECT_EQ(options.maxConnections, 1024);
  EXPECT_EQ(options.connectionsPerAddress, 32);
  EXPECT_EQ(options.requestTimeoutSeconds, 10);
  EXPECT_EQ(options.idleTimeoutSeconds, 5);
  EXPECT_EQ(options.idleExitSeconds, 0);
  // No proxy is trusted unless one is named.
  EXPECT_TRUE(options.trustedProxies.Empty());
  EXPECT_TRUE(options.importFrom.empty());
  EXPECT_TRUE(options.webRoot.empty());
  EXPECT_FALSE(options.logRequests);
  EXPECT_FALSE(options.showHelp);
}

TEST(ServerOptions, ReadsEveryOption) {
  ServerOptions options;
  std::string error;
  // --help is accepted among other options and only sets showHelp; parsing goes on past it.
  ASSERT_TRUE(ParseServerOptions(
                  {"--listen", "0.0.0.0", "--port", "9000", "--db", "postgresql://rotarix@db/scores",
                   "--submissions-per-minute", "0", "--help", "--max-connections", "200",
                   "--connections-per-address", "0", "--request-timeout", "3", "--idle-timeout", "2",
                   "--idle-exit", "600", "--trusted-proxy", "127.0.0.1", "--trusted-proxy", "10.0.0.0/8",
                   "--import-from", "old.db", "--log-requests", "--web-root", "build-web/play"},
                  options, error))
      << error;
  EXPECT_EQ(options.listenAddress, "0.0.0.0");
  EXPECT_EQ(options.port, 9000);
  EXPECT_EQ(options.database, "postgresql://rotarix@db/scores");
  EXPECT_EQ(options.submissionsPerMinute, 0);
  EXPECT_EQ(options.maxConnections, 200);
  EXPECT_EQ(options.connectionsPerAddress, 0);
  EXPECT_EQ(options.requestTimeoutSeconds, 3);
  EXPECT_EQ(options.idleTimeoutSeconds, 2);
  EXPECT_EQ(options.idleExitSeconds, 600);
  // A proxy may be one address or a network in prefix form. Repeated --trusted-proxy options add
  // up rather than replace each other, and the /8 network covers an address inside it but not one
  // outside it.
  EXPECT_TRUE(options.trustedProxies.Contains("127.0.0.1"));
  EXPECT_TRUE(options.trustedProxies.Contains("10.20.30.40"));
  EXPECT_FALSE(options.trustedProxies.Contains("192.0.2.1"));
  EXPECT_EQ(options.importFrom, "old.db");
  EXPECT_EQ(options.webRoot, "build-web/play");
  EXPECT_TRUE(options.logRequests);
  EXPECT_TRUE(options.showHelp);
}

TEST(ServerOptions, RefusesBadArgumentsWithAReason) {
  // Each case fails for its own reason: a missing value, a port of -1 or 65536 or with trailing
  // characters, an unknown option, or a plain word where no command takes one. Others are a zero
  // where at least one is needed (max-connections, request-timeout), a fraction, a host name given
  // as a proxy, or an idle-exit past its upper bound. Zero is accepted for submissions-per-minute
  // and connections-per-address, as the previous test shows.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},          {"--port", "65536"}, {"--port", "-1"},   {"--port", "80x"}, {"--port", ""},
      {"--db"},            {"--db", ""},        {"--verbose"},      {"8480"},          {"--listen"},
      {"--submissions-per-minute", "many"}, {"--max-connections", "0"}, {"--request-timeout", "0"},
      {"--idle-timeout", "1.5"}, {"--trusted-proxy", "proxy.example.org"}, {"--trusted-proxy"},
      {"--import-from"},   {"--log-requests", "--bogus"}, {"--idle-exit"}, {"--idle-exit", "-5"},
      {"--idle-exit", "10m"},  {"--idle-exit", "604801"}, {"--web-root"}, {"--web-root", ""}};
  for (const auto& arguments : bad) {
    ServerOptions options;
    std::string error;
    EXPECT_FALSE(ParseServerOptions(arguments, options, error)) << arguments.front();
    // A refusal must always come with a message, so the host can be told why.
    EXPECT_FALSE(error.empty()) << arguments.front();
  }
}

TEST(ServerOptions, ALaterOptionWinsOverAnEarlierOne) {
  ServerOptions options;
  std::string error;
  // Repeating a single-value option overwrites the earlier value instead of failing.
  ASSERT_TRUE(ParseServerOptions({"--idle-exit", "600", "--idle-exit", "3"}, options, error)) << error;
  EXPECT_EQ(options.idleExitSeconds, 3);
}

TEST(ServerOptions, ReadsTheHostsCommandsWithTheirArguments) {
  struct Case {
    std::vector<std::string> arguments;
    HostCommand command;
    std::vector<std::string> operands;
  };
  // Options such as --db may sit between or after the operands and are not counted among them, and
  // the command word itself is not an operand either.
  const Case cases[] = {
      {{"list", "--db", "x.db", "taeasy", "tshard"}, HostCommand::List, {"taeasy", "tshard"}},
      {{"remove", "17", "--db", "x.db", "18"}, HostCommand::Remove, {"17", "18"}},
      {{"block", "192.0.2.0/24"}, HostCommand::Block, {"192.0.2.0/24"}},
      {{"unblock", "192.0.2.0/24"}, HostCommand::Unblock, {"192.0.2.0/24"}},
      {{"blocked"}, HostCommand::Blocked, {}},
      {{"backup", "copy.db"}, HostCommand::Backup, {"copy.db"}},
      {{}, HostCommand::Serve, {}},
  };
  for (const Case& c : cases) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseServerOptions(c.arguments, options, error)) << error;
    EXPECT_EQ(options.command, c.command);
    EXPECT_EQ(options.operands, c.operands);
  }
  ServerOptions options;
  std::string error;
  // The three filters of remove are kept as the text given; the date is not converted by the
  // parser.
  ASSERT_TRUE(ParseServerOptions(
      {"remove", "--client", "192.0.2.7", "--since", "2026-01-31", "--game", "taeasy"}, options, error))
      << error;
  EXPECT_EQ(options.client, "192.0.2.7");
  EXPECT_EQ(options.since, "2026-01-31");
  EXPECT_EQ(options.game, "taeasy");
  // --version is accepted without a command, here on the options already used above.
  ASSERT_TRUE(ParseServerOptions({"--version"}, options, error));
  EXPECT_TRUE(options.showVersion);
}

TEST(ServerOptions, EachOptionBelongsToServingOrToItsCommand) {
  // Serving-only options (--port, --log-requests, --import-from, --web-root) are refused after a
  // command. The remove filters (--game, --client, --since) are refused when serving or with list.
  const std::vector<std::vector<std::string>> bad = {
      {"--game", "taeasy"},
      {"--client", "192.0.2.7"},
      {"list", "--client", "192.0.2.7"},
      {"block", "--port", "80"},
      {"list", "--log-requests"},
      {"8480"},
      {"backup", "--import-from", "x.db"},
      {"list", "--since", "2026-01-31"},
      {"backup", "copy.db", "--web-root", "build-web/play"},
  };
  for (const auto& arguments : bad) {
    ServerOptions options;
    std::string error;
    EXPECT_FALSE(ParseServerOptions(arguments, options, error))
        << arguments.front() << " " << arguments.back();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
