// What a client can hold of the server: its request head is timed as a
// whole, idle connections close, the connection limits refuse at once
// rather than queue, and at the total limit the connections not being
// answered make room in a fixed order. The limits are made short or small
// here; the end-to-end tests run the real program with its defaults
// against many slow, idle and flooding clients.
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

  // Waits for a condition that the server brings about on its own thread.
  template <typename Condition>
  static bool Eventually(Condition condition) {
    for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(5ms))
      if (condition()) return true;
    return condition();
  }

  TempDatabase database;
  std::unique_ptr<TestServer> server;
};

// The reply of a connection refused over a limit: 503 at once, with when
// to try again.
void ExpectBusy(TestConnection& connection) {
  const TestReply refused = connection.ReadReply(5s);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(HeaderOf(refused, "Retry-After"), "5");
  EXPECT_EQ(refused.body, "the server is busy; please try it again\n");
}

// A submission as the game sends it, kept alive.
std::string SubmissionOf(int result) {
  return "GET /highscores/rotarix/scoresubmitter.php?name=ANN&score=" + std::to_string(result) +
         "&computer=M&gamename=tseasy HTTP/1.1\r\nHost: x\r\n\r\n";
}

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
  ExpectBusy(excess);
  EXPECT_LT(Clock::now() - started, 3s);
  EXPECT_TRUE(excess.ClosedWithin(3s));
  EXPECT_EQ(Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.3").status, 200) << "another address";
  held.pop_back();  // closes one: its place is free again
  TestReply again{-1, "", ""};
  for (auto until = Clock::now() + 10s; again.status != 200 && Clock::now() < until;)
    again = Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.2");
  EXPECT_EQ(again.status, 200);
}

TEST_F(ConnectionLimitsTest, OverTheLimitOfAnAddressItsConnectionsKeepTheirPlaces) {
  // Behind one address (a school, a carrier's NAT) more clients than the
  // limit: the admitted ones, idle between their requests, are never closed
  // for the others, and each of the others reads a whole 503 and a clean
  // end of the connection, though it sent its request at once. They come
  // in a burst, so that many of their requests are in before the server
  // turns them away: a server that closed them at once, with the request
  // unread, would reset them.
  ServerLimits limits;
  limits.connectionsPerAddress = 3;
  Start(limits);
  std::vector<TestConnection> admitted;
  for (int i = 0; i < 3; ++i) admitted.push_back(Idle("127.0.0.2"));
  std::vector<TestConnection> excess;
  for (int i = 0; i < 50; ++i) {
    excess.emplace_back(server->Port(), "127.0.0.2");
    ASSERT_TRUE(excess.back().Send(Ask));
  }
  for (std::size_t i = 0; i < excess.size(); ++i) {
    ExpectBusy(excess[i]);
    ASSERT_TRUE(excess[i].EndedCleanlyWithin(5s)) << "reset instead of closed: " << i;
  }
  for (TestConnection& connection : admitted) {
    ASSERT_TRUE(connection.Send(Ask));
    EXPECT_EQ(connection.ReadReply().body, "yes") << "an admitted connection was closed for another";
  }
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
  for (std::size_t i = 1; i < idle.size(); ++i) {
    ASSERT_TRUE(idle[i].Send(Ask));
    EXPECT_EQ(idle[i].ReadReply().body, "yes") << "only the longest idle gave way: " << i;
  }
}

TEST_F(ConnectionLimitsTest, UnfinishedHeadsMakeRoomTheLongestWaitingFirst) {
  // However many slow heads hold the server, a new connection gets in.
  ServerLimits limits;
  limits.maxConnections = 4;
  limits.connectionsPerAddress = 0;
  Start(limits);
  std::vector<TestConnection> heads;
  for (const char* from : {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4"}) heads.push_back(Busy(from));
  TestConnection first = Idle("127.0.0.9");
  EXPECT_EQ(heads[0].ReadReply(3s).status, 503) << "the head that waited the longest gave way";
  EXPECT_TRUE(heads[0].ClosedWithin(3s));
  TestConnection second = Idle("127.0.0.10");
  EXPECT_EQ(heads[1].ReadReply(3s).status, 503) << "then the next";
  EXPECT_TRUE(heads[1].ClosedWithin(3s));
  for (std::size_t i = 2; i < heads.size(); ++i) {
    ASSERT_TRUE(heads[i].Send("st: x\r\n\r\n"));
    EXPECT_EQ(heads[i].ReadReply().status, 200) << "a later head is still served: " << i;
  }
  for (TestConnection* newcomer : {&first, &second}) {
    ASSERT_TRUE(newcomer->Send(Ask));
    EXPECT_EQ(newcomer->ReadReply().body, "yes");
  }
}

TEST_F(ConnectionLimitsTest, IdleConnectionsMakeRoomFirstWhileHeadsKeepToTheirShare) {
  // Heads may hold half of the connections before they make room ahead of
  // idle connections.
  ServerLimits limits;
  limits.maxConnections = 4;
  limits.connectionsPerAddress = 0;
  Start(limits);
  TestConnection idleA = Idle("127.0.0.2");
  TestConnection idleB = Idle("127.0.0.3");
  TestConnection headC = Busy("127.0.1.1");
  TestConnection headD = Busy("127.0.1.2");
  // Two heads of four are within their share: the idle A gives way.
  TestConnection newcomer = Idle("127.0.0.9");
  EXPECT_TRUE(idleA.ClosedWithin(3s));
  // A third head: still two heads when it comes, so the idle B gives way.
  TestConnection headE = Busy("127.0.1.3");
  EXPECT_TRUE(idleB.ClosedWithin(3s));
  // Three heads of four are over their share: the oldest head gives way,
  // not the idle newcomer.
  TestConnection last = Idle("127.0.0.10");
  EXPECT_EQ(headC.ReadReply(3s).status, 503);
  for (TestConnection* head : {&headD, &headE}) {
    ASSERT_TRUE(head->Send("st: x\r\n\r\n"));
    EXPECT_EQ(head->ReadReply().status, 200);
  }
  ASSERT_TRUE(newcomer.Send(Ask));
  EXPECT_EQ(newcomer.ReadReply().body, "yes") << "the idle connection kept its place";
}

TEST_F(ConnectionLimitsTest, ConnectionsBeingAnsweredNeverMakeRoom) {
  ServerLimits limits;
  limits.maxConnections = 4;
  limits.connectionsPerAddress = 0;
  TestServerSettings settings;
  settings.limits = limits;
  settings.gate = std::make_shared<SubmissionGate>();
  server = std::make_unique<TestServer>(database.Path(), settings);
  // Four submissions wait for the store, one after the other.
  std::vector<TestConnection> waiting;
  for (int i = 0; i < 4; ++i) {
    waiting.emplace_back(server->Port(), "127.0.1." + std::to_string(i + 1));
    ASSERT_TRUE(waiting.back().Send(SubmissionOf(100 + i)));
    ASSERT_TRUE(Eventually([&] {
      return settings.gate->Arrived() + static_cast<int>(server->StoreWaiting()) == i + 1;
    })) << "submission "
        << i << " did not reach the store";
  }
  EXPECT_EQ(Fetch(server->Port(), "/download.php?name=nodriver", "127.0.0.9").status, 503);
  settings.gate->Open();
  for (TestConnection& connection : waiting) EXPECT_EQ(connection.ReadReply().body, "stored\n");
}

}  // namespace
