// SIGTERM and SIGINT under the real kit: a request to end that every loop
// sees (displays report closed, pumping waits return), and a second signal
// that ends the process at once. Each case runs in a child process of its
// own, since the request lasts for the rest of the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/kit.h"

namespace {

class StopSignal : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Exit code 0 when every check holds, else the number of the first that failed.
[[noreturn]] void AskToEndAndCheck(int signalNumber) {
  signal(signalNumber, SIG_DFL);  // whatever the test runner left
  KitStartUp();
  if (KitStopRequested()) std::_Exit(1);
  KDisplay display;
  const bool windowed = std::getenv("DISPLAY") && display.Create(320, 240, -1, true, "Rotarix stop test");
  if (windowed && display.IsClosed()) std::_Exit(2);

  kill(getpid(), signalNumber);
  if (!KitStopRequested()) std::_Exit(3);
  if (windowed && !display.IsClosed()) std::_Exit(4);
  // A pause that pumps window events is not waited out.
  const auto started = std::chrono::steady_clock::now();
  KClock::Wait(20000, true);
  if (std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) std::_Exit(5);
  // A window made afterwards is closed from the start.
  KDisplay later;
  if (windowed && (!later.Create(320, 240, -1, true, "Rotarix stop test") || !later.IsClosed())) std::_Exit(6);
  std::_Exit(0);
}

TEST_P(StopSignal, IsARequestToEndThatEveryLoopSees) {
  EXPECT_EXIT(AskToEndAndCheck(GetParam()), testing::ExitedWithCode(0), "");
}

TEST_P(StopSignal, ASecondOneEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        signal(GetParam(), SIG_DFL);
        KitStartUp();
        kill(getpid(), GetParam());
        kill(getpid(), GetParam());
        std::_Exit(0);
      },
      testing::KilledBySignal(GetParam()), "");
}

// A shell starts background jobs ignoring Ctrl+C: that stays so.
TEST_P(StopSignal, OneIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(GetParam(), SIG_IGN);
        KitStartUp();
        kill(getpid(), GetParam());
        std::_Exit(KitStopRequested() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, StopSignal, testing::Values(SIGTERM, SIGINT));

}  // namespace
