#include "server/rate_limiter.h"

namespace {

// Past this many remembered addresses the idle ones are forgotten, and a new
// address is refused while that many are still active; memory stays bounded
// whatever the clients do.
constexpr std::size_t PruneAt = 4096;
constexpr std::size_t MostAddresses = 65536;

}  // namespace

SubmissionRateLimiter::SubmissionRateLimiter(int allowed, Clock::duration window)
    : allowed_(allowed), window_(window) {}

bool SubmissionRateLimiter::Allow(const std::string& address, Clock::time_point now) {
  if (allowed_ <= 0) return true;
  std::lock_guard lock(mutex_);
  auto found = recent_.find(address);
  if (found == recent_.end()) {
    if (recent_.size() >= PruneAt) ForgetIdleAddresses(now);
    if (recent_.size() >= MostAddresses) return false;
    found = recent_.emplace(address, std::deque<Clock::time_point>{}).first;
  }
  std::deque<Clock::time_point>& stamps = found->second;
  while (!stamps.empty() && now - stamps.front() >= window_) stamps.pop_front();
  if (stamps.size() >= static_cast<std::size_t>(allowed_)) return false;
  stamps.push_back(now);
  return true;
}

std::size_t SubmissionRateLimiter::TrackedAddresses() {
  std::lock_guard lock(mutex_);
  return recent_.size();
}

void SubmissionRateLimiter::ForgetIdleAddresses(Clock::time_point now) {
  std::erase_if(recent_, [&](const auto& entry) {
    return entry.second.empty() || now - entry.second.back() >= window_;
  });
}
