/*
 * Decides whether a server has gone a whole idle limit without any request.
 */
#include "server/idle_exit.h"

bool IdleTooLong(std::chrono::steady_clock::time_point lastRequest, std::chrono::steady_clock::time_point now,
                 std::chrono::seconds idleLimit) {
  if (idleLimit <= std::chrono::seconds::zero()) return false;
  // A lastRequest after now gives a negative gap, so no positive limit is reached.
  return now - lastRequest >= idleLimit;
}
