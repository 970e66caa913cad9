#include "server/idle_watchdog.h"

IdleWatchdog::IdleWatchdog(Clock::duration idleLimit, std::function<void()> onIdle)
    : idleLimit_(idleLimit), onIdle_(std::move(onIdle)), lastActivity_(Clock::now()) {
  if (idleLimit_ > Clock::duration::zero()) thread_ = std::thread([this] { Watch(); });
}

IdleWatchdog::~IdleWatchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void IdleWatchdog::Touch() {
  std::lock_guard<std::mutex> lock(mutex_);
  lastActivity_ = Clock::now();
}

void IdleWatchdog::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Touches only move the deadline later, so waking at the old one and
    // looking again is enough; no need to wake on every request.
    const Clock::time_point deadline = lastActivity_ + idleLimit_;
    if (changed_.wait_until(lock, deadline, [this] { return stopping_; })) return;
    if (Clock::now() >= lastActivity_ + idleLimit_) break;
  }
  lock.unlock();
  onIdle_();
}
