#include "server/rate_limiter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Clock = SubmissionRateLimiter::Clock;
using std::chrono::seconds;

TEST(SubmissionRateLimiter, AllowsTheLimitInASlidingWindowPerAddress) {
  SubmissionRateLimiter limiter(3, seconds(60));
  const Clock::time_point start{};
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start + seconds(20)));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start + seconds(40)));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", start + seconds(59))) << "a fourth within the minute";
  EXPECT_TRUE(limiter.Allow("10.0.0.2", start + seconds(59))) << "another address has its own count";
  // The first submission has left the window; the refused one did not count.
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start + seconds(60)));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", start + seconds(61)));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start + seconds(80)));
}

TEST(SubmissionRateLimiter, ZeroMeansNoLimit) {
  SubmissionRateLimiter limiter(0, seconds(60));
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("10.0.0.1", Clock::time_point{}));
}

TEST(SubmissionRateLimiter, ForgetsIdleAddressesSoMemoryStaysBounded) {
  SubmissionRateLimiter limiter(1, seconds(60));
  const Clock::time_point start{};
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(limiter.Allow("a" + std::to_string(i), start));
  EXPECT_EQ(limiter.TrackedAddresses(), 5000u);
  // A minute later all of them are idle: the next new address prunes them.
  EXPECT_TRUE(limiter.Allow("late", start + seconds(61)));
  EXPECT_EQ(limiter.TrackedAddresses(), 1u);
  EXPECT_FALSE(limiter.Allow("late", start + seconds(62)));
}

}  // namespace
