// Limits how many submissions one client address may make in a sliding
// window of time, so one client cannot flood a table.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class SubmissionRateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // At most `allowed` submissions per address in any `window`; 0 allows
  // any number.
  SubmissionRateLimiter(int allowed, Clock::duration window);

  // Counts one submission from the address at `now`; false when it is over
  // the limit (a refused submission does not count against the address).
  bool Allow(const std::string& address, Clock::time_point now);

  // How many addresses are remembered now (for tests of the pruning).
  std::size_t TrackedAddresses();

 private:
  void ForgetIdleAddresses(Clock::time_point now);

  int allowed_;
  Clock::duration window_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
  std::mutex mutex_;
};
