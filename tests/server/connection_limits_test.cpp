// What a client can hold of the server: its request head is timed as a
// whole, idle connections close, and the connection limits refuse at once
// rather than queue. The limits are made short or small here; the
// end-to-end test runs the real program with its defaults against many
// slow and idle clients.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "temp_database.h"
#include "test_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string Ask = "GET /highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=5 HTTP/1.1\r\nHost: x\r\n\r\n";

class ConnectionLimitsTest : public ::testing::Test {
 protected:
  void Start(const ServerLimits& limits) {
    TestServerSettings settings;
    settings.limits = limits;
    server = std::make_unique<TestServer>(database.Path(), settings);
  }

  // A kept-alive connection after one answered question, now idle.
  TestConnection Idle(const std::string& from) {
    TestConnection connection(server->Port(), from);
    EXPECT_TRUE(connection.Send(Ask));
    EXPECT_EQ(connection.ReadReply().body, "yes") << from;
    return connection;
  }

  // A connection in the middle of its second request. The half request
  // goes with the first, so once the first is answered the server has
  // surely read the half too.
  TestConnection Busy(const std::string& from) {
    TestConnection connection(server->Port(), from);
    EXPECT_TRUE(connection.Send(Ask + "GET /highscores/rotarix/ HTTP/1.1\r\nHo"));
    EXPECT_EQ(connection.ReadReply().body, "yes") << from;
    return connection;
  }

  TempDatabase database;
  std::unique_ptr<TestServer> server;
};

TEST_F(ConnectionLimitsTest, AWholeRequestHeadMustArriveWithinTheDeadline) {
  ServerLimits limits;
  limits.requestTimeout = 600ms;
  limits.idleTimeout = 10s;
  Start(limits);
  TestConnection slow(server->Port());
  const auto started = Clock::now();
  // One byte every 100 ms: no single wait is long, but the whole head would
  // take seven seconds.
  TestReply reply{-1, "", ""};
  for (std::size_t sent = 0; reply.status == -1 && Clock::now() - started < 10s; ++sent) {
    if (sent < Ask.size()) {
      ASSERT_TRUE(slow.Send(Ask.substr(sent, 1)));
    }
    reply = slow.ReadReply(100ms);
  }
  const auto took = Clock::now() - started;
  EXPECT_EQ(reply.status, 408);
  EXPECT_GE(took, 500ms);
  EXPECT_LT(took, 4s);
  EXPECT_TRUE(slow.ClosedWithin(5s));
}

TEST_F(ConnectionLimitsTest, IdleConnectionsAreClosed) {
  ServerLimits limits;
  limits.idleTimeout = 500ms;
  Start(limits);
  TestConnection keptAlive = Idle("127.0.0.1");
  TestConnection silent(server->Port());
  const auto started = Clock::now();
  EXPECT_TRUE(keptAlive.ClosedWithin(5s));
  EXPECT_TRUE(silent.ClosedWithin(5s)) << "a connection that never sent anything";
  EXPECT_GE(Clock::now() - started, 400ms);
}

TEST_F(ConnectionLimitsTest, ConnectionsFromOneAddressAreLimitedAndTheExcessRefusedAtOnce) {
  ServerLimits limits;
  limits.connectionsPerAddress = 3;
  Start(limits);
  std::vector<TestConnection> held;
  for (int i = 0; i < 3; ++i) held.push_back(Busy("127.0.0.2"));
  TestConnection excess(server->Port(), "127.0.0.2");
  const auto started = Clock::now();
  const TestReply refused = excess.ReadReply(5s);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(HeaderOf(refused, "Retry-After"), "5");
  EXPECT_LT(Clock::now() - started, 3s);
  EXPECT_TRUE(excess.ClosedWithin(3s));
  EXPECT_EQ(Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.3").status, 200) << "another address";
  held.pop_back();  // closes one: its place is free again
  TestReply again{-1, "", ""};
  for (auto until = Clock::now() + 10s; again.status != 200 && Clock::now() < until;)
    again = Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.2");
  EXPECT_EQ(again.status, 200);
}

TEST_F(ConnectionLimitsTest, AtTheTotalLimitTheLongestIdleConnectionMakesRoom) {
  ServerLimits limits;
  limits.maxConnections = 4;
  limits.connectionsPerAddress = 0;
  Start(limits);
  std::vector<TestConnection> idle;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) idle.push_back(Idle(from));
  EXPECT_EQ(Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.9").status, 200);
  EXPECT_TRUE(idle[0].ClosedWithin(3s)) << "the connection idle the longest gave way";
  idle.erase(idle.begin());
  // When every connection has a request under way, nothing gives way.
  std::vector<TestConnection> busy;
  for (int i = 0; i < 4; ++i) busy.push_back(Busy("127.0.1." + std::to_string(i + 1)));
  const TestReply refused = Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.9");
  EXPECT_EQ(refused.status, 503);
  for (TestConnection& connection : busy) {
    ASSERT_TRUE(connection.Send("st: x\r\n\r\n"));
    EXPECT_EQ(connection.ReadReply().status, 200) << "a request under way is finished";
  }
}

}  // namespace
