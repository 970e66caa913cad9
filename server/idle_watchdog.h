// Ends a server that nobody has asked anything for a while: a server started
// on the player's own computer for one game should not stay forever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class IdleWatchdog {
 public:
  using Clock = std::chrono::steady_clock;

  // Calls onIdle once, from a thread of its own, when idleLimit has passed
  // since the watchdog was made or last touched. A limit of zero never calls.
  IdleWatchdog(Clock::duration idleLimit, std::function<void()> onIdle);
  // Stops watching; onIdle is not called after this returns.
  ~IdleWatchdog();
  IdleWatchdog(const IdleWatchdog&) = delete;
  IdleWatchdog& operator=(const IdleWatchdog&) = delete;

  // A request came: the idle stretch starts again.
  void Touch();

 private:
  void Watch();

  const Clock::duration idleLimit_;
  const std::function<void()> onIdle_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Clock::time_point lastActivity_;
  bool stopping_ = false;
  std::thread thread_;
};
