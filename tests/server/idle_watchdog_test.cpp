// The watchdog that ends an idle server: it calls once after the idle
// stretch, a touch starts the stretch again, zero never calls, and nothing is
// called once the watchdog is gone.
#include "server/idle_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts the calls and lets a test wait for the first one.
struct Calls {
  std::mutex mutex;
  std::condition_variable called;
  int count = 0;
  Clock::time_point first;

  std::function<void()> Callback() {
    return [this] {
      std::lock_guard<std::mutex> lock(mutex);
      if (count++ == 0) first = Clock::now();
      called.notify_all();
    };
  }
  bool WaitForOne(Clock::duration timeout) {
    std::unique_lock<std::mutex> lock(mutex);
    return called.wait_for(lock, timeout, [this] { return count > 0; });
  }
  int Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return count;
  }
};

TEST(IdleWatchdog, CallsOnceWhenTheIdleStretchHasPassed) {
  Calls calls;
  const Clock::time_point made = Clock::now();
  IdleWatchdog watchdog(300ms, calls.Callback());
  ASSERT_TRUE(calls.WaitForOne(30s));
  EXPECT_GE(calls.first - made, 300ms);
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(calls.Count(), 1);
}

TEST(IdleWatchdog, EachTouchStartsTheStretchAgain) {
  Calls calls;
  IdleWatchdog watchdog(1s, calls.Callback());
  // Touches every 100 ms for 2.5 s: more than twice the stretch in all.
  const Clock::time_point start = Clock::now();
  Clock::time_point lastTouch = start;
  while (Clock::now() - start < 2500ms && calls.Count() == 0) {
    lastTouch = Clock::now();
    watchdog.Touch();
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(calls.Count(), 0) << "called while requests kept coming";
  ASSERT_TRUE(calls.WaitForOne(30s));
  EXPECT_GE(calls.first - lastTouch, 1s);
}

TEST(IdleWatchdog, ZeroNeverCallsAndADestroyedWatchdogCallsNothing) {
  Calls never;
  { IdleWatchdog watchdog(0s, never.Callback()); }
  Calls early;
  { IdleWatchdog watchdog(200ms, early.Callback()); }
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(never.Count(), 0);
  EXPECT_EQ(early.Count(), 0);
}

}  // namespace
