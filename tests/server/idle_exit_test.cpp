// Ending an idle server: the rule over the time of the last request, and
// what the HTTP layer counts as a request for it (a whole request head,
// answered or refused; not a connection that never finishes its head). The
// program's own ending after --idle-exit runs in server_idle_and_lock_e2e.
#include "server/idle_exit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "temp_database.h"
#include "test_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(IdleExit, TheLimitPassesOnlyOnceThatLongHasGoneWithoutARequest) {
  struct Case {
    std::chrono::milliseconds sinceLastRequest;
    std::chrono::seconds limit;
    bool tooLong;
  };
  const Case cases[] = {
      {0ms, 600s, false},        {599999ms, 600s, false}, {600000ms, 600s, true},
      {3600000ms, 600s, true},   {999ms, 1s, false},      {1000ms, 1s, true},
      {604800000ms, 0s, false},  // zero: never
      {-5ms, 1s, false},         // a request noted just after "now" was read
  };
  const Clock::time_point lastRequest = Clock::time_point() + 1000h;
  for (const Case& c : cases) {
    EXPECT_EQ(IdleTooLong(lastRequest, lastRequest + c.sinceLastRequest, c.limit), c.tooLong)
        << c.sinceLastRequest.count() << " ms after the last request, limit " << c.limit.count() << " s";
  }
}

class LastRequestTest : public ::testing::Test {
 protected:
  void Start(const ServerLimits& limits = {}) {
    TestServerSettings settings;
    settings.limits = limits;
    server = std::make_unique<TestServer>(database.Path(), settings);
  }

  TempDatabase database;
  std::unique_ptr<TestServer> server;
};

TEST_F(LastRequestTest, TheIdleStretchStartsWhenTheServerIsMade) {
  const Clock::time_point before = Clock::now();
  Start();
  const Clock::time_point after = Clock::now();
  EXPECT_GE(server->LastRequestAt(), before);
  EXPECT_LE(server->LastRequestAt(), after);
}

TEST_F(LastRequestTest, EveryWholeRequestCountsAnsweredOrRefused) {
  Start();
  const char* targets[] = {"/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=5",
                           "/highscores/rotarix/", "/no/such/page", "/highscores/rotarix/ishighscore.php?x=1&x=1"};
  const int statuses[] = {200, 200, 404, 400};
  for (std::size_t i = 0; i < std::size(targets); ++i) {
    const Clock::time_point sent = Clock::now();
    EXPECT_EQ(Fetch(server->Port(), targets[i]).status, statuses[i]) << targets[i];
    const Clock::time_point answered = Clock::now();
    EXPECT_GE(server->LastRequestAt(), sent) << targets[i];
    EXPECT_LE(server->LastRequestAt(), answered) << targets[i];
  }
}

TEST_F(LastRequestTest, AHeadThatNeverFinishesIsNoRequest) {
  ServerLimits limits;
  limits.requestTimeout = 300ms;
  Start(limits);
  const Clock::time_point started = server->LastRequestAt();
  TestConnection slow(server->Port());
  ASSERT_TRUE(slow.Send("GET /highscores/rotarix/ HTTP/1.1\r\nHo"));
  // The server has read the half head, timed it out and answered 408.
  EXPECT_EQ(slow.ReadReply(10s).status, 408);
  EXPECT_EQ(server->LastRequestAt(), started);
}

}  // namespace
